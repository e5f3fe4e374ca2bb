#include "report/csv_text.h"

#include "report/number_text.h"

namespace korvenal::report {

namespace {

constexpr char LineEnd[] = "\r\n";

std::string cellText(const Cell& cell) { return cell ? significantText(*cell) : std::string(); }

// Appends the cell's text, nothing for an empty cell, after a comma when
// `comma`: a cell of the long tables costs no string of its own.
void appendCell(std::string& text, const Cell& cell, bool comma = true) {
  if (comma) text += ',';
  if (cell) appendSignificant(text, *cell);
}

std::string exponentColumnName(const ReportTable& table, std::size_t field) {
  const Cell& tesla = table.fields[field];
  return tesla ? "n_" + significantText(*tesla) + "T" : "n_field" + std::to_string(field + 1);
}

}  // namespace

std::string tableCsv(const ReportTable& table) {
  std::string text = "T_K";
  for (const Cell& field : table.fields) appendCell(text, field);
  text += LineEnd;
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    appendCell(text, table.rows[r].temperature, false);
    for (const Cell& value : table.values(r)) appendCell(text, value);
    text += LineEnd;
  }
  return text;
}

std::string figuresCsv(const ReportFigures& figures) {
  std::string text;
  for (const FigureColumn& column : FigureColumns) {
    if (!text.empty()) text += ",";
    text += column.name;
  }
  text += LineEnd;
  for (const FieldFigures& field : figures.fields) {
    for (std::size_t c = 0; c < FigureColumns.size(); ++c) {
      appendCell(text, field.*FigureColumns[c].member, c > 0);
    }
    text += LineEnd;
  }
  return text;
}

std::string exponentCsv(const ReportTable& table, const ExponentTable& exponents) {
  std::string text = "T";
  for (std::size_t f = 0; f < table.fields.size(); ++f) text += "," + exponentColumnName(table, f);
  text += LineEnd;
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    appendCell(text, table.rows[r].temperature, false);
    for (std::size_t f = 0; f < table.fields.size(); ++f) appendCell(text, exponents.at(r, f));
    text += LineEnd;
  }
  return text;
}

std::string orderCsv(const TransitionOrder& order, std::size_t flagCount) {
  return std::string("n_max,T_n_max,n_T_peak,collapse_spread,verdict,flags") + LineEnd +
         cellText(order.largestExponent) + "," + cellText(order.largestExponentAt) + "," +
         cellText(order.exponentAtPeak) + "," + cellText(order.collapseSpread) + "," +
         std::string(verdictName(order.verdict)) + "," + std::to_string(flagCount) + LineEnd;
}

}  // namespace korvenal::report

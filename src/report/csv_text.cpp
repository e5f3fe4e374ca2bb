/*
 * Builds each CSV text by appending to one growing string. Every writer emits a header line and
 * then one line per table row or per field, each ended by LineEnd. appendCell writes the cells;
 * its first cell on a line passes comma = false so the line does not begin with a comma.
 * fieldColumnName names the per-field columns of the n and u files. The uncertainty vectors are
 * read row after row, at index r * fields.size() + f.
 */
#include "report/csv_text.h"

#include <cmath>

#include "report/number_text.h"

namespace korvenal::report {

namespace {

// Each line, the header included, ends in CR LF.
constexpr char LineEnd[] = "\r\n";

// An empty cell gives an empty string, so orderCsv keeps its column even when a value is missing.
std::string cellText(const Cell& cell) { return cell ? significantText(*cell) : std::string(); }

// Appends the cell's text, nothing for an empty cell, after a comma when
// `comma`: a cell of the long tables costs no string of its own.
void appendCell(std::string& text, const Cell& cell, bool comma = true) {
  if (comma) text += ',';
  if (cell) appendSignificant(text, *cell);
}

// "n_0.5T", "n_field3" with the prefix "n_"; "u_0.5T" with "u_".
std::string fieldColumnName(const ReportTable& table, std::size_t field, const std::string& prefix) {
  // A field with no value in the header is named by its position from 1: field index 2 with the
  // prefix "n_" gives "n_field3".
  const Cell& tesla = table.fields[field];
  return tesla ? prefix + significantText(*tesla) + "T" : prefix + "field" + std::to_string(field + 1);
}

}  // namespace

std::string tableCsv(const ReportTable& table) {
  std::string text = "T_K";
  // A field missing from the header becomes an empty header cell, so the header still has one
  // column per field.
  for (const Cell& field : table.fields) appendCell(text, field);
  text += LineEnd;
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    appendCell(text, table.rows[r].temperature, false);
    for (const Cell& value : table.values(r)) appendCell(text, value);
    text += LineEnd;
  }
  return text;
}

std::string figuresCsv(const ReportFigures& figures, const std::vector<FigureUncertainties>* uncertainties) {
  std::string text;
  for (const FigureColumn& column : FigureColumns) {
    if (!text.empty()) text += ",";
    text += column.name;
  }
  if (uncertainties) {
    for (const UncertainFigure& column : UncertainFigures) text += "," + std::string(column.name);
  }
  text += LineEnd;
  for (std::size_t f = 0; f < figures.fields.size(); ++f) {
    const FieldFigures& field = figures.fields[f];
    for (std::size_t c = 0; c < FigureColumns.size(); ++c) {
      // Only the first column skips the leading comma; `member` selects the figure that this
      // column shows.
      appendCell(text, field.*FigureColumns[c].member, c > 0);
    }
    if (uncertainties) {
      for (std::size_t u = 0; u < UncertainFigures.size(); ++u) {
        // A field beyond the end of `uncertainties` gets empty cells, so each line stays as wide
        // as the header.
        appendCell(text, f < uncertainties->size() ? (*uncertainties)[f][u] : Cell());
      }
    }
    text += LineEnd;
  }
  return text;
}

std::string exponentCsv(const ReportTable& table, const ExponentTable& exponents,
                        const std::vector<double>* uncertainties) {
  std::string text = "T";
  for (std::size_t f = 0; f < table.fields.size(); ++f) text += "," + fieldColumnName(table, f, "n_");
  if (uncertainties) {
    for (std::size_t f = 0; f < table.fields.size(); ++f) text += "," + fieldColumnName(table, f, "u_n_");
  }
  text += LineEnd;
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    appendCell(text, table.rows[r].temperature, false);
    for (std::size_t f = 0; f < table.fields.size(); ++f) appendCell(text, exponents.at(r, f));
    if (uncertainties) {
      for (std::size_t f = 0; f < table.fields.size(); ++f) {
        const double u = (*uncertainties)[r * table.fields.size() + f];
        // An uncertainty is written only when its n exists and it is finite; otherwise the cell is
        // left empty.
        appendCell(text, exponents.at(r, f) && std::isfinite(u) ? Cell(u) : Cell());
      }
    }
    text += LineEnd;
  }
  return text;
}

std::string uncertaintyCsv(const ReportTable& table, const std::vector<Cell>& cells) {
  std::string text = "T";
  for (std::size_t f = 0; f < table.fields.size(); ++f) text += "," + fieldColumnName(table, f, "u_");
  text += LineEnd;
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    appendCell(text, table.rows[r].temperature, false);
    for (std::size_t f = 0; f < table.fields.size(); ++f)
      appendCell(text, cells[r * table.fields.size() + f]);
    text += LineEnd;
  }
  return text;
}

std::string orderCsv(const TransitionOrder& order, std::size_t flagCount) {
  // One header line and one value line; empty cells stay empty between their commas.
  return std::string("n_max,T_n_max,n_T_peak,collapse_spread,verdict,flags") + LineEnd +
         cellText(order.largestExponent) + "," + cellText(order.largestExponentAt) + "," +
         cellText(order.exponentAtPeak) + "," + cellText(order.collapseSpread) + "," +
         std::string(verdictName(order.verdict)) + "," + std::to_string(flagCount) + LineEnd;
}

}  // namespace korvenal::report

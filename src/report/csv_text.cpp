#include "report/csv_text.h"

#include "report/number_text.h"

namespace korvenal::report {

namespace {

constexpr char LineEnd[] = "\r\n";

std::string cellText(const Cell& cell) { return cell ? significantText(*cell) : std::string(); }

}  // namespace

std::string tableCsv(const ReportTable& table) {
  std::string text = "T_K";
  for (const Cell& field : table.fields) text += "," + cellText(field);
  text += LineEnd;
  for (const TableRow& row : table.rows) {
    text += cellText(row.temperature);
    for (const Cell& value : row.values) text += "," + cellText(value);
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
      if (c > 0) text += ",";
      text += cellText(field.*FigureColumns[c].member);
    }
    text += LineEnd;
  }
  return text;
}

}  // namespace korvenal::report

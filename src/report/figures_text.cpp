#include "report/figures_text.h"

#include <algorithm>
#include <vector>

#include "report/number_text.h"

namespace korvenal::report {

namespace {

constexpr char EmptyFigure[] = "-";
constexpr std::size_t ColumnGap = 2;

using TextGrid = std::vector<std::vector<std::string>>;

// The header line and the rounded figures, one text per cell.
TextGrid figureTexts(const ReportFigures& figures) {
  TextGrid grid(1);
  for (const FigureColumn& column : FigureColumns) grid[0].emplace_back(column.name);
  for (const FieldFigures& field : figures.fields) {
    std::vector<std::string>& line = grid.emplace_back();
    for (const FigureColumn& column : FigureColumns) {
      const Cell& cell = field.*column.member;
      line.push_back(cell ? fixedText(*cell, column.consoleDecimals) : EmptyFigure);
    }
  }
  return grid;
}

}  // namespace

std::string figuresTable(const ReportFigures& figures) {
  const TextGrid grid = figureTexts(figures);
  std::vector<std::size_t> widths(FigureColumns.size(), 0);
  for (const auto& line : grid) {
    for (std::size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], line[c].size());
  }
  std::string text;
  for (const auto& line : grid) {
    for (std::size_t c = 0; c < line.size(); ++c) {
      const std::size_t gap = c == 0 ? 0 : ColumnGap;
      text.append(gap + widths[c] - line[c].size(), ' ');
      text += line[c];
    }
    text += '\n';
  }
  return text;
}

std::string consoleReport(std::string_view tableName, const ReportFigures& figures,
                          const OutputPaths& paths) {
  std::string text =
      "Figures of " + std::string(tableName) + " (T in K; peak and TEC in J/(kg K); RCP and RC in J/kg):\n";
  text += figuresTable(figures);
  if (!figures.notes.empty()) {
    text += "Notes:\n";
    for (const std::string& note : figures.notes) text += "  " + note + "\n";
  }
  text += "Plot:    " + paths.svg.string() + "\n";
  text += "Table:   " + paths.csv.string() + "\n";
  text += "Figures: " + paths.figures.string() + "\n";
  return text;
}

}  // namespace korvenal::report

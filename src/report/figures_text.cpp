/*
 * Turns a report's figures, transition order, flags and file paths into the text korvenal-report
 * prints. figureTexts first builds a grid of cell texts: a header line, then one line per field.
 * figuresTable then measures each column in terminal columns and right-aligns the cells.
 * transitionLine and flagLine each build one finished line. writeConsoleReport hands the title,
 * the table, the notes, the transition line, each flag line and the file paths to the sink in that
 * fixed order, so the sink never holds more than one piece at a time.
 */
#include "report/figures_text.h"

#include <algorithm>
#include <vector>

#include "report/number_text.h"

namespace korvenal::report {

namespace {

constexpr char EmptyFigure[] = "-";
constexpr std::size_t ColumnGap = 2;
// Appended only after a field's padded cells, so it never affects the column widths.
constexpr char EdgeRemark[] = "  peak at the edge";
// Shown as three terminal columns by shownWidth: the two spaces and the lead byte 0xC2 count,
// while the continuation byte 0xB1 does not.
constexpr char PlusMinus[] = " \xc2\xb1 ";  // " ± "

using TextGrid = std::vector<std::vector<std::string>>;

// The header line and the rounded figures, one text per cell; the peak with
// its u when there is one.
TextGrid figureTexts(const ReportFigures& figures, const std::vector<FigureUncertainties>* uncertainties) {
  TextGrid grid(1);
  for (const FigureColumn& column : FigureColumns) grid[0].emplace_back(column.name);
  for (std::size_t f = 0; f < figures.fields.size(); ++f) {
    const FieldFigures& field = figures.fields[f];
    std::vector<std::string>& line = grid.emplace_back();
    for (const FigureColumn& column : FigureColumns) {
      const Cell& cell = field.*column.member;
      line.push_back(cell ? fixedText(*cell, column.consoleDecimals) : EmptyFigure);
      // Only the peak column gets a u, and only when the peak has a value and the uncertainties
      // reach field f; element 0 of that field's FigureUncertainties is the value shown.
      if (cell && column.member == &FieldFigures::peak && uncertainties && f < uncertainties->size()) {
        const Cell& u = (*uncertainties)[f][0];
        if (u) line.back() += PlusMinus + fixedText(*u, column.consoleDecimals);
      }
    }
  }
  return grid;
}

// The width of a text on a terminal: UTF-8 continuation bytes take none.
std::size_t shownWidth(const std::string& text) {
  // A byte counts unless its top two bits are 10. For example, "10.008 ± 0.012" is 15 bytes but 14
  // columns.
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string shown(const Cell& cell, int decimals) {
  return cell ? fixedText(*cell, decimals) : std::string(EmptyFigure);
}

// "1.51 at 329.0 K", or "-" without a value.
std::string exponentWithTemperature(const Cell& exponent, const Cell& temperature) {
  if (!exponent || !temperature) return EmptyFigure;
  return fixedText(*exponent, 2) + " at " + fixedText(*temperature, 1) + " K";
}

std::string fieldName(const ReportTable& table, std::size_t field) {
  const Cell& tesla = table.fields[field];
  // Fields with no tesla value are numbered from 1, so index 2 prints as "field 3".
  return tesla ? significantText(*tesla) + " T" : "field " + std::to_string(field + 1);
}

}  // namespace

std::string figuresTable(const ReportFigures& figures,
                         const std::vector<FigureUncertainties>* uncertainties) {
  const TextGrid grid = figureTexts(figures, uncertainties);
  // Every grid line, header included, has one entry per FigureColumns column, so indexing widths
  // by c stays in range.
  std::vector<std::size_t> widths(FigureColumns.size(), 0);
  for (const auto& line : grid) {
    for (std::size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], shownWidth(line[c]));
  }
  std::string text;
  for (std::size_t l = 0; l < grid.size(); ++l) {
    const auto& line = grid[l];
    for (std::size_t c = 0; c < line.size(); ++c) {
      const std::size_t gap = c == 0 ? 0 : ColumnGap;
      // Padding is the gap plus the missing width. With width 6 and "2.132" (5 columns), a later
      // column gets 2 + 1 = 3 spaces.
      text.append(gap + widths[c] - shownWidth(line[c]), ' ');
      text += line[c];
    }
    // Grid line l > 0 holds field l - 1 because of the header line.
    if (l > 0 && figures.fields[l - 1].peakAtEdge) text += EdgeRemark;
    text += '\n';
  }
  return text;
}

std::string transitionLine(const TransitionOrder& order, const std::vector<QualityFlag>& flags) {
  std::string text = "Transition: " + std::string(verdictName(order.verdict));
  if (!order.reason.empty()) text += ": " + order.reason;
  std::string details;
  // The hottest exponent is printed only for an undecided verdict that has one, and it is followed
  // by "; " before n_max.
  if (order.verdict == Verdict::Undecided) {
    if (order.hottestExponent) {
      details = "hottest n " + exponentWithTemperature(order.hottestExponent, order.hottestExponentAt) + "; ";
    }
  }
  details += "n_max " + exponentWithTemperature(order.largestExponent, order.largestExponentAt);
  details += ", n(T_peak) " + shown(order.exponentAtPeak, 3);
  details += ", collapse spread " + shown(order.collapseSpread, 3);
  text += " (" + details + ")";
  if (!flags.empty()) {
    const auto signs = std::count_if(flags.begin(), flags.end(),
                                     [](const QualityFlag& flag) { return flag.kind == FlagKind::Sign; });
    // Every flag that is not a sign flag is counted as an edge flag. Three flags with one sign
    // therefore print "3 flags (1 sign, 2 edge):".
    const auto edges = static_cast<std::ptrdiff_t>(flags.size()) - signs;
    text += "; " + std::to_string(flags.size()) + (flags.size() == 1 ? " flag (" : " flags (") +
            std::to_string(signs) + " sign, " + std::to_string(edges) + " edge):";
  }
  return text + "\n";
}

std::string flagLine(std::string_view tableName, const ReportTable& table, const QualityFlag& flag) {
  return std::string(tableName) + ":" + std::to_string(flag.line) + ": " +
         (flag.kind == FlagKind::Sign ? "sign" : "edge") + " at " + fieldName(table, flag.field) + "\n";
}

void writeConsoleReport(std::string_view tableName, const ReportSummary& summary, const OutputPaths& paths,
                        const TextSink& take) {
  take("Figures of " + std::string(tableName) + " (T in K; peak and TEC in J/(kg K); RCP and RC in J/kg):\n");
  take(figuresTable(summary.figures, summary.uncertainties));
  bool first = true;
  // The "Notes:" heading is printed once, just before the first note. If writeNotes and the run's
  // notes give none, there is no heading at all.
  const auto note = [&](const std::string& text) {
    if (first) take("Notes:\n");
    first = false;
    take("  " + text + "\n");
  };
  // The notes from the figures come first, then the run's own notes, both through the same lambda
  // so they share one heading.
  writeNotes(summary.table, summary.figures, note);
  if (summary.notes) {
    for (const std::string& text : *summary.notes) note(text);
  }
  take(transitionLine(summary.order, summary.flags));
  for (const QualityFlag& flag : summary.flags) take(flagLine(tableName, summary.table, flag));
  take("Plot:    " + paths.svg.string() + "\n");
  take("Table:   " + paths.csv.string() + "\n");
  take("Figures: " + paths.figures.string() + "\n");
  take("n plot:  " + paths.exponentPlot.string() + "\n");
  take("Scaling: " + paths.universalPlot.string() + "\n");
  take("n table: " + paths.exponentCsv.string() + "\n");
  take("Order:   " + paths.orderCsv.string() + "\n");
  // The uncertainty file is listed only when the summary names one, that is, when the isotherms
  // were read.
  if (summary.uncertaintyFile) take("u table: " + summary.uncertaintyFile->string() + "\n");
}

}  // namespace korvenal::report

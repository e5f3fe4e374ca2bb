// What korvenal-report prints: the figures as an aligned table, rounded for
// reading, the order of the transition, the flags and the files written.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "report/figures.h"
#include "report/invocation.h"
#include "report/monte_carlo.h"
#include "report/quality_flags.h"
#include "report/report_table.h"
#include "report/transition_order.h"

namespace korvenal::report {

// One line of column names, then one line per field; every column is
// right-aligned to its widest entry, columns two blanks apart, an empty figure
// shown as "-", lines ending in LF. A field whose peak lies on the edge of its
// curve says so after its figures.
//   field_T    peak  T_peak
//      5.00  10.008  293.00
//      0.50   2.132  231.00  peak at the edge
// With uncertainties the peak shows its u to the same places:
//   field_T            peak  T_peak
//      5.00  10.008 ± 0.012  293.00
std::string figuresTable(const ReportFigures& figures,
                         const std::vector<FigureUncertainties>* uncertainties = nullptr);

// The summary line of the order of the transition, with LF:
//   Transition: second order (n_max 1.51 at 329.0 K, n(T_peak) 0.646, collapse spread 0.021)
//   Transition: undecided: the data end before n rises (hottest n 0.95 at 310.0 K; n_max ...)
// and, with flags, "; 2 flags (1 sign, 1 edge):" at its end.
std::string transitionLine(const TransitionOrder& order, const std::vector<QualityFlag>& flags);

// The line of one flag: "KORVENAL.dat:5: sign at 0.5 T".
std::string flagLine(std::string_view tableName, const ReportTable& table, const QualityFlag& flag);

struct ReportSummary {
  const ReportTable& table;
  const ReportFigures& figures;
  const TransitionOrder& order;
  const std::vector<QualityFlag>& flags;
  const std::vector<FigureUncertainties>* uncertainties = nullptr;  // with the isotherms
  const std::vector<std::string>* notes = nullptr;                  // the run's own notes, after the figures'
  const std::filesystem::path* uncertaintyFile = nullptr;           // written with the isotherms
};

// Takes the console text piece by piece as it is made.
using TextSink = std::function<void(std::string_view)>;

// All that korvenal-report prints after a report: a title naming the table
// and the units, the figures table, the notes, the transition line, the
// flags, and where the files went. Handed to `take` in pieces, so that a
// table with a note or a flag on every cell is never held as one text.
void writeConsoleReport(std::string_view tableName, const ReportSummary& summary, const OutputPaths& paths,
                        const TextSink& take);

}  // namespace korvenal::report

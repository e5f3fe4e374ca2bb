// One run of korvenal-report: read the table, work out its figures, the field
// exponent, the universal curve, the order of the transition and the flags,
// write the seven files beside it, and print the summary. Everything goes
// through the system seam, so that a test can fake a failed write.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "report/field_exponent.h"
#include "report/figures.h"
#include "report/invocation.h"
#include "report/monte_carlo.h"
#include "report/quality_flags.h"
#include "report/report_table.h"
#include "report/transition_order.h"
#include "report/uncertainty_model.h"
#include "report/universal_curve.h"

namespace korvenal::report {

// What the isotherms behind the table add: u of every cell (analytic) and
// of the figures and n (the copies).
struct UncertaintyResults {
  std::vector<Cell> cells;
  CopySpread spread;
};

// Everything the report works out from the table.
struct Results {
  ReportFigures figures;
  ExponentTable exponents;
  UniversalCurves universal;
  std::vector<QualityFlag> flags;
  TransitionOrder order;
  std::optional<UncertaintyResults> uncertainty;  // with the isotherms only
};

// The figures, the field exponent, the universal curve, the flags, the
// uncertainties when `model` ties the table to its isotherms, and the order
// of the transition of `table`, each from the ones before it.
Results workOut(const ReportTable& table, const UncertaintyModel* model = nullptr,
                const CopySettings& copies = {});

// One output file: its name and the function that makes its bytes.
struct Output {
  std::filesystem::path path;
  std::function<std::string()> bytes;
};

// The seven files of the report, in the order they are written, the
// pictures titled `title`. The bytes are made only when asked, one file at a
// time, so that only one is held in memory; `table` and `results` must
// outlive the list.
std::vector<Output> reportFiles(const OutputPaths& paths, const ReportTable& table, const Results& results,
                                const std::string& title);

// The exit status: 0 when every file is written, 1 when a table cannot be
// read or a file cannot be written (one line on standard error, nothing on
// standard output, the folder as it was), or the summary cannot be written
// (the files are in place; one line on standard error).
int runReport(const Invocation& invocation);

// The same for the table at `table`, with the default options.
int runReport(const std::filesystem::path& table);

// The order of the transition of the table at `table` as korvenal-report
// decides it: against u(n) from the isotherms when KORVENAL.inp stands
// beside the table, else from the table alone. `failure` holds
// "FILE:LINE: message" when the table cannot be read (the order is then
// undecided); `notes` say what the uncertainties were made of.
struct RunOrder {
  TransitionOrder order;
  std::vector<std::string> notes;
  std::string failure;
};
RunOrder decideRunOrder(const std::filesystem::path& table, const UncertaintyOptions& options = {});

// The program's whole work for the command line the shell hands over;
// returns the exit status (2 for a usage error).
int runCommandLine(const CommandLine& line);

}  // namespace korvenal::report

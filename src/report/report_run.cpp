/*
 * Runs one report end to end. workOut computes the figures, the field exponents, the universal
 * curves, the quality flags, the uncertainties when a model is present, and the order verdict.
 * reportFiles pairs each output path with a function that makes its bytes on demand. Before
 * anything is written, runReport checks each output name against the tables and against folders.
 * It then writes the files through OutputSet, commits them together, and only then sends the
 * console summary. decideRunOrder follows the same steps up to the verdict and writes nothing.
 */
#include "report/report_run.h"

#include <functional>
#include <string_view>
#include <vector>

#include "records/letter_case.h"
#include "report/csv_text.h"
#include "report/field_exponent.h"
#include "report/figures.h"
#include "report/figures_text.h"
#include "report/quality_flags.h"
#include "report/report_inputs.h"
#include "report/report_table.h"
#include "report/svg_plot.h"
#include "report/table_file.h"
#include "report/transition_order.h"
#include "report/universal_curve.h"
#include "runtime/console.h"
#include "runtime/failure.h"
#include "runtime/os.h"
#include "runtime/output_set.h"
#include "runtime/program.h"

namespace korvenal::report {

namespace {

namespace fs = std::filesystem;

int fail(const std::string& message) { return failWith(programInfo(), message); }

// True when the output `path` is the table's own name: the same name, or one
// that differs in letter case only and reaches the same file (a system that
// ignores case). Another name that reaches the table, a link or a second
// link of the file, is replaced, and the table stays as it is.
bool isTheTable(const fs::path& table, const fs::path& output) {
  // Only the final names are compared, so two tables in different folders with the same file name
  // also count as equal.
  const std::string a = table.filename().string();
  const std::string b = output.filename().string();
  if (a == b) return true;
  // Names that differ in more than letter case are never the table.
  if (!sameIgnoringCase(a, b)) return false;
  os::FileIdentity first;
  os::FileIdentity second;
  // When either identity lookup returns false, such as for an output that does not exist yet, the
  // names count as different.
  return os::system().identityOfName(table.string().c_str(), first) &&
         os::system().identityOfName(output.string().c_str(), second) && first == second;
}

// The console text goes out in blocks as it is made, never held whole.
bool writeSummary(std::string_view name, const ReportSummary& summary, const OutputPaths& paths) {
  // finish tells whether every block went out; a failed earlier add shows up here.
  StandardOutputBlocks blocks;
  writeConsoleReport(name, summary, paths, [&](std::string_view piece) { blocks.add(piece); });
  return blocks.finish();
}

}  // namespace

Results workOut(const ReportTable& table, const UncertaintyModel* model, const CopySettings& copies) {
  Results results;
  // The order matters here. The flags, the universal curves, the copy spread and the verdict all
  // take the figures, and the verdict also takes the exponents, the collapse spread and the flags.
  results.figures = computeFigures(table);
  results.exponents = fieldExponents(table);
  results.universal = universalCurves(table, results.figures);
  results.flags = qualityFlags(table, results.figures);
  // The uncertainties exist only with a model. The verdict then gets u(n) per cell, and without
  // one it gets null and judges the table alone.
  if (model) {
    results.uncertainty = UncertaintyResults{cellUncertainties(table, *model),
                                             copySpread(table, results.figures, *model, copies)};
  }
  results.order = transitionOrder(table, results.figures, results.exponents, results.universal.collapseSpread,
                                  results.flags, model ? &results.uncertainty->spread.exponents : nullptr);
  return results;
}

std::vector<Output> reportFiles(const OutputPaths& paths, const ReportTable& table, const Results& results,
                                const std::string& title) {
  // The lambdas hold references to table and results, so the returned outputs must be used while
  // both still live. title is copied into each.
  return {
      {paths.svg,
       [&, title] {
         return plotSvg(table, results.figures, title, results.flags,
                        results.uncertainty ? &results.uncertainty->cells : nullptr,
                        results.uncertainty ? &results.uncertainty->spread.figures : nullptr);
       }},
      {paths.csv, [&] { return tableCsv(table); }},
      {paths.figures,
       [&] {
         return figuresCsv(results.figures,
                           results.uncertainty ? &results.uncertainty->spread.figures : nullptr);
       }},
      {paths.exponentPlot,
       [&, title] {
         return exponentPlotSvg(table, results.figures, results.exponents, title,
                                results.uncertainty ? &results.uncertainty->spread.exponents : nullptr);
       }},
      {paths.universalPlot,
       [&, title] { return universalPlotSvg(table, results.universal, title, &results.figures); }},
      {paths.exponentCsv,
       [&] {
         return exponentCsv(table, results.exponents,
                            results.uncertainty ? &results.uncertainty->spread.exponents : nullptr);
       }},
      {paths.orderCsv, [&] { return orderCsv(results.order, results.flags.size()); }},
  };
}

int runReport(const Invocation& invocation) {
  const ReportInputs inputs = readInputs(invocation);
  if (!inputs.failure.empty()) return fail(inputs.failure);
  // Without an out folder, the outputs are named from the table's own path. With one, they are
  // named from the out folder joined to the table's file name.
  const fs::path base =
      invocation.outFolder.empty() ? invocation.table : invocation.outFolder / invocation.table.filename();
  const OutputPaths paths = outputPaths(base);
  const fs::path uncertaintyFile = uncertaintyPath(base);
  const Results results =
      workOut(inputs.table, inputs.model ? &*inputs.model : nullptr, invocation.uncertainty.copies);
  std::vector<Output> files = reportFiles(paths, inputs.table, results, inputs.title);
  // The uncertainty CSV exists only when there is a model, and it goes last in the list.
  if (results.uncertainty) {
    files.push_back(
        {uncertaintyFile, [&] { return uncertaintyCsv(inputs.table, results.uncertainty->cells); }});
  }
  // This is the same table list that readInputs read, so each joined table is also guarded against
  // being overwritten.
  std::vector<fs::path> tables = {invocation.table};
  tables.insert(tables.end(), invocation.joined.begin(), invocation.joined.end());
  // What would make a rename fail after the files are written is found
  // before anything is written.
  for (const Output& output : files) {
    for (const fs::path& table : tables) {
      if (isTheTable(table, output.path)) {
        return fail(output.path.string() + ": would overwrite the table itself; rename the table");
      }
    }
    // A folder at an output name would make the later rename fail, so it is refused before
    // anything is written.
    if (os::system().typeOfName(output.path.string().c_str()) == os::NameType::Folder) {
      return fail(output.path.string() + ": cannot be written (a folder has that name)");
    }
  }
  // Each file's bytes are made only as it is written. The first failed write stops the run, and
  // the files are put in place only by commit.
  OutputSet written(programInfo().name);
  for (const Output& output : files) {
    if (!written.write(output.path.string(), output.bytes())) {
      return fail(written.failureText());
    }
  }
  if (!written.commit()) return fail(written.failureText());
  // The summary points into inputs and results, which live until this function returns.
  ReportSummary summary{inputs.table, results.figures, results.order, results.flags};
  summary.notes = &inputs.notes;
  if (results.uncertainty) {
    summary.uncertainties = &results.uncertainty->spread.figures;
    summary.uncertaintyFile = &uncertaintyFile;
  }
  // The files are in place by now; a summary that cannot be written still
  // fails the run, so that a script sees it.
  if (!writeSummary(inputs.name, summary, paths)) {
    // A summary that cannot be written still fails the run, though the files stay in place.
    return fail("the summary cannot be written to standard output");
  }
  return exit_status::Success;
}

// Runs a single table with every other choice left at the Invocation defaults.
int runReport(const fs::path& table) {
  Invocation invocation;
  invocation.table = table;
  return runReport(invocation);
}

// Uses the same readInputs and workOut as a full run and returns the verdict and the notes. It
// writes no file and checks no output name.
RunOrder decideRunOrder(const fs::path& table, const UncertaintyOptions& options) {
  Invocation invocation;
  invocation.table = table;
  invocation.uncertainty = options;
  ReportInputs inputs = readInputs(invocation);
  RunOrder run;
  run.failure = std::move(inputs.failure);
  if (!run.failure.empty()) return run;
  run.order = workOut(inputs.table, inputs.model ? &*inputs.model : nullptr, options.copies).order;
  run.notes = std::move(inputs.notes);
  return run;
}

int runCommandLine(const CommandLine& line) {
  const Invocation invocation = parseArguments(line);
  // A usage error is refused before any file is read.
  if (invocation.request == Request::UsageError) return refuseUsage(programInfo(), invocation.usageError);
  return runReport(invocation);
}

}  // namespace korvenal::report

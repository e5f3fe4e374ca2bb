/*
 * Carries one command line through reading, the first-order check, the analysis, writing and the
 * console summary. It stops at the first failure with a single message through fail. runCritical
 * reads the run and then the order check from the table file, and a first-order result returns
 * before any analysis. The summary is printed only after all six files have been committed.
 */
#include "critical/critical_run.h"

#include <filesystem>

#include "critical/critical_plots.h"
#include "critical/results_text.h"
#include "critical/run_reading.h"
#include "records/layout_limits.h"
#include "runtime/failure.h"
#include "runtime/os.h"
#include "runtime/output_set.h"
#include "runtime/program.h"

namespace korvenal::critical {

namespace {

namespace fs = std::filesystem;

int fail(const std::string& message) { return failWith(programInfo(), message); }

// The console text; a standard output that takes no more is said on
// standard error.
int print(const std::string& text) {
  StandardOutputBlocks blocks;
  blocks.add(text);
  return blocks.finish() ? exit_status::Success : fail("the summary cannot be written to standard output");
}

// The files written to temporary names, then put in place together; a
// folder standing on one of the names is found before anything is written.
int writeOutputs(const fs::path& folder, const std::vector<std::string>& bytes) {
  // Every name is checked before OutputSet writes anything, so a folder in the way fails with no
  // file touched.
  for (const char* name : OutputNames) {
    const std::string path = (folder / name).string();
    if (os::system().typeOfName(path.c_str()) == os::NameType::Folder) {
      return fail(path + ": cannot be written (a folder has that name)");
    }
  }
  OutputSet written(programInfo().name);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // bytes[i] goes to OutputNames[i], so the caller must supply them in that order, as
    // outputBytes does.
    if (!written.write((folder / OutputNames[i]).string(), bytes[i])) {
      return fail(written.failureText());
    }
  }
  if (!written.commit()) return fail(written.failureText());
  return exit_status::Success;
}

std::string writtenLine() {
  std::string line = "wrote";
  // Only the first name follows a space, because line still equals "wrote" at that moment; the
  // rest follow a comma, as in: wrote A, B, C.
  for (const char* name : OutputNames) line += std::string(line == "wrote" ? " " : ", ") + name;
  return line + "\n";
}

int runCritical(const Invocation& invocation) {
  const fs::path folder(invocation.folder);
  const RunRead run = readRun(invocation.folder);
  if (!run.ok) return fail(run.problem);
  const OrderCheckRead order = readOrderCheck((folder / TableFileName).string());
  if (!order.problem.empty()) return fail(order.problem);
  // A first-order transition has no critical exponents: say why, write nothing.
  if (order.check.firstOrder) return print(firstOrderText(order.check));
  AnalysisSettings settings;
  settings.window = invocation.window;
  settings.lowestField = invocation.lowestField;
  const CriticalAnalysis analysis = analyse(run.isotherms, settings);
  // The analysis's problem is prefixed with the control file's path.
  if (!analysis.ok) return fail((folder / ControlFileName).string() + ": " + analysis.problem);
  const int written = writeOutputs(folder, outputBytes(run.isotherms, analysis));
  // A failed write has already sent its message and returns its status, so nothing reaches
  // standard output.
  if (written != exit_status::Success) return written;
  return print(orderLine(order.check) + methodLines(analysis, order.check) + writtenLine());
}

}  // namespace

std::vector<std::string> outputBytes(const std::vector<MagnetisationIsotherm>& isotherms,
                                     const CriticalAnalysis& analysis) {
  return {criticalCsv(analysis),         arrottSvg(isotherms, analysis.windowChoice.isotherms),
          modifiedArrottSvg(analysis),   kouvelFisherSvg(analysis),
          criticalIsothermSvg(analysis), scalingSvg(analysis)};
}

int runCommandLine(const CommandLine& line) {
  const Invocation invocation = parseArguments(line);
  // A refused option or operand ends the run here, before the folder is read.
  if (invocation.request == Request::UsageError) return refuseUsage(programInfo(), invocation.usageError);
  return runCritical(invocation);
}

}  // namespace korvenal::critical

#include "critical/critical_run.h"

#include <filesystem>

#include "critical/critical_plots.h"
#include "critical/results_text.h"
#include "critical/run_reading.h"
#include "records/layout_limits.h"
#include "report/output_files.h"
#include "runtime/console.h"
#include "runtime/failure.h"
#include "runtime/os.h"

namespace korvenal::critical {

namespace {

namespace fs = std::filesystem;

constexpr char Program[] = "korvenal-critical";

int fail(const std::string& message) {
  writeStandard(os::StandardStream::Error, std::string(Program) + ": " + message + "\n");
  return 1;
}

// The console text; a standard output that takes no more is said on
// standard error.
int print(const std::string& text) {
  return writeStandard(os::StandardStream::Output, text) ? 0 : fail("standard output cannot be written");
}

// The reason is given for the two failures a user can mend.
std::string whyNotWritten(const report::OutputFiles& files) {
  const os::Status status = files.failure();
  if (status != os::Status::NoSpace && status != os::Status::AccessDenied) return "";
  return " (" + std::string(statusText(status)) + ")";
}

// The files written to temporary names, then renamed together; a folder
// standing on one of the names is found before anything is written.
int writeOutputs(const fs::path& folder, const std::vector<std::string>& bytes) {
  for (const char* name : OutputNames) {
    const std::string path = (folder / name).string();
    if (os::system().typeOfName(path.c_str()) == os::NameType::Folder) {
      return fail(path + ": cannot be written (a folder has that name)");
    }
  }
  report::OutputFiles written;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (!written.write((folder / OutputNames[i]).string(), bytes[i])) {
      return fail(written.failedPath() + ": cannot be written" + whyNotWritten(written));
    }
  }
  if (!written.commit()) return fail(written.failedPath() + ": cannot be written" + whyNotWritten(written));
  return 0;
}

std::string writtenLine() {
  std::string line = "wrote";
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
  if (!analysis.ok) return fail((folder / ControlFileName).string() + ": " + analysis.problem);
  const int written = writeOutputs(folder, outputBytes(run.isotherms, analysis));
  if (written != 0) return written;
  const std::string text = orderLine(order.check) + methodLines(analysis, order.check) + writtenLine();
  return print(text);
}

}  // namespace

std::vector<std::string> outputBytes(const std::vector<MagnetisationIsotherm>& isotherms,
                                     const CriticalAnalysis& analysis) {
  return {criticalCsv(analysis),         arrottSvg(isotherms, analysis.windowChoice.isotherms),
          modifiedArrottSvg(analysis),   kouvelFisherSvg(analysis),
          criticalIsothermSvg(analysis), scalingSvg(analysis)};
}

int runInvocation(const Invocation& invocation) {
  switch (invocation.request) {
    case Request::Help:
      return writeStandard(os::StandardStream::Output, helpText()) ? 0 : 1;
    case Request::Version:
      return writeStandard(os::StandardStream::Output, std::string(Program) + " " + KORVENAL_VERSION + "\n")
                 ? 0
                 : 1;
    case Request::UsageError:
      writeStandard(os::StandardStream::Error,
                    std::string(Program) + ": " + invocation.usageError + "\n" + UsageLine);
      return 2;
    case Request::Analyse:
      break;
  }
  return runCritical(invocation);
}

}  // namespace korvenal::critical

// korvenal-import: turns magnetometer exports of the [Header] / [Data] layout
// into korvenal's input: KORVENAL.inp and one data file per isotherm in DIR.
// Exit status 0 when written, 1 for an input it cannot convert (nothing is
// left in DIR), 2 for a usage error.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/import_run.h"
#include "import/invocation.h"
#include "runtime/console.h"
#include "runtime/os.h"

namespace {

using korvenal::os::StandardStream;

constexpr char Program[] = "korvenal-import";
constexpr std::size_t SummaryBlock = 64 * 1024;

// The summary goes out in blocks as it is made, never held whole. The files
// are in place by now; a summary that cannot be written still fails the run,
// so that a script sees it.
int writeSummary(const korvenal::import::ImportReport& report) {
  std::string block;
  bool written = true;
  const auto take = [&](const std::string& piece) {
    block += piece;
    if (block.size() < SummaryBlock) return;
    written = written && korvenal::writeStandard(StandardStream::Output, block);
    block.clear();
  };
  korvenal::import::writeSummary(report, take);
  written = written && korvenal::writeStandard(StandardStream::Output, block);
  if (written) return 0;
  korvenal::writeStandard(StandardStream::Error,
                          std::string(Program) + ": the summary cannot be written to standard output\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace korvenal;
  os::setCommandLine(argc, argv);
  os::Os& system = os::system();
  std::vector<std::string> arguments;
  for (int i = 0; i < system.argumentCount(); ++i) arguments.emplace_back(system.argument(i));
  const import::Invocation invocation = import::parseArguments(arguments);
  switch (invocation.request) {
    case import::Request::Help:
      korvenal::writeStandard(StandardStream::Output, import::helpText());
      return 0;
    case import::Request::Version:
      korvenal::writeStandard(StandardStream::Output, std::string(Program) + " " + KORVENAL_VERSION + "\n");
      return 0;
    case import::Request::UsageError:
      korvenal::writeStandard(StandardStream::Error,
                              std::string(Program) + ": " + invocation.usageError + "\n" + import::UsageLine);
      return 2;
    case import::Request::Import:
      break;
  }
  const import::RunOutput output = import::runImport(invocation.options, system);
  if (output.status != 0) {
    korvenal::writeStandard(StandardStream::Error, output.err);
    return output.status;
  }
  if (!output.warnings.empty()) korvenal::writeStandard(StandardStream::Error, output.warnings);
  return writeSummary(output.report);
}

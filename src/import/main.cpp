// korvenal-import: turns magnetometer exports of the [Header] / [Data] layout
// into korvenal's input: KORVENAL.inp and one data file per isotherm in DIR.
// Exit status 0 when written, 1 for an input it cannot convert (nothing is
// left in DIR), 2 for a usage error.
#include "import/import_run.h"
#include "import/invocation.h"
#include "runtime/console.h"
#include "runtime/os.h"
#include "runtime/program.h"

namespace {

using namespace korvenal;

// The summary goes out in blocks as it is made, never held whole. The files
// are in place by now; a summary that cannot be written still fails the run,
// so that a script sees it.
int writeSummary(const import::ImportReport& report) {
  StandardOutputBlocks blocks;
  import::writeSummary(report, [&](const std::string& piece) { blocks.add(piece);
});
if (blocks.finish()) return exit_status::Success;
return failWith(import::programInfo(), "the summary cannot be written to standard output");
}  // namespace

int importFiles(const CommandLine& line) {
  const import::Invocation invocation = import::parseArguments(line);
  if (invocation.request == import::Request::UsageError) {
    return refuseUsage(import::programInfo(), invocation.usageError);
  }
  const import::RunOutput output = import::runImport(invocation.options, os::system());
  if (output.status != exit_status::Success) {
    writeStandard(os::StandardStream::Error, output.err);
    return output.status;
  }
  return writeSummary(output.report);
}

}  // namespace

int main(int argc, char** argv) { return runProgram(import::programInfo(), argc, argv, importFiles); }

// korvenal-check: tells, before or after a run, what korvenal does with the
// files of the current directory. Arguments as korvenal takes them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/line_text.h"
#include "check/report_text.h"
#include "check/run_check.h"
#include "driver/command_line.h"
#include "runtime/console.h"
#include "runtime/os.h"

namespace {

constexpr std::string_view Usage =
    "Usage: korvenal-check [NAME...]\r\n"
    "Reads KORVENAL.inp and the data files it names, in the current directory, as korvenal\r\n"
    "reads them, and tells what a run will do with them: findings first, one per line as\r\n"
    "file:line: message, then the rows and points kept per isotherm and the mass.\r\n"
    "Give the same NAMEs as to korvenal (they fill blank data file names, in order); a NAME\r\n"
    "that begins with - is given as ./-name.\r\n"
    "No file is created, changed or deleted.\r\n"
    "\r\n"
    "  -h, --help, /?   show this text and exit\r\n"
    "  --version        show the version and exit\r\n"
    "\r\n"
    "Exit status: 0 no finding, 1 findings, 2 usage error.\r\n";

constexpr std::string_view Version = "korvenal-check " KORVENAL_VERSION "\r\n";

constexpr std::string_view NotWritten = "korvenal-check: the report cannot be written to standard output\r\n";

void writeError(std::string_view text) { korvenal::writeStandard(korvenal::os::StandardStream::Error, text); }

bool writeOutput(std::string_view text) {
  return korvenal::writeStandard(korvenal::os::StandardStream::Output, text);
}

// The usage on standard error, after the refused word shown as korvenal
// shows it: cut at 40 bytes, other bytes as \xHH.
int refuse(std::string_view word) {
  writeError("korvenal-check: unknown option or misplaced " + korvenal::check::shownText(word) + "\r\n");
  writeError(Usage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  korvenal::os::setCommandLine(argc, argv);
  // A lone argument is taken as korvenal takes it.
  korvenal::os::Os& system = korvenal::os::system();
  switch (korvenal::requestOf(system)) {
    case korvenal::Request::ShowUsage:
      return writeOutput(Usage) ? 0 : 1;
    case korvenal::Request::ShowVersion:
      return writeOutput(Version) ? 0 : 1;
    case korvenal::Request::RefuseOption:
      return refuse(system.argument(0));
    case korvenal::Request::Run:
      break;
  }
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  // A name never begins with "-" here; such a file is given as ./-name.
  for (const std::string& argument : arguments) {
    if (argument.starts_with('-')) return refuse(argument);
  }
  const korvenal::check::CheckReport report =
      korvenal::check::checkRun(*korvenal::check::systemFiles(), arguments);
  // A report that cannot be written fails the check, so that a script never
  // takes an unseen report for a clean one.
  if (!writeOutput(korvenal::check::reportText(report))) {
    writeError(NotWritten);
    return 1;
  }
  return report.findings.empty() ? 0 : 1;
}

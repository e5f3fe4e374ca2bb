// korvenal-check: tells, before or after a run, what korvenal does with the
// files of the current directory. Arguments as korvenal takes them.
#include <string_view>

#include "check/report_text.h"
#include "check/run_check.h"
#include "runtime/console.h"
#include "runtime/os.h"
#include "runtime/program.h"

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

constexpr std::string_view UsageLine = "Usage: korvenal-check [NAME...]\r\n";

// The check speaks as korvenal's console does, in CR LF lines.
constexpr korvenal::ProgramInfo Program{"korvenal-check", UsageLine, Usage, {}, "\r\n"};

// A report that cannot be written fails the check, so that a script never
// takes an unseen report for a clean one.
int check(const korvenal::CommandLine& line) {
  const korvenal::check::CheckReport report =
      korvenal::check::checkRun(*korvenal::check::systemFiles(), line.operands);
  if (!korvenal::writeStandard(korvenal::os::StandardStream::Output, korvenal::check::reportText(report))) {
    return korvenal::failWith(Program, "the report cannot be written to standard output");
  }
  return report.findings.empty() ? korvenal::exit_status::Success : korvenal::exit_status::Failure;
}

}  // namespace

int main(int argc, char** argv) { return korvenal::runProgram(Program, argc, argv, check); }

// The process entry: answer a lone option through the shell every program
// shares, or set up arithmetic and the console, perform the run, end through
// the one exit path.
#include <string_view>

#include "driver/run_driver.h"
#include "runtime/arithmetic.h"
#include "runtime/os.h"
#include "runtime/program.h"

namespace {

constexpr std::string_view Usage =
    "Usage: korvenal [NAME...]\r\n"
    "Computes the magnetic entropy change table KORVENAL.dat from the control file\r\n"
    "KORVENAL.inp and the magnetometer data files it names, in the current directory.\r\n"
    "Each NAME is used, in order, for a data file name left blank in KORVENAL.inp;\r\n"
    "a name that begins with - is given as ./-name.\r\n"
    "\r\n"
    "  -h, --help, /?   show this text and exit\r\n"
    "  --version        show the version and exit\r\n"
    "\r\n"
    "korvenal-check, run with the same arguments, tells what the run will do with the files.\r\n";

// korvenal's console ends its lines with CR LF, and only a lone argument can
// be an option: a data file named -x is given as ./-x. A refusal shows the
// whole usage.
constexpr korvenal::ProgramInfo Program{"korvenal", Usage, Usage, {}, "\r\n", true};

}  // namespace

int main(int argc, char** argv) {
  korvenal::os::setCommandLine(argc, argv);
  // A lone option: no file is read or written.
  const korvenal::ShellOutcome shell = korvenal::readCommandLine(Program, korvenal::os::system());
  // korvenal's status stays as it always was: 0 after its help or version
  // even when standard output refused them (the companions say 1).
  if (shell.exitStatus) return *shell.exitStatus == korvenal::exit_status::Usage ? *shell.exitStatus : 0;
  korvenal::setUpArithmetic();
  return korvenal::run();
}

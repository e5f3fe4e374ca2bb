// The process entry: answer --help or --version, or set up arithmetic and
// the console, perform the run, end through the one exit path.
#include <cstdint>
#include <string_view>

#include "driver/run_driver.h"
#include "runtime/arithmetic.h"
#include "runtime/console.h"
#include "runtime/failure.h"
#include "runtime/os.h"

namespace {

constexpr std::string_view Usage =
    "Usage: korvenal [NAME...]\r\n"
    "Computes the magnetic entropy change table KORVENAL.dat from the control file\r\n"
    "KORVENAL.inp and the magnetometer data files it names, in the current directory.\r\n"
    "Each NAME is used, in order, for a data file name left blank in KORVENAL.inp.\r\n"
    "\r\n"
    "  -h, --help   show this text and exit\r\n"
    "  --version    show the version and exit\r\n"
    "\r\n"
    "korvenal-check, run with the same arguments, tells what the run will do with the files.\r\n";

constexpr std::string_view Version = "korvenal " KORVENAL_VERSION "\r\n";

// The text that the only argument asks for, or an empty view when the
// argument is a name like any other.
std::string_view answerFor(int argc, char** argv) {
  if (argc != 2) return {};
  const std::string_view word = argv[1];
  if (word == "--help" || word == "-h") return Usage;
  if (word == "--version") return Version;
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  korvenal::os::setCommandLine(argc, argv);
  // Usage and version only: no file is read or written.
  if (const std::string_view answer = answerFor(argc, argv); !answer.empty()) {
    korvenal::os::Os& system = korvenal::os::system();
    system.write(system.standardHandle(korvenal::os::StandardStream::Output),
                 reinterpret_cast<const unsigned char*>(answer.data()),
                 static_cast<std::int64_t>(answer.size()));
    return 0;
  }
  korvenal::setUpArithmetic();
  korvenal::connectConsole();
  korvenal::exitRun(korvenal::run());
}

// The process entry: answer a lone option, or set up arithmetic and the
// console, perform the run, end through the one exit path.
#include <cstdint>
#include <string_view>

#include "driver/command_line.h"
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
    "Each NAME is used, in order, for a data file name left blank in KORVENAL.inp;\r\n"
    "a name that begins with - is given as ./-name.\r\n"
    "\r\n"
    "  -h, --help, /?   show this text and exit\r\n"
    "  --version        show the version and exit\r\n"
    "\r\n"
    "korvenal-check, run with the same arguments, tells what the run will do with the files.\r\n";

constexpr std::string_view Version = "korvenal " KORVENAL_VERSION "\r\n";

constexpr std::string_view UnknownOption = "korvenal: unknown option ";

// "-v" -> "korvenal: unknown option -v\r\n" and the usage, the option shown
// as a report shows a value: cut at 40 bytes, other bytes as \xHH.
[[noreturn]] void refuseOption(std::string_view option) {
  constexpr std::size_t Capacity = UnknownOption.size() + korvenal::ShownTextCapacity + 2 + Usage.size();
  char text[Capacity];
  std::size_t length = 0;
  const auto add = [&](std::string_view piece) {
    for (const char c : piece) text[length++] = c;
  };
  add(UnknownOption);
  length += static_cast<std::size_t>(korvenal::showValueText(option, false, text + length));
  add("\r\n");
  add(Usage);
  korvenal::refuseCommandLine({text, length});
}

}  // namespace

int main(int argc, char** argv) {
  korvenal::os::setCommandLine(argc, argv);
  // A lone option: no file is read or written.
  korvenal::os::Os& system = korvenal::os::system();
  switch (korvenal::requestOf(system)) {
    case korvenal::Request::ShowUsage:
      korvenal::writeStandard(korvenal::os::StandardStream::Output, Usage);
      return 0;
    case korvenal::Request::ShowVersion:
      korvenal::writeStandard(korvenal::os::StandardStream::Output, Version);
      return 0;
    case korvenal::Request::RefuseOption:
      refuseOption(system.argument(0));
    case korvenal::Request::Run:
      break;
  }
  korvenal::setUpArithmetic();
  korvenal::connectConsole();
  korvenal::exitRun(korvenal::run());
}

// korvenal-critical: reads a korvenal run's isotherms and works out the
// critical exponents beta, gamma, delta and the Curie temperature with their
// uncertainties; writes the exponents as CSV and five pictures into the
// run's folder and prints one line per method. Exit status 0 on success (or
// a first-order transition, which has no exponents), 1 when the run cannot be
// read or a file cannot be written, 2 on a usage error.
#include <new>
#include <string_view>
#include <vector>

#include "critical/critical_run.h"
#include "critical/invocation.h"
#include "runtime/console.h"
#include "runtime/os.h"

int main(int argc, char** argv) {
  try {
    korvenal::os::setCommandLine(argc, argv);
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return korvenal::critical::runInvocation(korvenal::critical::parseArguments(arguments));
  } catch (const std::bad_alloc&) {
    korvenal::writeStandard(korvenal::os::StandardStream::Error, "korvenal-critical: out of memory\n");
    return 1;
  }
}

// korvenal-report: reads a korvenal entropy-change table and writes beside it
// its plot, the table as CSV, the figures of every field, the field exponent
// n(T) as a plot and a table, the universal curve and the order of the
// transition; prints the figures, the order and the flags. Exit status 0 on
// success, 1 when the table cannot be read or a file cannot be written, 2 on
// a usage error.
#include <string_view>
#include <vector>

#include "report/invocation.h"
#include "report/report_run.h"
#include "runtime/os.h"

int main(int argc, char** argv) {
  korvenal::os::setCommandLine(argc, argv);
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return korvenal::report::runInvocation(korvenal::report::parseArguments(arguments));
}

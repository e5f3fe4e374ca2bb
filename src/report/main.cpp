// korvenal-report: reads a korvenal entropy-change table and writes beside it
// its plot, the table as CSV, the figures of every field, the field exponent
// n(T) as a plot and a table, the universal curve and the order of the
// transition; prints the figures, the order and the flags. Exit status 0 on
// success, 1 when the table cannot be read or a file cannot be written, 2 on
// a usage error.
#include "report/invocation.h"
#include "report/report_run.h"
#include "runtime/program.h"

int main(int argc, char** argv) {
  return korvenal::runProgram(korvenal::report::programInfo(), argc, argv, korvenal::report::runCommandLine);
}

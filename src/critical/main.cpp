// korvenal-critical: reads a korvenal run's isotherms and works out the
// critical exponents beta, gamma, delta and the Curie temperature with their
// uncertainties; writes the exponents as CSV and five pictures into the
// run's folder and prints one line per method. Exit status 0 on success (or
// a first-order transition, which has no exponents), 1 when the run cannot be
// read or a file cannot be written, 2 on a usage error.
#include "critical/critical_run.h"
#include "critical/invocation.h"
#include "runtime/program.h"

int main(int argc, char** argv) {
  return korvenal::runProgram(korvenal::critical::programInfo(), argc, argv,
                              korvenal::critical::runCommandLine);
}

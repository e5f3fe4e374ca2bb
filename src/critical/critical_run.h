// One run of korvenal-critical: read the run's isotherms and its table,
// decide whether the exponents apply, work them out, write the six files
// into the folder (all together or none) and print one line per method.
#pragma once

#include <string>
#include <vector>

#include "critical/critical_analysis.h"
#include "critical/invocation.h"
#include "critical/order_check.h"
#include "runtime/program.h"

namespace korvenal::critical {

// The output files' names in the run's folder.
inline constexpr const char* OutputNames[] = {
    "KORVENAL-critical.csv",          "KORVENAL-arrott.svg", "KORVENAL-map.svg", "KORVENAL-kouvel-fisher.svg",
    "KORVENAL-critical-isotherm.svg", "KORVENAL-scaling.svg"};

// The bytes of the six files, in the order of OutputNames.
std::vector<std::string> outputBytes(const std::vector<MagnetisationIsotherm>& isotherms,
                                     const CriticalAnalysis& analysis);

// The program's work on the command line the shell leaves it; returns the
// exit status: 0 done (the exponents, or why a first-order transition has
// none), 1 bad input or a file that cannot be written (one line on standard
// error, nothing written), 2 a refused option value or operand.
int runCommandLine(const CommandLine& line);

}  // namespace korvenal::critical

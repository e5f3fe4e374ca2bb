// One run of korvenal-critical: read the run's isotherms and its table,
// decide whether the exponents apply, work them out, write the six files
// into the folder (all together or none) and print one line per method.
#pragma once

#include <string>
#include <vector>

#include "critical/critical_analysis.h"
#include "critical/invocation.h"
#include "critical/order_check.h"

namespace korvenal::critical {

// The output files' names in the run's folder.
inline constexpr const char* OutputNames[] = {
    "KORVENAL-critical.csv",          "KORVENAL-arrott.svg", "KORVENAL-map.svg", "KORVENAL-kouvel-fisher.svg",
    "KORVENAL-critical-isotherm.svg", "KORVENAL-scaling.svg"};

// The bytes of the six files, in the order of OutputNames.
std::vector<std::string> outputBytes(const std::vector<MagnetisationIsotherm>& isotherms,
                                     const CriticalAnalysis& analysis);

// The program's whole work for `invocation`, --help and --version included;
// returns the exit status: 0 done (the exponents, or why a first-order
// transition has none), 1 bad input or a file that cannot be written
// (one line on standard error, nothing written), 2 a usage error.
int runInvocation(const Invocation& invocation);

}  // namespace korvenal::critical

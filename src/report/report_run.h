// One run of korvenal-report: read the table, work out its figures, the field
// exponent, the universal curve, the order of the transition and the flags,
// write the seven files beside it, and print the summary. Everything goes
// through the system seam, so that a test can fake a failed write.
#pragma once

#include <filesystem>
#include <string>

#include "report/invocation.h"

namespace korvenal::report {

// The exit status: 0 when every file is written, 1 when the table cannot be
// read or a file cannot be written (one line on standard error, nothing on
// standard output, no file left behind).
int runReport(const std::filesystem::path& table);

// The program's whole work for `invocation`, --help and --version included;
// returns the exit status (2 for a usage error).
int runInvocation(const Invocation& invocation);

}  // namespace korvenal::report

// The failure outcomes both readers build, with the line they belong to.
#pragma once

#include <cstdint>

#include "records/line_source.h"
#include "records/read_outcome.h"

namespace korvenal {

// The outcome for a negative answer of the line source: the end of the file
// after the lines read so far (EndOfInput), or an Error on the line being
// read (TypedLineOverflow, ReadFailed).
ReadOutcome sourceFailure(const LineSource& line, int answer);

// A read begun after the end of the file was met (EndAlreadyReached).
ReadOutcome endAlreadyReached(const LineSource& line);

// Ends the read operation on `line` with the failure `outcome`: drops the
// rest of a typed line where the console asks for it. Returns `outcome`.
ReadOutcome endWithFailure(LineSource& line, const ReadOutcome& outcome);

}  // namespace korvenal

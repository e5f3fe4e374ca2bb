// The failure outcomes of the readers.
#include "records/read_failure.h"

namespace korvenal {

ReadOutcome sourceFailure(const LineSource& line, int answer) {
  if (answer == EndOfInput) return ReadOutcome::endOfFile(failure::EndOfFile, linesEnded(line));
  const int number = answer == TypedLineOverflow ? failure::TypedLineTooLong : failure::SystemReadFailed;
  return ReadOutcome::error(number, currentLine(line));
}

ReadOutcome endAlreadyReached(const LineSource& line) {
  return ReadOutcome::endOfFile(failure::EndAlreadyReached, linesEnded(line));
}

ReadOutcome endWithFailure(LineSource& line, const ReadOutcome& outcome) {
  discardAfterFailure(line);
  if (!line.mode.isDevice) return outcome;
  // A device's lines are typed lines, not lines of a file: no line to name.
  ReadOutcome withoutLine = outcome;
  withoutLine.line = 0;
  return withoutLine;
}

}  // namespace korvenal

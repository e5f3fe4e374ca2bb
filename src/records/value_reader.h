// Free-form values: numbers separated by commas, blanks or line ends, spread
// over as many lines as needed, with null values, repeat counts and a slash
// ending the list. One read operation fills an ordered list of targets, then
// drops the rest of the line in which its last value ended. Every outcome
// comes back to the caller with its line; the read keeps a faulty value's
// text.
#pragma once

#include <cstdint>

#include "records/line_source.h"
#include "records/read_outcome.h"
#include "records/value_token.h"

namespace korvenal {

// The state of one read operation, from beginRead to endRead.
struct ValueRead {
  LineSource* line = nullptr;
  unsigned char lastSeparator = ',';
  std::int32_t repeatLeft = 0;
  bool lineEndTaken = false;
  bool firstTarget = true;
  // Whether the last readReal/readInteger gave its target a value (false for
  // a null value or a target kept after a slash).
  bool lastTargetAssigned = false;
  std::int64_t valueLine = 0;  // the line the current value began on
  // After an Error about a value (not about reading bytes): its first bytes.
  FaultyText faultyText;
  ValueToken value;  // the current value, kept while repeats are pending
};

// Starts a read operation on `line`. Reads no input.
void beginRead(ValueRead& read, LineSource& line);
// Gives the target the next value, or returns the failure that kept it from
// having one (the read operation is then over).
ReadOutcome readReal(ValueRead& read, float& target);
ReadOutcome readInteger(ValueRead& read, std::int32_t& target);
// Ends the read operation: drops the rest of the line unless a line end
// already ended the last value.
ReadOutcome endRead(ValueRead& read);

// The text-field rule on the current position: reads a field of `width`
// characters into a text variable of `length` bytes (blank-padded; a CR or
// LF ends it early and stays unread). Returns 0, or EndOfInput / ReadFailed.
int readTextField(LineSource& line, char* variable, std::int32_t length, std::int32_t width);

// One line as a single text field of `width` characters, then the rest of the
// line dropped: a whole read operation of its own.
ReadOutcome readTextLine(LineSource& line, char* variable, std::int32_t length, std::int32_t width);

}  // namespace korvenal

// One line read as fixed-width fields counted from its first column: text
// fields copied byte for byte, number fields with implied decimal places.
// Also the comparison of blank-padded text variables.
#pragma once

#include <cstdint>

#include "records/line_source.h"
#include "records/read_outcome.h"

namespace korvenal {

struct FixedRead {
  LineSource* line = nullptr;
  bool firstField = true;
  // After an Error about a number field: its characters without blanks.
  FaultyText faultyText;
  // After a number field read without fault: its characters without blanks,
  // and whether they held a decimal point (without one, the implied decimal
  // places applied).
  FaultyText numberText;
  bool pointSeen = false;
};

// Starts a fixed-column read at the unit's current position. Reads no input.
// Every outcome comes back to the caller; after a failure the read is over.
void beginFixedRead(FixedRead& read, LineSource& line);
// A text field of `width` characters into a text variable of `length` bytes.
ReadOutcome readTextField(FixedRead& read, char* variable, std::int32_t length, std::int32_t width);
// A number field of `width` characters with `decimals` implied decimal places.
// A faulty field's text is its characters without blanks.
ReadOutcome readNumberField(FixedRead& read, float& target, std::int32_t width, std::int32_t decimals);
// Ends the read: the rest of the line is dropped.
ReadOutcome endFixedRead(FixedRead& read);

// Equal over the shorter length, and the longer text's rest all blanks.
bool sameText(const char* a, std::int32_t aLength, const char* b, std::int32_t bLength);

}  // namespace korvenal

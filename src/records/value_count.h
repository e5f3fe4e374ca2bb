// How many values one free-form read finds on a line of text, counted by the
// free-form reader itself: for a companion that tells what a line holds
// (korvenal-check), without knowing the reader's internals.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvenal {

// The values, not null, that one free-form read finds in `text` taken as a
// line of its own: values are separated by blanks, TABs and commas, a slash
// ends the list, a repeat count gives its value that many times. -1 when
// the read meets a value that is not a number.
//   "274, 5" -> 2;  "1,,2" -> 2;  "3/ 4" -> 1;  "0.5 2*1" -> 3;  "3*" -> 0;  "4x" -> -1
std::int64_t countValues(std::string_view text);

}  // namespace korvenal

// Number text for every program's files and messages, the same in every
// locale: the decimal point is always '.', a zero never shows a minus sign,
// and no number is ever cut, however large (a fixed-size buffer once showed
// 1e34 as a 31-digit number a thousand times too small).
#pragma once

#include <string>

namespace korvenal {

// Significant digits of a number: enough to give back every single-precision
// value exactly and a double to a few parts in a billion.
constexpr int SignificantDigits = 9;

// The shortest text with at most SignificantDigits significant digits:
// 10.008 -> "10.008", 0.5 -> "0.5", 1.0 / 3.0 -> "0.333333333", 1e-7 -> "1e-07".
// An infinity or a NaN has no text: "".
std::string significantText(double value);

// The value rounded to `decimals` places: (293.0, 2) -> "293.00",
// (-0.0001, 3) -> "0.000", (1e34, 3) -> all 34 digits and ".000"; decimals
// are held to 0 ... 17. An infinity or a NaN has no text: "".
std::string fixedText(double value, int decimals);

// The same texts appended to `text`, with no string made on the way: the
// long cell lists and point lists are built of these.
void appendSignificant(std::string& text, double value);
void appendFixed(std::string& text, double value, int decimals);

}  // namespace korvenal

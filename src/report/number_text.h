// Number text for the report's files and its console table, the same in every
// locale: the decimal point is always '.', and a zero never shows a minus sign.
#pragma once

#include <string>

namespace korvenal::report {

// Significant digits of a number in the CSV files: enough to give back every
// table value exactly (at most 7 digits there) and the figures to a few parts
// in a billion.
constexpr int CsvSignificantDigits = 9;

// The shortest text with at most CsvSignificantDigits significant digits:
// 10.008 -> "10.008", 0.5 -> "0.5", 1.0 / 3.0 -> "0.333333333", 1e-7 -> "1e-07".
// An infinity or a NaN has no text: "".
std::string significantText(double value);

// The value rounded to `decimals` places: (293.0, 2) -> "293.00",
// (-0.0001, 3) -> "0.000"; decimals are held to 0 ... 17. An infinity or a
// NaN has no text: "".
std::string fixedText(double value, int decimals);

// The same texts appended to `text`, with no string made on the way: the
// long cell lists and point lists are built of these.
void appendSignificant(std::string& text, double value);
void appendFixed(std::string& text, double value, int decimals);

}  // namespace korvenal::report

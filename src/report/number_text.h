// Number text for the report's files and its console table: the runtime's
// one number text, which every program's messages use too.
#pragma once

#include "runtime/number_text.h"

namespace korvenal::report {

// Significant digits of a number in the CSV files: enough to give back every
// table value exactly (at most 7 digits there) and the figures to a few parts
// in a billion.
constexpr int CsvSignificantDigits = SignificantDigits;

using korvenal::appendFixed;
using korvenal::appendSignificant;
using korvenal::fixedText;
using korvenal::significantText;

}  // namespace korvenal::report

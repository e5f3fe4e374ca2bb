// Small pieces of the check's plain-English wording.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/read_outcome.h"

namespace korvenal::check {

// A finding names at most this many isotherms, then says how many more.
inline constexpr int IsothermsNamed = 5;

// A number as a person writes it: 274, 0.0238, 3.2e-06. Every number the
// check shows comes from values korvenal's readers hand back, which are
// finite (a value beyond single precision makes its row faulty), by sums,
// differences and halving; should one not be, it is said in words, never
// as "inf" or "nan".
std::string number(double value);

// The mass below which korvenal looks the mass up in the data file, in
// milligrams: "0.1 mg".
std::string massThresholdText();

// A failure as the report numbers it, with its message: "F6414 (access to
// the file denied)"; letter M for an arithmetic fault.
std::string failureNamed(int number, char letter = 'F');

// "korvenal's run will end here with F6103 (invalid real value "abc")".
// `valueText` is the faulty value's text, empty when there is none.
std::string runEndsWith(const ReadOutcome& outcome, std::string_view valueText);
// The same with the faulty value the read kept (empty when there is none).
std::string runEndsWith(const ReadOutcome& outcome, const FaultyText& faulty = {});

// "lines 4, 9 and 12", or "line 4"; `more` lines beyond those listed add
// "and N more".
std::string lineList(const std::vector<std::int64_t>& lines, std::int64_t more);

}  // namespace korvenal::check

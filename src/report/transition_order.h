// The order of the transition from the field exponent at the highest field
// (Law et al., Nat. Commun. 9, 2680 (2018)): the exponent of a first-order
// transition overshoots 2 near the transition; that of a second-order one
// rises monotonically towards 2 far above it.
#pragma once

#include <string_view>

#include "report/field_exponent.h"
#include "report/figures.h"
#include "report/report_table.h"

namespace korvenal::report {

// n_max above this: first order.
inline constexpr double FirstOrderExponent = 2.2;
// n at or above this somewhere above T_peak: the rise towards 2 is seen.
inline constexpr double RisingExponent = 1.3;

enum class Verdict { FirstOrder, SecondOrder, Undecided };

// Why the verdict is undecided.
enum class Undecided { None, NoExponent, NoPeak, NoRise };

struct TransitionOrder {
  Verdict verdict = Verdict::Undecided;
  Undecided why = Undecided::NoExponent;
  Cell largestExponent;    // n_max: the largest n(T, H_m) over the rows
  Cell largestExponentAt;  // its temperature, the lowest on a tie
  Cell exponentAtPeak;     // n(T_peak, H_m), T_peak of the highest field
  Cell hottestExponent;    // n(T, H_m) at the hottest row that has one
  Cell hottestExponentAt;  // that row's temperature
  Cell collapseSpread;     // from the universal curve
};

// The verdict: first order when n_max > FirstOrderExponent; second order
// when n_max is not and some row above T_peak has n >= RisingExponent;
// else undecided (no n at the highest field, no peak there, or the data end
// before n rises). Rows without a temperature take no part.
TransitionOrder transitionOrder(const ReportTable& table, const ReportFigures& figures,
                                const ExponentTable& exponents, const Cell& collapseSpread);

// "first order", "second order" or "undecided".
std::string_view verdictName(Verdict verdict);

}  // namespace korvenal::report

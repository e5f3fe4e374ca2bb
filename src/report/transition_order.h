// The order of the transition from the field exponent at the highest field,
// decided by the rule of order_verdict.h, with the figures around it: the
// largest n and where, n at the peak, the hottest n, the collapse spread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "report/field_exponent.h"
#include "report/figures.h"
#include "report/order_verdict.h"
#include "report/quality_flags.h"
#include "report/report_table.h"

namespace korvenal::report {

struct TransitionOrder {
  Verdict verdict = Verdict::Undecided;
  Undecided why = Undecided::NoExponent;
  std::string reason;                        // the verdict's reason, the rows that decided it named
  std::vector<double> decidingTemperatures;  // those rows, K
  bool measured = false;                     // decided against u(n) from the isotherms
  Cell largestExponent;                      // n_max: the largest n(T, H_m) over the rows
  Cell largestExponentAt;                    // its temperature, the lowest on a tie
  Cell exponentAtPeak;                       // n(T_peak, H_m), T_peak of the highest field
  Cell hottestExponent;                      // n(T, H_m) at the hottest row that has one
  Cell hottestExponentAt;                    // that row's temperature
  Cell collapseSpread;                       // from the universal curve
};

// The verdict on the rows of the highest field of exponentFields, rows
// without a temperature left out, cells with a flag left out of the
// decision. `exponentUncertainties` holds u(n) per cell as the table keeps
// its cells (+infinity where it counts as infinite); without it the table
// alone decides (u(n) = 0 and the threshold 2.2).
TransitionOrder transitionOrder(const ReportTable& table, const ReportFigures& figures,
                                const ExponentTable& exponents, const Cell& collapseSpread,
                                const std::vector<QualityFlag>& flags,
                                const std::vector<double>* exponentUncertainties = nullptr);

}  // namespace korvenal::report

// korvenal-critical's words and numbers: the console lines, one per method,
// and KORVENAL-critical.csv. Pure: values in, text out.
#pragma once

#include <string>
#include <vector>

#include "critical/critical_analysis.h"
#include "critical/order_check.h"

namespace korvenal::critical {

inline constexpr char CsvHeader[] = "method,beta,u_beta,gamma,u_gamma,T_C,u_T_C,delta,u_delta,misfit";

// The line on the order of the transition:
// "order of the transition: first order (KORVENAL.dat with u(n) from the isotherms: n - 2 > 3u(n) at
// 294.5 and 295.5 K)".
std::string orderLine(const OrderCheck& check);

// The lines of a first-order run: why no exponents are given.
std::string firstOrderText(const OrderCheck& check);

// The lines of the methods, the magnetocaloric link and the universality
// class, each ending in a line feed:
// "equation of state: beta 0.365 ± 0.002, gamma 1.386 ± 0.006, T_C 300.00 ± 0.02 K
//  (41 isotherms 285-315 K, H >= 1 T, misfit 0.02 %)".
std::string methodLines(const CriticalAnalysis& analysis, const OrderCheck& check);

// KORVENAL-critical.csv: the header, then the rows "equation of state",
// "modified Arrott", "Kouvel-Fisher", "critical isotherm" and "Widom", each
// value with 9 significant digits, an empty cell where the method gives no
// value; misfit as a fraction (0.0002 for 0.02 %). CR LF line ends.
std::string criticalCsv(const CriticalAnalysis& analysis);

// `value` with `decimals` places, trailing zeros dropped: (285.0, 2) -> "285", (297.5, 2) -> "297.5".
std::string shortText(double value, int decimals);

}  // namespace korvenal::critical

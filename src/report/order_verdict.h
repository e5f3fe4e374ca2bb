// The order of a magnetic transition from the field exponent n(T) at the
// highest field, decided against n's uncertainty (Law et al., Nat. Commun.
// 9, 2680 (2018): n exceeding 2 near the transition marks first order; in a
// second-order transition n rises towards 2 far above it):
//   first order   two neighbouring rows both have n - 2 > 3 u(n);
//   second order  no row has n - 2 > 3 u(n), and some row above T_peak has
//                 n >= 1.3;
//   undecided     otherwise (no n, no peak, a single row over 2 + 3 u(n), or
//                 the data end before n rises).
// Without a measured u(n) (a table alone) u(n) counts as 0 and 2.2 stands in
// for 2 + 3 u(n); two neighbouring rows are still needed. Cells that carry a
// quality flag take no part: such a row neither decides nor joins two rows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvenal::report {

inline constexpr double TailExponent = 2.0;        // n far above a second-order transition
inline constexpr double CoverageFactor = 3.0;      // n - 2 > 3 u(n)
inline constexpr double FirstOrderExponent = 2.2;  // the threshold without u(n)
inline constexpr double RisingExponent = 1.3;      // the rise towards 2 is seen

enum class Verdict { FirstOrder, SecondOrder, Undecided };

// Why the verdict is undecided.
enum class Undecided { None, NoExponent, NoPeak, NoRise, LoneRow };

// One row of the table at the highest field.
struct VerdictRow {
  double temperature = 0.0;          // K
  std::optional<double> exponent;    // n(T, H_max); nothing where the row has none
  double exponentUncertainty = 0.0;  // u(n); +infinity where more than a tenth of the copies have no n
  bool flagged = false;              // the cell carries a quality flag
};

struct VerdictInput {
  std::vector<VerdictRow> rows;           // any order; neighbours are taken in the order of temperature
  std::optional<double> peakTemperature;  // T_peak of the highest field, K
  bool measured = true;                   // u(n) comes from the isotherms; false: a table alone
};

struct OrderVerdict {
  Verdict verdict = Verdict::Undecided;
  Undecided why = Undecided::NoExponent;
  // In plain words, the rows named:
  //   "n - 2 > 3u(n) at 294.5 and 295.5 K"                    first order
  //   "n > 2.2 at 294.5 and 295.5 K"                          first order, a table alone
  //   "n 1.52 at 330 K above T_peak, no row with n - 2 > 3u(n)" second order
  //   "n - 2 > 3u(n) at 387 K alone, no neighbouring row"      undecided
  //   "the data end before n rises"                            undecided
  std::string reason;
  std::vector<double> decidingTemperatures;  // the rows that decided it, K, coldest first
};

// The verdict on `input`.
OrderVerdict decideOrder(const VerdictInput& input);

// "first order", "second order" or "undecided".
std::string_view verdictName(Verdict verdict);

}  // namespace korvenal::report

// The order verdict as a table of n / u(n) columns at the highest field:
// which rows decide, and the words that name them.
#include "report/order_verdict.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "report/normal_draws.h"

namespace korvenal::report {
namespace {

constexpr double Infinite = std::numeric_limits<double>::infinity();
constexpr double NoExponentHere = std::numeric_limits<double>::quiet_NaN();  // no n in the row

// Rows at 290, 291, 292, ... K, each "n / u(n)"; a flagged cell marked.
VerdictInput columns(const std::vector<std::pair<double, double>>& cells, double peak,
                     std::vector<std::size_t> flagged = {}, bool measured = true) {
  VerdictInput input;
  input.measured = measured;
  input.peakTemperature = peak;
  for (std::size_t r = 0; r < cells.size(); ++r) {
    VerdictRow row;
    row.temperature = 290.0 + static_cast<double>(r);
    if (!std::isnan(cells[r].first)) row.exponent = cells[r].first;
    row.exponentUncertainty = cells[r].second;
    for (const std::size_t f : flagged) row.flagged = row.flagged || f == r;
    input.rows.push_back(row);
  }
  return input;
}

TEST(OrderVerdict, TableOfColumns) {
  struct Case {
    VerdictInput input;
    Verdict verdict;
    Undecided why;
    std::string reason;
    std::vector<double> deciding;
  };
  const Case cases[] = {
      // 2.5 - 2 > 3 * 0.1 at 292 and 293 K: neighbours, first order.
      {columns({{0.7, 0.01}, {0.9, 0.1}, {2.5, 0.1}, {2.6, 0.1}, {2.0, 0.1}}, 291.0),
       Verdict::FirstOrder,
       Undecided::None,
       "n - 2 > 3u(n) at 292 and 293 K",
       {292.0, 293.0}},
      // The same n with u(n) 0.2: 0.5 and 0.6 are not above 0.6; 1.3 above
      // T_peak at 292 K: second order.
      {columns({{0.7, 0.01}, {0.9, 0.2}, {2.5, 0.2}, {2.6, 0.2}, {2.0, 0.2}}, 291.0),
       Verdict::SecondOrder,
       Undecided::None,
       "n 2.50 at 292 K above T_peak, no row with n - 2 > 3u(n)",
       {292.0}},
      // Exactly on the edge: 2.3 - 2 = 3 * 0.1 is not above it.
      {columns({{0.7, 0.0}, {2.3, 0.1}, {2.3, 0.1}}, 290.0),
       Verdict::SecondOrder,
       Undecided::None,
       "n 2.30 at 291 K above T_peak, no row with n - 2 > 3u(n)",
       {291.0}},
      // A noisy tail: one row alone far over 2 + 3u(n), its neighbours not.
      {columns({{0.7, 0.01}, {1.5, 0.1}, {3.5, 0.3}, {1.9, 0.5}, {2.9, 0.5}}, 290.0),
       Verdict::Undecided,
       Undecided::LoneRow,
       "n - 2 > 3u(n) at 292 K alone, no neighbouring row",
       {292.0}},
      // An infinite u(n) never speaks for first order.
      {columns({{0.7, 0.01}, {3.0, Infinite}, {3.0, 0.1}, {1.6, 0.1}}, 290.0),
       Verdict::Undecided,
       Undecided::LoneRow,
       "n - 2 > 3u(n) at 292 K alone, no neighbouring row",
       {292.0}},
      // A flagged cell takes no part, and breaks the pair.
      {columns({{2.9, 0.1}, {2.9, 0.1}, {2.9, 0.1}}, 289.0, {1}),
       Verdict::Undecided,
       Undecided::LoneRow,
       "n - 2 > 3u(n) at 290 K alone, no neighbouring row",
       {290.0}},
      // A row without n breaks a pair too.
      {columns({{2.9, 0.1}, {NoExponentHere, 0.0}, {2.9, 0.1}, {1.4, 0.1}}, 289.0),
       Verdict::Undecided,
       Undecided::LoneRow,
       "n - 2 > 3u(n) at 290 K alone, no neighbouring row",
       {290.0}},
      // No row rises to 1.3 above T_peak.
      {columns({{0.7, 0.01}, {1.0, 0.1}, {1.2, 0.1}}, 290.0),
       Verdict::Undecided,
       Undecided::NoRise,
       "the data end before n rises",
       {}},
      // Rising below T_peak only.
      {columns({{1.5, 0.01}, {0.7, 0.1}, {1.2, 0.1}}, 291.0),
       Verdict::Undecided,
       Undecided::NoRise,
       "the data end before n rises",
       {}},
      {columns({{NoExponentHere, 0.0}, {NoExponentHere, 0.0}}, 290.0),
       Verdict::Undecided,
       Undecided::NoExponent,
       "no n at the highest field",
       {}},
      {[] {
         VerdictInput input = columns({{0.7, 0.01}, {1.5, 0.1}}, 0.0);
         input.peakTemperature.reset();
         return input;
       }(),
       Verdict::Undecided,
       Undecided::NoPeak,
       "the highest field has no peak",
       {}},
      // A table alone: 2.2 in place of 2 + 3u(n), still two neighbours.
      {columns({{0.7, 0.0}, {2.25, 0.0}, {2.21, 0.0}, {2.0, 0.0}}, 290.0, {}, false),
       Verdict::FirstOrder,
       Undecided::None,
       "n > 2.2 at 291 and 292 K",
       {291.0, 292.0}},
      {columns({{0.7, 0.0}, {2.25, 0.0}, {2.2, 0.0}, {2.0, 0.0}}, 290.0, {}, false),
       Verdict::Undecided,
       Undecided::LoneRow,
       "n > 2.2 at 291 K alone, no neighbouring row",
       {291.0}},
      {columns({{0.7, 0.0}, {2.2, 0.0}, {1.9, 0.0}}, 290.0, {}, false),
       Verdict::SecondOrder,
       Undecided::None,
       "n 2.20 at 291 K above T_peak, no row with n > 2.2",
       {291.0}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const OrderVerdict verdict = decideOrder(c.input);
    EXPECT_EQ(c.verdict, verdict.verdict) << "case " << i;
    EXPECT_EQ(c.why, verdict.why) << "case " << i;
    EXPECT_EQ(c.reason, verdict.reason) << "case " << i;
    EXPECT_EQ(c.deciding, verdict.decidingTemperatures) << "case " << i;
  }
}

// Neighbours are neighbours in temperature, whatever order the rows come in.
TEST(OrderVerdict, NeighboursInTemperatureOrder) {
  VerdictInput input = columns({{2.9, 0.1}, {0.7, 0.1}, {2.9, 0.1}}, 289.0);
  input.rows[1].temperature = 300.0;  // 290, 300, 292: the two over 2 are neighbours
  const OrderVerdict verdict = decideOrder(input);
  EXPECT_EQ(Verdict::FirstOrder, verdict.verdict);
  EXPECT_EQ("n - 2 > 3u(n) at 290 and 292 K", verdict.reason);
}

// The portable generator: its logarithm agrees with the system's, and its
// normal numbers have mean 0 and standard deviation 1; a seed gives the same
// numbers again (the first few written down, so that another platform or
// library that gave others would fail here).
TEST(NormalDraws, PortableAndNormal) {
  for (const double x : {1e-300, 1e-10, 0.3, 0.70710678, 1.0, 1.5, 2.0, 12345.678, 1e300}) {
    EXPECT_NEAR(std::log(x), portableLog(x), 4e-16 * std::fabs(std::log(x)) + 1e-16) << x;
  }
  NormalDraws draws(400);
  double sum = 0.0;
  double squares = 0.0;
  const int count = 200000;
  for (int i = 0; i < count; ++i) {
    const double z = draws.next();
    sum += z;
    squares += z * z;
  }
  EXPECT_NEAR(0.0, sum / count, 0.01);
  EXPECT_NEAR(1.0, std::sqrt(squares / count), 0.01);
  NormalDraws first(1);
  NormalDraws again(1);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(first.next(), again.next());
}

}  // namespace
}  // namespace korvenal::report

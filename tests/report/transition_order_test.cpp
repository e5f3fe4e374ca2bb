// The order of the transition from n at the highest field, the summary line
// and the order file, on two-field tables whose n is a whole number or a
// simple logarithm: with fields 1 T and 2 T, n = log2(v(2 T) / v(1 T)).
#include "report/transition_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "report/csv_text.h"
#include "report/field_exponent.h"
#include "report/figures.h"
#include "report/figures_text.h"
#include "report/parsed_table.h"
#include "report/quality_flags.h"
#include "report/report_run.h"
#include "report/report_table.h"
#include "report/table_text.h"
#include "report/universal_curve.h"

namespace korvenal::report {
namespace {

using testing::parsedTable;
using testing::tableText;

struct Worked {
  TransitionOrder order;
  std::string line;
  std::string csv;
};

Worked workedOrderOf(const std::string& text) {
  const Results results = workOut(parsedTable(text));
  return {results.order, transitionLine(results.order, results.flags),
          orderCsv(results.order, results.flags.size())};
}

const double Log2Of2_5 = std::log(2.5) / std::log(2.0);  // 1.3219...

TEST(TransitionOrder, Verdicts) {
  struct Case {
    const char* what;
    std::vector<testing::TableRowText> rows;
    Verdict verdict;
    std::string line;
  };
  const Case cases[] = {
      // n = 1, 3, log2 6 = 2.58, 2: two neighbouring rows over 2.2 (a
      // table alone has no u(n)).
      {"first order",
       {{"290.000", {"1.000", "2.000"}},
        {"300.000", {"2.000", "16.000"}},
        {"305.000", {"2.000", "12.000"}},
        {"310.000", {"1.000", "4.000"}}},
       Verdict::FirstOrder,
       "Transition: first order: n > 2.2 at 300 and 305 K (n_max 3.00 at 300.0 K, n(T_peak) 3.000, collapse "
       "spread -)\n"},
      // n = 1, 3, 2: n_max 3 at the peak's row, but a row alone.
      {"lone row",
       {{"290.000", {"1.000", "2.000"}}, {"300.000", {"2.000", "16.000"}}, {"310.000", {"1.000", "4.000"}}},
       Verdict::Undecided,
       "Transition: undecided: n > 2.2 at 300 K alone, no neighbouring row (hottest n 2.00 at 310.0 K; n_max "
       "3.00 at 300.0 K, n(T_peak) 3.000, collapse spread -)\n"},
      // n = 0, 1, log2 2.5 = 1.32 above the peak (300 K): the rise is seen.
      {"second order",
       {{"290.000", {"3.000", "3.000"}}, {"300.000", {"4.000", "8.000"}}, {"310.000", {"1.000", "2.500"}}},
       Verdict::SecondOrder,
       "Transition: second order: n 1.32 at 310 K above T_peak, no row with n > 2.2 (n_max 1.32 at 310.0 K, "
       "n(T_peak) 1.000, collapse spread -)\n"},
      // n = 1, 2, 2 from the same values: the tie for n_max goes to the
      // lower temperature, 300 K (where the tie for the peak also goes).
      {"tie",
       {{"290.000", {"1.000", "2.000"}}, {"300.000", {"2.000", "8.000"}}, {"310.000", {"2.000", "8.000"}}},
       Verdict::SecondOrder,
       "Transition: second order: n 2.00 at 310 K above T_peak, no row with n > 2.2 (n_max 2.00 at 300.0 K, "
       "n(T_peak) 2.000, collapse spread -)\n"},
      // n = 0, 1, log2 1.2 = 0.263: above the peak n stays low.
      {"no rise",
       {{"290.000", {"3.000", "3.000"}}, {"300.000", {"4.000", "8.000"}}, {"310.000", {"2.000", "2.400"}}},
       Verdict::Undecided,
       "Transition: undecided: the data end before n rises (hottest n 0.26 at 310.0 K; n_max 1.00 at 300.0 "
       "K, n(T_peak) 1.000, collapse spread -)\n"},
      // 2 T never rises above 0: n (of |-dS|: 0, 2, 1) but no peak.
      {"no peak",
       {{"290.000", {"1.000", "-1.000"}}, {"300.000", {"2.000", "-8.000"}}, {"310.000", {"1.000", "-2.000"}}},
       Verdict::Undecided,
       "Transition: undecided: the highest field has no peak (hottest n 1.00 at 310.0 K; n_max 2.00 at "
       "300.0 K, n(T_peak) -, collapse spread -)\n"},
  };
  for (const Case& c : cases) {
    const Worked worked = workedOrderOf(tableText({"1.00", "2.00"}, c.rows));
    EXPECT_EQ(c.verdict, worked.order.verdict) << c.what;
    EXPECT_EQ(c.line, worked.line) << c.what;
  }
  const Worked second = workedOrderOf(tableText({"1.00", "2.00"}, cases[2].rows));
  ASSERT_TRUE(second.order.largestExponent);
  EXPECT_NEAR(Log2Of2_5, *second.order.largestExponent, 1e-12);
}

// The order file, and the summary line of a table without n at all.
TEST(TransitionOrder, OrderFileAndATableWithoutExponents) {
  const Worked first = workedOrderOf(tableText({"1.00", "2.00"}, {{"290.000", {"1.000", "2.000"}},
                                                                  {"300.000", {"2.000", "16.000"}},
                                                                  {"305.000", {"2.000", "12.000"}},
                                                                  {"310.000", {"1.000", "4.000"}}}));
  EXPECT_EQ("n_max,T_n_max,n_T_peak,collapse_spread,verdict,flags\r\n3,300,3,,first order,0\r\n", first.csv);

  const Worked single = workedOrderOf(tableText({"1.00"}, {{"290.000", {"1.000"}}, {"300.000", {"2.000"}}}));
  EXPECT_EQ(Verdict::Undecided, single.order.verdict);
  EXPECT_EQ(
      "Transition: undecided: no n at the highest field (n_max -, n(T_peak) -, collapse spread -); 1 flag "
      "(0 sign, 1 edge):\n",
      single.line);
  EXPECT_EQ("n_max,T_n_max,n_T_peak,collapse_spread,verdict,flags\r\n,,,,undecided,1\r\n", single.csv);
}

}  // namespace
}  // namespace korvenal::report

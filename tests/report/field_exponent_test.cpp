// n(T, H) = d ln|-dS| / d ln H worked out by hand on three-field tables.
#include "report/field_exponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "report/parsed_table.h"
#include "report/report_table.h"
#include "report/table_text.h"

namespace korvenal::report {
namespace {

using testing::parsedTable;
using testing::tableText;
using Expected = std::optional<double>;
constexpr std::nullopt_t NoValue = std::nullopt;

void expectRow(const std::vector<Expected>& expected, const ExponentTable& exponents, std::size_t row) {
  ASSERT_EQ(expected.size(), exponents.fieldCount);
  for (std::size_t f = 0; f < expected.size(); ++f) {
    const Cell& n = exponents.at(row, f);
    ASSERT_EQ(expected[f].has_value(), n.has_value()) << "row " << row << " field " << f;
    if (n) {
      EXPECT_NEAR(*expected[f], *n, 1e-12) << "row " << row << " field " << f;
    }
  }
}

// Fields 1, 2 and 8 T: with L = ln 2 the steps in ln H are L and 2L, uneven.
// -dS = 1, 2, 16 gives ln|-dS| = 0, L, 4L at ln H = 0, L, 3L; the parabola
// through them is (5/6) x + (1/6) x^2 / L, whose slope at L is 5/6 + 2/6 =
// 7/6; at the ends the slopes of the lines are L / L = 1 and 3L / 2L = 3/2.
// A power law (3, 6, 24 is 3 H) gives 1 everywhere; the sign does not
// count; a missing or zero value empties every n that needs it.
TEST(FieldExponent, ThreePointRuleOnUnevenFieldSteps) {
  const ReportTable table =
      parsedTable(tableText({"1.00", "2.00", "8.00"}, {{"300.000", {"1.000", "2.000", "16.000"}},
                                                       {"301.000", {"3.000", "6.000", "24.000"}},
                                                       {"302.000", {"-1.000", "-2.000", "-16.000"}},
                                                       {"303.000", {"***********", "2.000", "16.000"}},
                                                       {"304.000", {"1.000", ".000", "16.000"}},
                                                       {"305.000", {"1.000", "2.000", "***********"}},
                                                       {"********", {"1.000", "2.000", "16.000"}}}));
  const ExponentTable exponents = fieldExponents(table);
  expectRow({1.0, 7.0 / 6.0, 1.5}, exponents, 0);
  expectRow({1.0, 1.0, 1.0}, exponents, 1);
  expectRow({1.0, 7.0 / 6.0, 1.5}, exponents, 2);
  expectRow({NoValue, NoValue, 1.5}, exponents, 3);
  expectRow({NoValue, NoValue, NoValue}, exponents, 4);
  expectRow({1.0, NoValue, NoValue}, exponents, 5);
  // n needs no temperature.
  expectRow({1.0, 7.0 / 6.0, 1.5}, exponents, 6);
}

// The columns may come in any order and hold fields n cannot use: 0 T, a
// field shown as asterisks, a field given twice. n is taken over the others
// in the order of their fields, and each n stays in its own column.
TEST(FieldExponent, FieldsInAnyOrderAndFieldsLeftOut) {
  const ReportTable shuffled =
      parsedTable(tableText({"8.00", ".00", "1.00", "*****", "2.00"},
                            {{"300.000", {"16.000", ".000", "1.000", "5.000", "2.000"}}}));
  expectRow({1.5, NoValue, 1.0, NoValue, 7.0 / 6.0}, fieldExponents(shuffled), 0);

  // 2 T twice leaves 1 T alone: no n anywhere.
  const ReportTable repeated =
      parsedTable(tableText({"1.00", "2.00", "2.00"}, {{"300.000", {"1.000", "2.000", "3.000"}}}));
  expectRow({NoValue, NoValue, NoValue}, fieldExponents(repeated), 0);
}

// Two fields: both ends take the one line, ln(2/1) / ln(4/1) = 1/2. One
// field: no n.
TEST(FieldExponent, TwoFieldsShareTheLineAndOneFieldHasNone) {
  expectRow({0.5, 0.5},
            fieldExponents(parsedTable(tableText({"1.00", "4.00"}, {{"300.000", {"1.000", "2.000"}}}))), 0);
  expectRow({NoValue}, fieldExponents(parsedTable(tableText({"1.00"}, {{"300.000", {"1.000"}}}))), 0);
  EXPECT_TRUE(fieldExponents(parsedTable(tableText({"1.00", "2.00"}, {}))).cells.empty());
}

// No n is infinite: a subnormal value beside the largest single-precision
// one gives ln(3e38 / 1e-310) / ln 2, as a difference of logarithms.
TEST(FieldExponent, ExtremeValuesGiveFiniteExponents) {
  const ExponentTable exponents =
      fieldExponents(parsedTable(tableText({"1.00", "2.00"}, {{"300.000", {"1e-310", "3e38"}}})));
  ASSERT_TRUE(exponents.at(0, 1));
  EXPECT_NEAR((std::log(3e38) - std::log(1e-310)) / std::log(2.0), *exponents.at(0, 1), 1e-9);
}

}  // namespace
}  // namespace korvenal::report

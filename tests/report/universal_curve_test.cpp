// The universal curve and the spread of its collapse, on triangles worked
// out by hand.
#include "report/universal_curve.h"

#include <gtest/gtest.h>

#include <string>

#include "report/figures.h"
#include "report/parsed_table.h"
#include "report/report_table.h"
#include "report/table_text.h"

namespace korvenal::report {
namespace {

using testing::parsedTable;
using testing::tableText;

// Three fields on rows 290, 300, 305 and 320 K, each peaking at 300 K and 0
// at both ends, so each falls to half on the cold side at 295 K (theta = -1,
// 290 K at -2). On the hot side:
// - 1 T: 5, then 4.5 at 305 K; half (2.5) at 305 + 2 x 15 / 4.5 = 311.667 K;
//   its curve ends at theta = 20 / 11.667 = 1.714;
// - 2 T: 10, 7.5, a straight side; half at 310 K: (0.5, 0.75), (2, 0);
// - 3 T: 20, 12; half at 305 + 2 x 15 / 12 = 307.5 K: (2/3, 0.6), (8/3, 0).
// 2 T and 3 T agree on the cold side; on the hot one 2 T is 1 - theta/2 up
// to theta = 2, 3 T is 1 - 0.6 theta up to 2/3 and 0.8 - 0.3 theta after, so
// they differ most where 2 T ends: 0.8 - 0.6 = 0.2 at theta = 2 (a grid
// point). 1 T, the lowest field, is left out: with it the spread would reach
// 0.28 near theta = 1.7.
const std::string ThreeTriangles =
    tableText({"1.00", "2.00", "3.00"}, {{"290.000", {".000", ".000", ".000"}},
                                         {"300.000", {"5.000", "10.000", "20.000"}},
                                         {"305.000", {"4.500", "7.500", "12.000"}},
                                         {"320.000", {".000", ".000", ".000"}}});

UniversalCurves curvesOf(const std::string& text) {
  const ReportTable table = parsedTable(text);
  return universalCurves(table, computeFigures(table));
}

void expectCurve(const std::vector<std::pair<double, double>>& expected,
                 const std::optional<UniversalCurve>& curve) {
  ASSERT_TRUE(curve);
  ASSERT_EQ(expected.size(), curve->size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_NEAR(expected[k].first, (*curve)[k].theta, 1e-12) << k;
    EXPECT_NEAR(expected[k].second, (*curve)[k].scaled, 1e-12) << k;
    EXPECT_EQ(k, (*curve)[k].row);
  }
}

TEST(UniversalCurve, TrianglesScaledByPeakAndHalfWidths) {
  const UniversalCurves curves = curvesOf(ThreeTriangles);
  ASSERT_EQ(3u, curves.fields.size());
  expectCurve({{-2.0, 0.0}, {0.0, 1.0}, {5.0 / (35.0 / 3.0), 0.9}, {20.0 / (35.0 / 3.0), 0.0}},
              curves.fields[0]);
  expectCurve({{-2.0, 0.0}, {0.0, 1.0}, {0.5, 0.75}, {2.0, 0.0}}, curves.fields[1]);
  expectCurve({{-2.0, 0.0}, {0.0, 1.0}, {2.0 / 3.0, 0.6}, {8.0 / 3.0, 0.0}}, curves.fields[2]);
  ASSERT_TRUE(curves.collapseSpread);
  EXPECT_NEAR(0.2, *curves.collapseSpread, 1e-12);
}

// A field without both half-peak temperatures has no curve; with fewer than
// two curves past the lowest field there is no spread. The columns may come
// in any order: the lowest field is left out wherever it stands.
TEST(UniversalCurve, CurvesNeedBothHalfPeakPoints) {
  // 2 T never falls to half on the hot side (10, then 7.5 and 6 at the end).
  const UniversalCurves open =
      curvesOf(tableText({"1.00", "2.00", "3.00"}, {{"290.000", {".000", ".000", ".000"}},
                                                    {"300.000", {"5.000", "10.000", "20.000"}},
                                                    {"305.000", {"4.500", "7.500", "12.000"}},
                                                    {"320.000", {".000", "6.000", ".000"}}}));
  EXPECT_TRUE(open.fields[0]);
  EXPECT_FALSE(open.fields[1]);
  EXPECT_TRUE(open.fields[2]);
  EXPECT_FALSE(open.collapseSpread);

  const UniversalCurves reordered =
      curvesOf(tableText({"3.00", "1.00", "2.00"}, {{"290.000", {".000", ".000", ".000"}},
                                                    {"300.000", {"20.000", "5.000", "10.000"}},
                                                    {"305.000", {"12.000", "4.500", "7.500"}},
                                                    {"320.000", {".000", ".000", ".000"}}}));
  ASSERT_TRUE(reordered.collapseSpread);
  EXPECT_NEAR(0.2, *reordered.collapseSpread, 1e-12);
}

}  // namespace
}  // namespace korvenal::report

// Thinning worked by hand on a small branch, and its promises on a long one.
#include "import/thinning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace korvenal::import {
namespace {

// Eleven points 0, 0.1, ..., 1.0 T thinned to 6 with the table field 0.6 T.
// Targets 1.0 (k/5)^2: 0, 0.04, 0.16, 0.36, 0.64, 1.0. Taken first: points 0
// and 10, and point 6 (0.6 T); they serve the targets nearest them: k = 0, 4
// (0.64) and 5. The targets left take the nearest untaken points: 0.04 ->
// 0.1 (point 1), 0.16 -> 0.2 (point 2), 0.36 -> 0.4 (point 4).
TEST(Thinning, WorkedByHand) {
  std::vector<double> fields;
  for (int i = 0; i <= 10; ++i) fields.push_back(i / 10.0);
  const std::vector<double> tableFields = {0.6};
  const std::vector<int> kept = thinBranch(fields, tableFields, 6);
  EXPECT_EQ(kept, (std::vector<int>{0, 1, 2, 4, 6, 10}));
  EXPECT_NEAR(largestGap(fields, kept), 0.4, 1e-12);
}

// Two isotherms of a series measured on one grid, the point nearest the
// table field 0.52 T a little below it in one (0.49) and a little above it in
// the other (0.55): grid 0, 0.1, 0.2, 0.3, 0.4, 0.49 or 0.55, 0.62, 0.7, 0.8,
// 0.9, 1.0, thinned to 6 (targets 0, 0.04, 0.16, 0.36, 0.64, 1.0). The point
// kept for 0.52 T serves the target nearest 0.52 (0.64, k = 4) wherever it was
// measured, so 0.36 takes 0.4 in both and both keep points 0, 1, 2, 4, 5, 10.
// (Had 0.49 served the target nearest itself, 0.36, the first would keep
// 0.62 for 0.64 instead of 0.4: points 0, 1, 2, 5, 6, 10.)
TEST(Thinning, ATableFieldServesTheTargetNearestItselfSoASeriesKeepsOneGrid) {
  const std::vector<double> tableFields = {0.52};
  for (const double nearField : {0.49, 0.55}) {
    const std::vector<double> fields = {0.0, 0.1, 0.2, 0.3, 0.4, nearField, 0.62, 0.7, 0.8, 0.9, 1.0};
    EXPECT_EQ(thinBranch(fields, tableFields, 6), (std::vector<int>{0, 1, 2, 4, 5, 10})) << nearField;
  }
}

TEST(Thinning, ShortBranchesStayWhole) {
  const std::vector<double> fields = {0.0, 0.5, 1.0};
  const std::vector<double> tableFields = {0.5, 1.0};
  EXPECT_EQ(thinBranch(fields, tableFields, 3), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(thinBranch(fields, tableFields, 100), (std::vector<int>{0, 1, 2}));
}

// 400 points evenly from 0 to 5 T, rising, and the same falling: exactly 100
// kept, in the order measured, the ends and each table field's nearest point
// among them, and denser at low field than at high field.
TEST(Thinning, LongBranches) {
  const std::vector<double> tableFields = {0.5, 1, 2, 3, 4, 5};
  for (const bool rising : {true, false}) {
    std::vector<double> fields;
    for (int i = 0; i < 400; ++i) fields.push_back(5.0 * (rising ? i : 399 - i) / 399.0);
    const std::vector<int> kept = thinBranch(fields, tableFields, 100);
    ASSERT_EQ(kept.size(), 100u);
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
    EXPECT_EQ(std::adjacent_find(kept.begin(), kept.end()), kept.end());
    EXPECT_EQ(kept.front(), 0);
    EXPECT_EQ(kept.back(), 399);
    for (const double field : tableFields) {
      const bool near = std::any_of(kept.begin(), kept.end(), [&](int i) {
        return std::fabs(fields[static_cast<std::size_t>(i)] - field) <= 0.5 * 5.0 / 399.0;
      });
      EXPECT_TRUE(near) << field;
    }
    const auto below = std::count_if(kept.begin(), kept.end(),
                                     [&](int i) { return fields[static_cast<std::size_t>(i)] < 1.0; });
    EXPECT_GE(below, 40);  // (k/99)^2 < 0.2 for k < 45
    EXPECT_LT(largestGap(fields, kept), 0.15);
  }
}

}  // namespace
}  // namespace korvenal::import

// One grid of internal fields for every isotherm of an output, and each
// branch put onto it by linear interpolation: cases worked by hand.
#include "import/field_grid.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvenal::import {
namespace {

BranchPoint pointAt(float field, float moment, std::int64_t line, float temperature = 300.0f) {
  return {temperature, field, moment, 0.0f, false, line};
}

// Branches at 100, 300 and at 200, 300 Oe: the start is the larger lowest
// field, 200; at 200 the measured steps are 200 and 100, their median 150,
// halved 75: 275; then the top. A third branch reaching only 290 Oe makes
// that the top.
TEST(FieldGrid, SharedGridWorkedByHand) {
  FieldGrid grid = sharedGrid(std::vector<std::vector<float>>{{100.0f, 300.0f}, {300.0f, 200.0f}});
  EXPECT_EQ(grid.start, 200.0);
  EXPECT_EQ(grid.top, 300.0);
  EXPECT_EQ(grid.fields, (std::vector<float>{200.0f, 275.0f, 300.0f}));

  grid = sharedGrid(std::vector<std::vector<float>>{{100.0f, 300.0f}, {200.0f, 300.0f}, {150.0f, 290.0f}});
  // At 200 the steps are 200, 100, 140: median 140, halved 70 -> 270; at 270
  // the same: 340, cut to the top.
  EXPECT_EQ(grid.fields, (std::vector<float>{200.0f, 270.0f, 290.0f}));

  // No stretch that every branch covers: no grid.
  grid = sharedGrid(std::vector<std::vector<float>>{{100.0f, 200.0f}, {300.0f, 400.0f}});
  EXPECT_FALSE(grid.usable());
}

// Measured at 1000, 3000 and 5000 Oe with 1, 2 and 4 emu: 2000 lies halfway
// (1.5 emu, and the temperature halfway too), 3000 is a measured point, 4500
// three quarters of the way (3.5 emu). A falling branch comes back falling.
TEST(FieldGrid, OntoTheGridByLinearInterpolation) {
  const std::vector<BranchPoint> rising = {pointAt(1000.0f, 1.0f, 10, 300.0f),
                                           pointAt(3000.0f, 2.0f, 11, 300.2f), pointAt(5000.0f, 4.0f, 12)};
  const std::vector<float> fields = {2000.0f, 3000.0f, 4500.0f};
  Regridded regridded = ontoGrid(rising, fields);
  ASSERT_EQ(regridded.points.size(), 3u);
  EXPECT_EQ(regridded.interpolated, 2);
  EXPECT_EQ(regridded.points[0].field, 2000.0f);
  EXPECT_EQ(regridded.points[0].moment, 1.5f);
  EXPECT_EQ(regridded.points[0].temperature, static_cast<float>(300.0 + 0.5 * (300.2 - 300.0)));
  EXPECT_EQ(regridded.points[0].line, 10);
  EXPECT_EQ(regridded.points[1].moment, 2.0f);
  EXPECT_EQ(regridded.points[1].line, 11);
  EXPECT_EQ(regridded.points[2].moment, 3.5f);

  const std::vector<BranchPoint> falling(rising.rbegin(), rising.rend());
  regridded = ontoGrid(falling, fields);
  ASSERT_EQ(regridded.points.size(), 3u);
  EXPECT_EQ(regridded.points[0].field, 4500.0f);
  EXPECT_EQ(regridded.points[0].moment, 3.5f);
  EXPECT_EQ(regridded.points[2].field, 2000.0f);
}

}  // namespace
}  // namespace korvenal::import

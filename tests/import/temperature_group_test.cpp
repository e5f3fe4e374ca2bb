// The running median decides which rows join a group: values held exactly
// in binary, so that the 0.25 K boundary is exact.
#include "import/temperature_group.h"

#include <gtest/gtest.h>

namespace korvenal::import {
namespace {

Measurement at(double temperature) {
  Measurement row;
  row.temperature = temperature;
  return row;
}

TEST(TemperatureGroup, RunningMedianAndTheTolerance) {
  TemperatureGroup group(0.25);
  EXPECT_TRUE(group.accepts(1000.0));  // an empty group takes any row
  const struct {
    double temperature;
    double median;  // after the row joined
  } steps[] = {
      {300.0, 300.0},      {300.25, 300.125},  // even count: the mean of the two middle rows
      {300.125, 300.125},                      // 300, 300.125, 300.25
      {299.875, 300.0625},                     // 299.875, 300, 300.125, 300.25
      {300.3125, 300.125},
  };
  for (const auto& step : steps) {
    ASSERT_TRUE(group.accepts(step.temperature)) << step.temperature;
    group.add(at(step.temperature));
    EXPECT_EQ(group.median(), step.median) << step.temperature;
  }
  EXPECT_TRUE(group.accepts(300.375));  // 0.25 from the median: inclusive
  EXPECT_TRUE(group.accepts(299.875));
  EXPECT_FALSE(group.accepts(300.376));
  EXPECT_FALSE(group.accepts(299.8));
  EXPECT_EQ(group.rows().size(), 5u);
  group.clear();
  EXPECT_TRUE(group.empty());
  group.add(at(250.0));
  EXPECT_EQ(group.median(), 250.0);
}

// A slow drift: the median follows it, and the row that leaves the window
// starts the next group.
TEST(TemperatureGroup, DriftLeavesTheWindow) {
  TemperatureGroup group(0.25);
  int joined = 0;
  for (double t = 300.0;; t += 0.0625) {
    if (!group.accepts(t)) {
      EXPECT_EQ(t, 300.5);  // the median of 300 ... 300.4375 is 300.21875; 0.28125 away
      break;
    }
    group.add(at(t));
    ++joined;
  }
  EXPECT_EQ(joined, 8);
}

}  // namespace
}  // namespace korvenal::import

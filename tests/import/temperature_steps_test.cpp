// A group of rows within the running median's tolerance cut into isotherms
// where consecutive field segments lie at different temperatures.
#include "import/temperature_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace korvenal::import {
namespace {

struct StepRow {
  double temperature;
  double field;  // Oe
};

std::vector<GroupRow> groupOf(const std::vector<StepRow>& rows) {
  std::vector<GroupRow> group;
  std::int64_t line = 1;
  for (const StepRow& row : rows) group.push_back({row.temperature, row.field, 0.0, line++, 0.0f, false});
  return group;
}

std::vector<std::int64_t> linesOf(const GroupPiece& piece) {
  std::vector<std::int64_t> lines;
  for (const GroupRow& row : piece.rows) lines.push_back(row.line);
  return lines;
}

// Values whose arithmetic is exact in binary where it matters.
TEST(TemperatureSteps, SpreadOfTemperatures) {
  // Mean 300, deviations -0.02, 0, +0.02: rms sqrt(0.0008 / 3) = 0.0163299...
  const TemperatureSpread three = spreadOf(std::vector<double>{299.98, 300.0, 300.02});
  EXPECT_EQ(three.median, 300.0);
  EXPECT_NEAR(three.scatter, 0.016329931618554522, 1e-12);
  // An even count: the median is the mean of the middle two.
  const TemperatureSpread four = spreadOf(std::vector<double>{1.0, 4.0, 2.0, 3.0});
  EXPECT_EQ(four.median, 2.5);
  EXPECT_EQ(four.scatter, std::sqrt(1.25));  // deviations 1.5, 0.5: (2.25 + 0.25) x 2 / 4
  // 0.05 K apart is one temperature, just over is another; a scatter of
  // 0.02 K stretches the limit to 0.06 K.
  EXPECT_FALSE(differentTemperatures({300.0, 0.0}, {300.0 + 0.0498, 0.0}));
  EXPECT_TRUE(differentTemperatures({300.0, 0.0}, {300.0 + 0.0502, 0.0}));
  EXPECT_FALSE(differentTemperatures({300.0, 0.02}, {300.0 + 0.0598, 0.0}));
  EXPECT_TRUE(differentTemperatures({300.0, 0.0}, {300.0 + 0.0602, 0.02}));
}

// Two sweeps 0 -> 2 T -> 0, at 300.0 K and 300.2 K, with the rows at zero
// field while the temperature moves between them: one group (within 0.25 K
// of its running median), two isotherms. The first ends at its turning row
// (line 5), the second begins at the last row before its field moves on
// (line 7); the row between is settling.
TEST(TemperatureSteps, SweepsAtNeighbouringSetPointsAreCut) {
  const std::vector<GroupRow> group = groupOf({{300.0, 0},       // 1
                                               {300.01, 10000},  // 2
                                               {299.99, 20000},  // 3
                                               {300.0, 10000},   // 4
                                               {300.0, 0},       // 5: turning row
                                               {300.1, 0},       // 6: settling at zero field
                                               {300.2, 0},       // 7
                                               {300.21, 10000},  // 8
                                               {300.19, 20000},  // 9
                                               {300.2, 10000},   // 10
                                               {300.2, 0}});     // 11
  const std::vector<GroupPiece> pieces = cutAtTemperatureSteps(group, 300.1);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(linesOf(pieces[0]), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(linesOf(pieces[1]), (std::vector<std::int64_t>{7, 8, 9, 10, 11}));
  EXPECT_EQ(pieces[0].settlingBefore, 0);
  EXPECT_EQ(pieces[1].settlingBefore, 1);
  EXPECT_EQ(pieces[0].median, 300.0);
  EXPECT_EQ(pieces[1].median, 300.2);
}

// A loop repeated at one set point stays one isotherm, and so does a sweep
// whose thermometer scatters: 0.06 K apart with a scatter of 0.03 K.
TEST(TemperatureSteps, OneSetPointStaysOneIsotherm) {
  const std::vector<GroupRow> loop = groupOf({{300.0, 0},
                                              {300.01, 10000},
                                              {300.0, 20000},
                                              {300.02, 10000},
                                              {300.03, 0},
                                              {300.02, 10000},
                                              {300.04, 20000},
                                              {300.03, 10000},
                                              {300.04, 0}});
  std::vector<GroupPiece> pieces = cutAtTemperatureSteps(loop, 300.02);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].rows.size(), 9u);
  EXPECT_EQ(pieces[0].median, 300.02);  // the group's median, as given

  // Rising at 300.03 +- 0.03 (rows 2 and 3), falling at 299.97 +- 0.03
  // (rows 4 and 5): medians 0.06 K apart, within 3 x 0.03 K.
  const std::vector<GroupRow> noisy =
      groupOf({{300.0, 0}, {300.0, 10000}, {300.06, 20000}, {299.94, 10000}, {300.0, 0}});
  pieces = cutAtTemperatureSteps(noisy, 300.0);
  EXPECT_EQ(pieces.size(), 1u);
}

}  // namespace
}  // namespace korvenal::import

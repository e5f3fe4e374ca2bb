// The modified Arrott plot's pieces and Kouvel-Fisher on values worked out
// by hand: power laws with known exponent and T_C.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "critical/kouvel_fisher.h"
#include "critical/modified_arrott.h"

namespace korvenal::critical {
namespace {

std::vector<SideValue> powerLaw(double amplitude, double exponent, double curie,
                                std::vector<double> temperatures) {
  std::vector<SideValue> values;
  for (const double t : temperatures) {
    values.push_back({t, amplitude * std::pow(std::fabs(t - curie), exponent), 1e-6, 1.0});
  }
  return values;
}

// The power law's exponent, amplitude and T_C from either side, T_C found
// by the scan and the golden sections to well below a millikelvin.
TEST(PowerLaw, ExponentAmplitudeAndCurieFromEachSide) {
  const PowerLaw below =
      fitPowerLaw(powerLaw(80.0, 0.365, 300.0, {285, 288, 291, 294, 297, 299}), Side::BelowCurie);
  ASSERT_TRUE(below.ok);
  EXPECT_NEAR(below.exponent, 0.365, 1e-6);
  EXPECT_NEAR(below.amplitude, 80.0, 1e-4);
  EXPECT_NEAR(below.curieTemperature, 300.0, 1e-5);
  EXPECT_LT(below.misfit, 1e-8);
  const PowerLaw above =
      fitPowerLaw(powerLaw(0.02, 1.386, 300.0, {301, 303, 306, 310, 315}), Side::AboveCurie);
  ASSERT_TRUE(above.ok);
  EXPECT_NEAR(above.exponent, 1.386, 1e-6);
  EXPECT_NEAR(above.curieTemperature, 300.0, 1e-5);
  // Two temperatures are too few for three unknowns.
  EXPECT_FALSE(fitPowerLaw(powerLaw(1.0, 1.0, 300.0, {301, 302, 302}), Side::AboveCurie).ok);
}

// 1/chi0 = 0.5 (T - 300): Y = (T - 300) / 1 exactly, the parabola's slope
// of a straight line being exact; the end values have no neighbour on one
// side and give no point. A value drawn twice counts twice.
TEST(KouvelFisher, LinearLawGivesItsExponentAndCurieExactly) {
  std::vector<SideValue> values = powerLaw(0.5, 1.0, 300.0, {301, 302, 304, 305, 307});
  const KouvelFisherLine line = kouvelFisherLine(values);
  ASSERT_TRUE(line.ok);
  ASSERT_EQ(line.points.size(), 3u);
  EXPECT_DOUBLE_EQ(line.points[0].x, 302.0);
  EXPECT_NEAR(line.points[0].y, 2.0, 1e-9);
  EXPECT_NEAR(line.points[2].y, 5.0, 1e-9);
  EXPECT_NEAR(line.exponent, 1.0, 1e-9);
  EXPECT_NEAR(line.curieTemperature, 300.0, 1e-7);
  values.insert(values.begin() + 2, values[2]);
  const KouvelFisherLine twice = kouvelFisherLine(values);
  ASSERT_EQ(twice.points.size(), 3u);
  EXPECT_EQ(twice.points[1].weight, 2.0);
  // M_S = (300 - T)^0.5: Y = (T - 300) / 0.5 but for the three-point
  // derivative's error, (beta - 1)(beta - 2)/6 (h/x)^2 = 1/8 (h/x)^2 of Y:
  // at most 0.5 % of a point here (h = 2 K, x >= 10 K), less in the slope.
  const KouvelFisherLine root =
      kouvelFisherLine(powerLaw(1.0, 0.5, 300.0, {276, 278, 280, 282, 284, 286, 288, 290, 291}));
  ASSERT_TRUE(root.ok);
  EXPECT_NEAR(root.exponent, 0.5, 0.002);
}

}  // namespace
}  // namespace korvenal::critical

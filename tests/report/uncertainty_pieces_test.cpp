// The pure pieces of the uncertainties, against values worked out by hand and
// against korvenal's own integration: the integral as weights on the points,
// the scatter estimate, u(T), and the analytic u of a cell.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "driver/entropy_table.h"
#include "driver/run_tables.h"
#include "report/cell_uncertainty.h"
#include "report/integral_weights.h"
#include "report/measured_run.h"
#include "report/moment_scatter.h"
#include "report/normal_draws.h"
#include "runtime/arithmetic.h"

namespace korvenal::report {
namespace {

korvenal::Isotherm isothermOf(const std::vector<float>& fields, const std::vector<float>& moments) {
  korvenal::Isotherm isotherm;
  for (std::size_t k = 0; k < fields.size(); ++k) isotherm.points[k] = {fields[k], moments[k]};
  isotherm.count = static_cast<std::int32_t>(fields.size());
  return isotherm;
}

// The weights by hand on fields 0, 1, 2, 3 T: whole trapezoids give each
// inner point one step and each end half a step; the partial step to B from
// point a on the line to point b adds (B - a)/2 (1 + (b - B)/(b - a)) to a and
// (B - a)/2 (B - a)/(b - a) to b. korvenal takes a whole step when the next
// point lies within B + 0.01 T, and never goes past the last point.
TEST(IntegralWeights, FollowKorvenalsSteps) {
  const std::vector<float> fields = {0.0f, 1.0f, 2.0f, 3.0f};
  struct Case {
    std::vector<double> weights;
    float field;
    const char* why;
  };
  const Case cases[] = {
      {{0.5, 1.0, 0.875, 0.125}, 2.5f, "partial last step, half way"},
      {{0.5, 1.0, 0.5, 0.0}, 2.0f, "on a point: an empty partial step"},
      {{0.5, 1.0, 1.0, 0.5}, 2.995f, "within 0.01 T of the last point: the whole step"},
      {{0.5, 1.0, 1.0, 0.5}, 5.0f, "beyond the last point: no extrapolation"},
      {{0.21875, 0.03125, 0.0, 0.0}, 0.25f, "inside the first step: 0.25/2 (1 + 0.75), 0.25/2 0.25"},
  };
  for (const Case& c : cases) {
    const std::vector<double> weights = integralWeights(fields, c.field);
    ASSERT_EQ(c.weights.size(), weights.size()) << c.why;
    for (std::size_t k = 0; k < weights.size(); ++k)
      EXPECT_NEAR(c.weights[k], weights[k], 1e-6) << c.why << " k " << k;
  }
  EXPECT_EQ((std::vector<double>{0.0}), integralWeights(std::vector<float>{1.0f}, 1.0f));
}

// Against korvenal's own integral: the unit vector at each point gives its
// weight, and real-looking moments give the same integral (up to korvenal's
// single-precision sums), on uneven steps with the partial last step
// anywhere, the tolerance edge included.
TEST(IntegralWeights, AgreeWithKorvenalsIntegral) {
  const std::vector<float> fields = {0.0f, 0.05f, 0.2f, 0.5f, 1.0f, 1.7f, 2.5f, 3.4f, 5.0f};
  std::vector<float> moments;
  for (const float h : fields)
    moments.push_back(
        static_cast<float>(40.0 * std::tanh(1.3 * static_cast<double>(h)) + 2.0 * static_cast<double>(h)));
  for (const float field : {0.03f, 0.5f, 0.495f, 0.4901f, 0.7f, 2.0f, 3.395f, 4.99f, 5.0f, 6.0f}) {
    const std::vector<double> weights = integralWeights(fields, field);
    for (std::size_t k = 0; k < fields.size(); ++k) {
      std::vector<float> unit(fields.size(), 0.0f);
      unit[k] = 1.0f;
      ArithmeticFaults faults;
      const float korvenal = integrateMoment(isothermOf(fields, unit), field, faults);
      EXPECT_NEAR(static_cast<double>(korvenal), weights[k], 1e-6) << field << " T, point " << k;
    }
    std::vector<double> wide(moments.begin(), moments.end());
    ArithmeticFaults faults;
    const double korvenal = static_cast<double>(integrateMoment(isothermOf(fields, moments), field, faults));
    EXPECT_NEAR(korvenal, weightedSum(weights, wide), 1e-6 * std::fabs(korvenal) + 1e-9) << field << " T";
  }
}

std::vector<MeasuredPoint> pointsOf(const std::vector<float>& fields, const std::vector<float>& moments) {
  std::vector<MeasuredPoint> points;
  for (std::size_t k = 0; k < fields.size(); ++k)
    points.push_back({fields[k], moments[k], 300.0, false, false, 0.0});
  return points;
}

// By hand on fields 0 ... 4 T, moments 0, 1, 2, 3.3, 4: the points at 2 T
// and 3 T (at least half of 4 T, a neighbour each side) have a = b = 1/2,
// r = -0.15 and 0.3; scaled by sqrt(1.5) and the median of the two taken,
// sigma = 1.4826 (0.15 + 0.3) / 2 / sqrt(1.5). A straight line has none;
// a single spike among many points moves the median little.
TEST(MomentScatter, WorkedByHand) {
  const double expected = 1.4826 * (0.15 + 0.3) / 2.0 / std::sqrt(1.5);
  const auto worked = momentScatter(pointsOf({0, 1, 2, 3, 4}, {0, 1, 2, 3.3f, 4}));
  ASSERT_TRUE(worked);
  EXPECT_NEAR(expected, *worked, 1e-6);
  EXPECT_EQ(0.0, momentScatter(pointsOf({0, 1, 2, 3, 4}, {0, 2, 4, 6, 8})).value());
  EXPECT_FALSE(momentScatter(pointsOf({0, 4}, {0, 8})));
  // Uneven steps: fields 2, 3, 6 with moments 2, 5, 6: a = 3/4, b = 1/4,
  // r = 5 - (1.5 + 1.5) = 2, scaled by sqrt(1 + 9/16 + 1/16).
  const auto uneven = momentScatter(pointsOf({2, 3, 6}, {2, 5, 6}));
  ASSERT_TRUE(uneven);
  EXPECT_NEAR(1.4826 * 2.0 / std::sqrt(1.625), *uneven, 1e-6);
}

// On a straight line with normal noise of known sigma (drawn by the report's
// own generator), the estimate finds sigma within its sampling error (about
// 1.6 / sqrt(count) relative for a median), with a few wild spikes added.
TEST(MomentScatter, FindsKnownNoiseOnALine) {
  const double sigma = 0.02;
  NormalDraws draws(7);
  std::vector<MeasuredPoint> points;
  for (int k = 0; k <= 4000; ++k) {
    const float field = static_cast<float>(k) / 800.0f;
    double moment = 3.0 + 10.0 * static_cast<double>(field) + sigma * draws.next();
    if (k % 500 == 250) moment += 5.0;
    points.push_back({field, static_cast<float>(moment), 300.0, false, false, 0.0});
  }
  const auto estimate = momentScatter(points);
  ASSERT_TRUE(estimate);
  EXPECT_NEAR(sigma, *estimate, 0.1 * sigma);
}

// u(mu): the larger of the column and the estimate, the estimate without a
// column, the stated error instead of both, nothing for a zeroed point.
// u(T): the standard deviation of the temperatures over sqrt(count), the
// stated error in quadrature.
TEST(MomentScatter, PointAndTemperatureUncertainties) {
  std::vector<MeasuredPoint> points = pointsOf({0, 1, 2, 3, 4}, {0, 1, 2, 3.3f, 4});
  const double scatter = 1.4826 * (0.15 + 0.3) / 2.0 / std::sqrt(1.5);  // 0.2724
  points[0].zeroed = true;
  points[1].hasError = true;
  points[1].error = 0.5;
  points[2].hasError = true;
  points[2].error = 0.1;
  const std::vector<double> found = momentUncertainties(points, {});
  ASSERT_EQ(5u, found.size());
  EXPECT_EQ(0.0, found[0]);
  EXPECT_NEAR(0.5, found[1], 1e-12);
  EXPECT_NEAR(scatter, found[2], 1e-6);
  EXPECT_NEAR(scatter, found[4], 1e-6);
  StatedErrors stated;
  stated.momentGiven = true;
  stated.moment = 0.03;
  EXPECT_EQ((std::vector<double>{0.0, 0.03, 0.03, 0.03, 0.03}), momentUncertainties(points, stated));

  // Temperatures 299, 300, 301, 300: mean 300, squares 2, sd sqrt(2/3),
  // over sqrt(4): sqrt(2/3)/2 = 0.40825.
  const double temperatures[] = {299.0, 300.0, 301.0, 300.0};
  for (std::size_t k = 0; k < 4; ++k) points[k].temperature = temperatures[k];
  points.pop_back();
  EXPECT_NEAR(std::sqrt(2.0 / 3.0) / 2.0, temperatureUncertainty(points, {}), 1e-12);
  StatedErrors kelvin;
  kelvin.temperature = 0.3;
  EXPECT_NEAR(std::sqrt(2.0 / 3.0 / 4.0 + 0.09), temperatureUncertainty(points, kelvin), 1e-12);
  EXPECT_EQ(0.0, temperatureUncertainty(std::vector<MeasuredPoint>(points.begin(), points.begin() + 1), {}));
}

// Two isotherms small enough for paper: fields 0, 1, 2 T, B = 1.5 T, so the
// weights are 0.5, 0.875, 0.125 (the point at 0 T zeroed, u 0). At 300 K the
// moments 0, 2, 3, at 302 K 0, 1, 1.5; mass 0.5 g, u(mu) 0.1 everywhere else.
// A(300) = 1.75 + 0.375 = 2.125, A(302) = 0.875 + 0.1875 = 1.0625,
// s = 1.0625 / (0.5 * 2) = 1.0625.
// Moments: 2 (0.875^2 + 0.125^2) 0.01 / 1^2 = 0.015625.
// Temperatures u(T) 0.1 and 0.2 (stated): s^2 (0.01 + 0.04) / 4 = 0.01411133.
// u(s) = sqrt(0.02973633) = 0.17244.
TEST(CellUncertainty, TwoIsothermsOnPaper) {
  const std::vector<float> fields = {1.5f};
  MeasuredIsotherm cold;
  cold.nominalTemperature = 300.0f;
  cold.points = pointsOf({0, 1, 2}, {0, 2, 3});
  cold.points[0].zeroed = true;
  MeasuredIsotherm warm = cold;
  warm.nominalTemperature = 302.0f;
  warm.points[1].moment = 1.0f;
  warm.points[2].moment = 1.5f;
  StatedErrors stated;
  stated.momentGiven = true;
  stated.moment = 0.1;
  IsothermTerms lower = isothermTerms(cold, fields, stated);
  IsothermTerms upper = isothermTerms(warm, fields, stated);
  lower.temperatureUncertainty = 0.1;
  upper.temperatureUncertainty = 0.2;
  const CellPair pair{&lower, &upper, 0.5};
  EXPECT_NEAR(2.125, lower.integrals[0], 1e-12);
  EXPECT_NEAR(1.0625, pairEntropyChange(pair, 0), 1e-12);
  EXPECT_NEAR(std::sqrt(0.015625 + 1.0625 * 1.0625 * 0.05 / 4.0), cellUncertainty(pair, 0), 1e-12);
}

}  // namespace
}  // namespace korvenal::report

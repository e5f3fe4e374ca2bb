// The small numerical pieces on hand-worked cases: the straight line and its
// errors, the minimiser, the bootstrap's draws, the universality classes.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "critical/line_fit.h"
#include "critical/minimiser.h"
#include "critical/resampling.h"
#include "critical/universality.h"

namespace korvenal::critical {
namespace {

// y = 1 + 2x with residuals +0.1, -0.1, -0.1, +0.1 at x = 0..3: they sum
// to 0 and sum x r = 0 - 0.1 - 0.2 + 0.3 = 0, so the line is exactly
// 1 + 2x; the scatter is sqrt(0.04 / 2), Sxx = 5, mean x 1.5.
TEST(LineFit, HandWorkedLineAndErrors) {
  const LineFit fit = fitLine({{0, 1.1}, {1, 2.9}, {2, 4.9}, {3, 7.1}});
  ASSERT_TRUE(fit.ok);
  EXPECT_NEAR(fit.slope, 2.0, 1e-12);
  EXPECT_NEAR(fit.intercept, 1.0, 1e-12);
  EXPECT_NEAR(fit.scatter, std::sqrt(0.02), 1e-12);
  EXPECT_NEAR(fit.slopeError, std::sqrt(0.02 / 5.0), 1e-12);
  EXPECT_NEAR(fit.interceptError, std::sqrt(0.02) * std::sqrt(0.25 + 2.25 / 5.0), 1e-12);
  EXPECT_NEAR(fit.rootX(), -0.5, 1e-12);
}

TEST(LineFit, WeightsCountAsRepeatsAndOneXIsNoLine) {
  const LineFit twice = fitLine({{0, 0, 2}, {1, 1, 1}, {2, 3, 1}});
  const LineFit repeated = fitLine({{0, 0}, {0, 0}, {1, 1}, {2, 3}});
  EXPECT_NEAR(twice.slope, repeated.slope, 1e-12);
  EXPECT_NEAR(twice.intercept, repeated.intercept, 1e-12);
  EXPECT_FALSE(fitLine({{1, 0}, {1, 2}}).ok);
  EXPECT_FALSE(fitLine({}).ok);
}

// A narrow curved valley and a kinked bowl, each minimum known exactly.
TEST(Minimiser, FindsTheMinimumOfAValleyAndOfAKink) {
  const auto valley = [](const Parameters& p) {
    return 100.0 * (p[1] - p[0] * p[0]) * (p[1] - p[0] * p[0]) + (1.0 - p[0]) * (1.0 - p[0]) +
           (p[2] - 3.0) * (p[2] - 3.0);
  };
  MinimiserSettings settings;
  settings.steps = {0.1, 0.1, 0.1};
  const Minimum smooth = minimise(valley, {-1.2, 1.0, 0.0}, settings);
  EXPECT_NEAR(smooth.at[0], 1.0, 1e-5);
  EXPECT_NEAR(smooth.at[1], 1.0, 1e-5);
  EXPECT_NEAR(smooth.at[2], 3.0, 1e-5);
  const auto kink = [](const Parameters& p) {
    if (p[0] < 0.0) return std::numeric_limits<double>::infinity();
    return std::fabs(p[0] - 0.3) + 2.0 * std::fabs(p[1] + 1.0) + std::fabs(p[2]);
  };
  const Minimum kinked = minimise(kink, {2.0, 2.0, 2.0}, {{0.5, 0.5, 0.5}});
  EXPECT_NEAR(kinked.at[0], 0.3, 1e-6);
  EXPECT_NEAR(kinked.at[1], -1.0, 1e-6);
  EXPECT_NEAR(kinked.at[2], 0.0, 1e-6);
}

// splitmix64's published first outputs from the state 0.
TEST(Resampling, SequenceIsSplitmixAndDrawsSumToTheCount) {
  RandomSequence random(0);
  EXPECT_EQ(random.next(), 0xe220a8397b1dcdafULL);
  EXPECT_EQ(random.next(), 0x6e789e6aa1b965f4ULL);
  RandomSequence draws(BootstrapSeed);
  for (const std::size_t count : {1u, 2u, 7u, 41u}) {
    const std::vector<double> counts = resampleCounts(draws, count);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0.0), static_cast<double>(count));
  }
}

// n(T_C) = 1 + (beta - 1)/(beta + gamma): 2/3 for mean field, 0.637 for 3D
// Heisenberg (1 - 0.635/1.751); the nearest class and its distance.
TEST(Universality, FieldExponentAndNearestClass) {
  EXPECT_NEAR(fieldExponentAtCurie(0.5, 1.0), 2.0 / 3.0, 1e-15);
  EXPECT_NEAR(fieldExponentAtCurie(0.365, 1.386), 1.0 - 0.635 / 1.751, 1e-15);
  struct Case {
    double beta, gamma;
    std::string_view name;
    double distance;
  };
  for (const Case& c :
       {Case{0.49, 1.0, "mean field", 0.01}, Case{0.37, 1.38, "3D Heisenberg", std::hypot(0.005, 0.006)},
        Case{0.33, 1.24, "3D Ising", std::hypot(0.004, 0.003)},
        Case{0.26, 0.98, "tricritical mean field", std::hypot(0.01, 0.02)}}) {
    const NearestClass nearest = nearestClass(c.beta, c.gamma);
    ASSERT_NE(nearest.universality, nullptr);
    EXPECT_EQ(nearest.universality->name, c.name);
    EXPECT_NEAR(nearest.distance, c.distance, 1e-12);
  }
}

}  // namespace
}  // namespace korvenal::critical

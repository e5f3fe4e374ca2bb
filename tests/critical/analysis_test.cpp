// The whole analysis on isotherms of the Arrott-Noakes magnet, whose
// exponents are known exactly: each universality class comes back, without
// noise within 1 % (T_C within 0.1 K), with 0.05 % moment noise within the
// uncertainty the bootstrap states; the modified Arrott plot and
// Kouvel-Fisher agree with the fit.
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "critical/critical_analysis.h"
#include "model_isotherms.h"

namespace korvenal::critical {
namespace {

struct ClassCase {
  std::string_view name;
  double beta;
  double gamma;
  double curie;
};

// T_C on an isotherm (300 K) and between two (297.4 K).
constexpr ClassCase Classes[] = {
    {"mean field", 0.5, 1.0, 300.0},
    {"3D Heisenberg", 0.365, 1.386, 297.4},
    {"3D Ising", 0.326, 1.237, 300.0},
    {"tricritical mean field", 0.25, 1.0, 297.4},
};

testing::ModelRun modelRun(const ClassCase& c, double noise) {
  testing::ModelRun run;
  run.model = {c.beta, c.gamma, c.curie};
  run.noise = noise;
  return run;
}

double relative(double found, double expected) { return std::fabs(found / expected - 1.0); }

TEST(CriticalAnalysis, EachClassComesBackWithoutNoise) {
  for (const ClassCase& c : Classes) {
    SCOPED_TRACE(c.name);
    const CriticalAnalysis analysis = analyse(testing::modelIsotherms(modelRun(c, 0.0)), {});
    ASSERT_TRUE(analysis.ok) << analysis.problem;
    const Exponents& found = analysis.state.exponents;
    EXPECT_LT(relative(found.beta, c.beta), 0.01) << found.beta;
    EXPECT_LT(relative(found.gamma, c.gamma), 0.01) << found.gamma;
    EXPECT_LT(std::fabs(found.curieTemperature - c.curie), 0.1) << found.curieTemperature;
    EXPECT_LT(analysis.state.misfit(), 1e-4);
    ASSERT_NE(analysis.nearest.universality, nullptr);
    EXPECT_EQ(analysis.nearest.universality->name, c.name);
    // The window: the isotherms within 5 % of T_C, 15 K either side.
    EXPECT_TRUE(analysis.windowChoice.settled);
    for (const MagnetisationIsotherm& isotherm : analysis.used) {
      EXPECT_LE(std::fabs(isotherm.temperature - found.curieTemperature), 0.05 * found.curieTemperature);
    }
    EXPECT_EQ(analysis.lowest.tesla, 1.0);
    // The other methods agree with the fit.
    ASSERT_TRUE(analysis.arrott.ok);
    EXPECT_TRUE(analysis.arrott.settled);
    EXPECT_LT(relative(analysis.arrott.exponents.beta, c.beta), 0.01) << analysis.arrott.exponents.beta;
    EXPECT_LT(relative(analysis.arrott.exponents.gamma, c.gamma), 0.01) << analysis.arrott.exponents.gamma;
    EXPECT_LT(std::fabs(analysis.arrott.exponents.curieTemperature - c.curie), 0.1);
    ASSERT_TRUE(analysis.kouvelFisher.ok);
    const Exponents& kf = analysis.kouvelFisher.exponents;
    EXPECT_LT(relative(kf.beta, c.beta), 0.02) << kf.beta;
    EXPECT_LT(relative(kf.gamma, c.gamma), 0.02) << kf.gamma;
    EXPECT_LT(std::fabs(kf.curieTemperature - c.curie), 0.2) << kf.curieTemperature;
    // The isotherm nearest T_C lies 0.4 K off it in two of the sets: its
    // uncertainty covers the difference that makes to delta.
    ASSERT_TRUE(analysis.criticalIsotherm.ok);
    EXPECT_LE(std::fabs(analysis.criticalIsotherm.delta - (1.0 + c.gamma / c.beta)),
              1.2 * analysis.criticalIsotherm.deltaError + 1e-3)
        << analysis.criticalIsotherm.delta << " +- " << analysis.criticalIsotherm.deltaError;
    const double delta = 1.0 + c.gamma / c.beta;
    EXPECT_NEAR(analysis.widom.value, delta, 0.01 * delta);
  }
}

// The stated values are standard uncertainties (one standard deviation), so
// a true value lies beyond one of them about one time in three by chance;
// the test allows twice the stated value (about 95 % coverage), and twelve
// comparisons beyond that would show an uncertainty too small.
constexpr double Coverage = 2.0;

TEST(CriticalAnalysis, EachClassComesBackWithinItsUncertaintyWithNoise) {
  for (const ClassCase& c : Classes) {
    SCOPED_TRACE(c.name);
    const CriticalAnalysis analysis = analyse(testing::modelIsotherms(modelRun(c, 0.0005)), {});
    ASSERT_TRUE(analysis.ok) << analysis.problem;
    const MethodExponents& found = analysis.stateExponents;
    ASSERT_TRUE(found.beta.error && found.gamma.error && found.curieTemperature.error);
    EXPECT_LE(std::fabs(found.beta.value - c.beta), Coverage * *found.beta.error);
    EXPECT_LE(std::fabs(found.gamma.value - c.gamma), Coverage * *found.gamma.error);
    EXPECT_LE(std::fabs(found.curieTemperature.value - c.curie), Coverage * *found.curieTemperature.error);
  }
}

}  // namespace
}  // namespace korvenal::critical

namespace korvenal::critical {
namespace {

// 0.3 % moment noise, isotherms every 0.5 K: the residual of (H/M)^(1/gamma)
// shrinks as gamma grows, so a search on it alone ran off to gamma 8 and a
// T_C 30 K low; the search carries it to H/M and stays near the truth.
TEST(CriticalAnalysis, NoisyRunDoesNotRunOffToLargeGamma) {
  testing::ModelRun run;
  run.model = {0.326, 1.237, 250.0};
  run.first = 230.0;
  run.step = 0.5;
  run.count = 81;
  run.noise = 0.003;
  const CriticalAnalysis analysis = analyse(testing::modelIsotherms(run), {});
  ASSERT_TRUE(analysis.ok) << analysis.problem;
  const MethodExponents& found = analysis.stateExponents;
  ASSERT_TRUE(found.beta.error && found.gamma.error && found.curieTemperature.error);
  EXPECT_LE(std::fabs(found.beta.value - 0.326), 3.0 * *found.beta.error) << found.beta.value;
  EXPECT_LE(std::fabs(found.gamma.value - 1.237), 3.0 * *found.gamma.error) << found.gamma.value;
  EXPECT_LE(std::fabs(found.curieTemperature.value - 250.0), 3.0 * *found.curieTemperature.error)
      << found.curieTemperature.value;
}

}  // namespace
}  // namespace korvenal::critical

namespace korvenal::critical {
namespace {

// At the model's own exponents the linear step gives back the model's a and
// b (tools/critical_model.h) and no residual beyond single precision's.
TEST(EquationOfState, CoefficientsOfTheModelAtItsExponents) {
  testing::ModelRun run;
  run.model = {0.365, 1.386, 300.0};
  run.first = 290.0;
  run.count = 21;
  const std::vector<StatePoint> points = statePoints(testing::modelIsotherms(run));
  const StateFit fit = stateCoefficients(points, {0.365, 1.386, 300.0});
  ASSERT_TRUE(fit.ok);
  EXPECT_NEAR(fit.a / run.model.a(), 1.0, 1e-5);
  EXPECT_NEAR(fit.b / run.model.b(), 1.0, 1e-5);
  EXPECT_LT(fit.misfit(), 1e-6);
  EXPECT_NEAR(fit.searched(), 1.386 * 1.386 * fit.meanSquare, 1e-20);
  // Outside the exponents' limits there is no fit.
  EXPECT_FALSE(stateCoefficients(points, {0.01, 1.386, 300.0}).ok);
  EXPECT_FALSE(stateCoefficients(points, {0.365, 9.0, 300.0}).ok);
}

}  // namespace
}  // namespace korvenal::critical

// The order of the transition on the two example sets: the mean-field
// ferromagnet of examples/ is second order, the first-order Landau magnet of
// the example generator, run through korvenal, is first order. Neither table
// has a flag.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "../../tools/example_layout.h"
#include "../../tools/first_order_example.h"
#include "../../tools/table_reference.h"
#include "report/field_exponent.h"
#include "report/figures.h"
#include "report/parsed_table.h"
#include "report/quality_flags.h"
#include "report/report_run.h"
#include "report/report_table.h"
#include "report/transition_order.h"
#include "report/universal_curve.h"
#include "support/run_harness.h"

namespace korvenal::report {
namespace {

using testing::parsedTable;
namespace ex = korvenal::example;

struct Outcome {
  TransitionOrder order;
  std::vector<QualityFlag> flags;
};

Outcome orderOf(const std::string& text) {
  const Results results = workOut(parsedTable(text));
  return {results.order, results.flags};
}

// Mean-field theory puts n at 2/3 at the Curie temperature and makes n rise
// towards 2 above it (about 1.5 at 329 K, 5 T); its curves collapse onto one.
TEST(ExampleOrder, MeanFieldExampleIsSecondOrder) {
  const Outcome outcome =
      orderOf(ex::readWholeFile(std::string(KORVENAL_SOURCE_DIR) + "/examples/expected/KORVENAL.dat"));
  const TransitionOrder& order = outcome.order;
  EXPECT_EQ(Verdict::SecondOrder, order.verdict);
  ASSERT_TRUE(order.exponentAtPeak && order.largestExponent && order.largestExponentAt &&
              order.collapseSpread);
  EXPECT_NEAR(2.0 / 3.0, *order.exponentAtPeak, 0.05);
  EXPECT_LE(*order.largestExponent, FirstOrderExponent);
  EXPECT_EQ(329.0, *order.largestExponentAt);
  EXPECT_LT(*order.collapseSpread, 0.05);
  EXPECT_TRUE(outcome.flags.empty());
}

// The first-order set through korvenal: the table's values straddle the
// jumps of M, but n at 5 T overshoots 2.2 above the zero-field transition.
TEST(ExampleOrder, FirstOrderModelIsFirstOrder) {
  const ex::IsothermSeries& series = ex::FirstOrder;
  testing::RunSetup setup;
  setup.files["KORVENAL.inp"] = ex::controlFileText(series);
  for (int i = 0; i < series.count; ++i) {
    setup.files[ex::isothermFileName(series, i)] = ex::dataFileText(series, i);
  }
  const testing::RunResult run = testing::runTool(setup);
  ASSERT_EQ(0, run.status) << run.err;
  ASSERT_EQ(1u, run.files.count("KORVENAL.dat"));
  const Outcome outcome = orderOf(run.files.at("KORVENAL.dat"));
  EXPECT_EQ(Verdict::FirstOrder, outcome.order.verdict);
  ASSERT_TRUE(outcome.order.largestExponent);
  EXPECT_GT(*outcome.order.largestExponent, FirstOrderExponent);
  EXPECT_TRUE(outcome.flags.empty());
}

// The model itself: M is the global minimum of G (no lower value on a scan
// ten times finer, dG/dM = 0 there), and the closed form of -dS agrees with
// the entropy the field integral gives: -dS(T, B) = d/dT of the integral of
// M from 0 to B (Maxwell), taken here by Simpson's rule over 2000 steps and a
// central difference over 0.02 K, at temperatures away from the jumps.
TEST(ExampleOrder, LandauModelIsItsOwnMinimumAndItsEntropyIsExact) {
  namespace lm = ex::landau;
  for (const double temperature : {270.0, 281.5, 284.0, 295.0, 310.0}) {
    for (const double field : {0.0, 0.5, 2.0, 5.0}) {
      const double m = lm::magnetisation(temperature, field);
      const double g = lm::freeEnergy(m, temperature, field);
      for (int i = 0; i <= 40000; ++i) {
        const double other = lm::ScanLimit * i / 40000.0;
        ASSERT_LE(g, lm::freeEnergy(other, temperature, field) + 1e-12)
            << temperature << " K " << field << " T";
      }
      if (m > 0.0) {
        EXPECT_NEAR(0.0, lm::slope(m, temperature, field), 1e-9);
      }
    }
  }
  const auto fieldIntegral = [](double temperature, double field) {
    const int steps = 2000;
    const double h = field / steps;
    double sum = lm::magnetisation(temperature, 0.0) + lm::magnetisation(temperature, field);
    for (int k = 1; k < steps; ++k) sum += (k % 2 == 1 ? 4.0 : 2.0) * lm::magnetisation(temperature, k * h);
    return sum * h / 3.0;
  };
  // Below the zero-field jump (M > 0 all along), and far above the 5 T one.
  for (const double temperature : {270.0, 320.0}) {
    for (const double field : {1.0, 5.0}) {
      const double d = 0.01;
      const double maxwell =
          (fieldIntegral(temperature + d, field) - fieldIntegral(temperature - d, field)) / (2.0 * d);
      EXPECT_NEAR(-maxwell, lm::entropyChange(temperature, field), 1e-4)
          << temperature << " K " << field << " T";
    }
  }
}

}  // namespace
}  // namespace korvenal::report

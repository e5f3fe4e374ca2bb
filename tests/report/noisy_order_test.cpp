// The order verdict on noisy measurements, through the real programs: data
// files of the mean-field ferromagnet (second order) and of the first-order
// Landau magnet with random relative moment noise, run through korvenal,
// then korvenal-report beside the table and its isotherms. Judged against
// bare thresholds, such noise makes n overshoot 2.2 in the paramagnetic tail
// (where -dS is small and its logarithm noisy); judged against u(n), the
// verdict stays right.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../../tools/export_layout.h"
#include "../../tools/first_order_example.h"
#include "../../tools/isotherm_files.h"
#include "../../tools/mean_field_model.h"
#include "report/normal_draws.h"
#include "support/run_harness.h"

namespace korvenal::report {
namespace {

namespace ex = korvenal::example;

// The noise of the model being written: relative, normal, drawn in the order
// the files are written (so the same on every run).
struct ModelNoise {
  double relative = 0.0;
  NormalDraws draws{1};
};
ModelNoise modelNoise;

double noisyMeanField(double temperature, double field) {
  return ex::magnetisation(temperature, field) * (1.0 + modelNoise.relative * modelNoise.draws.next());
}

double noisyLandau(double temperature, double field) {
  return ex::landau::magnetisation(temperature, field) *
         (1.0 + modelNoise.relative * modelNoise.draws.next());
}

// The verdict column of the order file after korvenal and korvenal-report
// ran on the series, and the Transition line.
struct NoisyVerdict {
  std::string verdict;
  std::string line;
};

NoisyVerdict verdictOf(const ex::IsothermSeries& series, double relative, std::uint64_t seed) {
  modelNoise.relative = relative;
  modelNoise.draws = NormalDraws(seed);
  testing::RunSetup setup;
  setup.files["KORVENAL.inp"] = ex::controlFileText(series);
  for (int i = 0; i < series.count; ++i) {
    setup.files[ex::isothermFileName(series, i)] = ex::dataFileText(series, i);
  }
  const testing::RunResult run = testing::runTool(setup);
  EXPECT_EQ(0, run.status) << run.err;
  setup.files["KORVENAL.dat"] = run.files.count("KORVENAL.dat") ? run.files.at("KORVENAL.dat") : "";
  setup.program = KORVENAL_REPORT_EXE;
  const testing::RunResult report = testing::runTool(setup);
  EXPECT_EQ(0, report.status) << report.err;
  NoisyVerdict verdict;
  const std::string order =
      report.files.count("KORVENAL-order.csv") ? report.files.at("KORVENAL-order.csv") : "";
  // "n_max,...,verdict,flags\r\n1.9,329,...,second order,0\r\n": the one
  // before the last cell.
  const std::size_t end = order.rfind(',');
  const std::size_t start = order.rfind(',', end - 1);
  if (end != std::string::npos && start != std::string::npos)
    verdict.verdict = order.substr(start + 1, end - start - 1);
  const std::size_t at = report.out.find("Transition:");
  if (at != std::string::npos) verdict.line = report.out.substr(at, report.out.find('\n', at) - at);
  EXPECT_NE(std::string::npos, report.out.find("u table: KORVENAL-uncertainty.csv")) << report.out;
  return verdict;
}

// The mean-field ferromagnet from 200 K to 398 K every 2 K (100 isotherms,
// T_C 293 K) at 0.3 % and 1 % moment noise, several draws of the noise.
// Four of these six have n_max between 2.3 and 3.3 far in the tail (357 to
// 393 K): the bare threshold 2.2 called them first order.
TEST(NoisyOrder, MeanFieldStaysSecondOrder) {
  const ex::IsothermSeries series = {"mean-field ferromagnet J=7/2 g=2 Tc=293 K",
                                     "noisy model ferromagnet",
                                     100,
                                     200.0,
                                     2.0,
                                     ex::NoiseSeed,
                                     noisyMeanField};
  for (const double relative : {0.003, 0.01}) {
    for (const std::uint64_t seed : {11u, 12u, 13u}) {
      const NoisyVerdict verdict = verdictOf(series, relative, seed);
      EXPECT_EQ("second order", verdict.verdict)
          << relative << " noise, seed " << seed << ": " << verdict.line;
    }
  }
}

// The first-order Landau magnet, 265 K to 315 K every 1 K, at 0.1 % and
// 0.3 % moment noise: n overshoots 2 far beyond its uncertainty on
// neighbouring rows near the transition.
TEST(NoisyOrder, FirstOrderLandauStaysFirstOrder) {
  ex::IsothermSeries series = ex::FirstOrder;
  series.magnetisation = noisyLandau;
  for (const double relative : {0.001, 0.003}) {
    for (const std::uint64_t seed : {21u, 22u}) {
      const NoisyVerdict verdict = verdictOf(series, relative, seed);
      EXPECT_EQ("first order", verdict.verdict)
          << relative << " noise, seed " << seed << ": " << verdict.line;
    }
  }
}

// The whole way a lab goes: a magnetometer export of the mean-field model from
// 200 K to 398 K every 2 K with 1 % moment noise, through korvenal-import,
// korvenal and korvenal-report in the folder the import wrote.
TEST(NoisyOrder, ImportedNoisyExportIsSecondOrder) {
  for (const std::uint64_t seed : {31u, 32u}) {
    ex::ExportPlan plan;
    for (int t = 200; t <= 398; t += 2) plan.temperatures.push_back(t);
    plan.momentNoise = 0.01;
    plan.seed = seed;
    ex::ExportWriter writer(plan);
    const testing::ScratchDirectory directory;
    testing::RunSetup setup;
    setup.program = KORVENAL_IMPORT_EXE;
    setup.directory = directory.path();
    setup.files["run.dat"] = writer.whole();
    setup.arguments = {"run.dat", "--out", "out"};
    const testing::RunResult imported = testing::runTool(setup);
    ASSERT_EQ(0, imported.status) << imported.err;
    for (const char* program : {KORVENAL_EXE, KORVENAL_REPORT_EXE}) {
      testing::RunSetup step;
      step.program = program;
      step.directory = directory.path() + "/out";
      const testing::RunResult run = testing::runTool(step);
      ASSERT_EQ(0, run.status) << run.err;
      if (std::string(program) == KORVENAL_REPORT_EXE) {
        const std::size_t at = run.out.find("Transition:");
        ASSERT_NE(std::string::npos, at) << run.out;
        EXPECT_EQ(0u, run.out.find("second order", at + 12) - at - 12) << run.out.substr(at, 200);
        EXPECT_EQ(1u, run.files.count("KORVENAL-uncertainty.csv"));
      }
    }
  }
}

}  // namespace
}  // namespace korvenal::report

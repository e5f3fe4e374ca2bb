// The round trip: exports made from the mean-field model, imported,
// checked by korvenal-check (no finding), run through korvenal; every value
// of the table lies within 2 % of its field's peak of the model's exact
// entropy change for the pair. The exports carry the quirks of real files,
// one set per case; the thinned branches and the demagnetisation-corrected
// ones are taken above the transition, where the low-field points matter less.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "export_layout.h"
#include "import/import_runs.h"
#include "mean_field_model.h"

namespace korvenal::testing {
namespace {

using example::ExportPlan;
using example::ExportWriter;

struct Table {
  std::vector<double> fields;
  std::vector<double> means;
  std::vector<std::vector<double>> values;
};

// KORVENAL.dat: the header's fields, then per row the mean temperature and a
// value per field.
Table readTable(const std::string& text) {
  Table table;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  std::istringstream header(line.substr(8));
  for (double field; header >> field;) table.fields.push_back(field);
  while (std::getline(lines, line)) {
    std::istringstream row(line);
    double mean = 0.0;
    if (!(row >> mean)) continue;
    table.means.push_back(mean);
    table.values.emplace_back();
    for (double value; row >> value;) table.values.back().push_back(value);
  }
  return table;
}

struct RoundTrip {
  const char* what;
  ExportPlan plan;
  std::vector<std::string> options;
  bool perFile = false;
  // The model's value over the field range korvenal integrates: its first
  // step, from zero field (where it sets the moment to zero) to the first
  // field measured, by the trapezoid, the rest exactly. Needed where the
  // isotherms lie so close that the first step's share of the difference
  // between them, large below the transition, is no longer small.
  bool sameFirstStep = false;
  // With --demag below the transition: the model integrated over internal
  // field from where the summary says the integrals start.
  bool fromStatedStart = false;
};

// "integrals from 0.2385 T internal field" in the summary: 0.2385.
double statedStart(const std::string& summary) {
  const std::string mark = "integrals from ";
  const std::size_t at = summary.find(mark);
  return at == std::string::npos ? -1.0 : std::stod(summary.substr(at + mark.size()));
}

// Where the check says every isotherm starts ("all 9 isotherms start at
// 0.238449 T: ..."), in tesla; -1 when it does not say.
double checkedStart(const std::string& out) {
  const std::string mark = " isotherms start at ";
  const std::size_t at = out.find(mark);
  return at == std::string::npos ? -1.0 : std::stod(out.substr(at + mark.size()));
}

// -dS over [lower, upper] for the field change from `start` to `field` (tesla).
double entropyChangeFrom(double lower, double upper, double field, double start) {
  const auto integral = [&](double t) {
    return example::fieldIntegral(t, field) - example::fieldIntegral(t, start);
  };
  return -(integral(upper) - integral(lower)) / (upper - lower);
}

// -dS over [lower, upper] up to `field` (tesla), the first step from zero to
// `first` as korvenal takes it: the moment there zeroed, the trapezoid.
double entropyChangeFromFirstStep(double lower, double upper, double field, double first) {
  const auto integral = [&](double t) {
    return example::magnetisation(t, first) * first / 2.0 + example::fieldIntegral(t, field) -
           example::fieldIntegral(t, first);
  };
  return -(integral(upper) - integral(lower)) / (upper - lower);
}

void runRoundTrip(const RoundTrip& trip) {
  SCOPED_TRACE(trip.what);
  const ScratchDirectory directory;
  RunSetup import;
  import.directory = directory.path();
  import.arguments = {"--out", "out"};
  ExportWriter writer(trip.plan);
  if (trip.perFile) {
    for (const double t : trip.plan.temperatures) {
      const std::string name = "T" + example::format("%.0f", t) + ".csv";
      import.files[name] = writer.isothermFile(t);
      import.arguments.push_back(name);
    }
  } else {
    import.files["run.dat"] = writer.whole();
    import.arguments.push_back("run.dat");
  }
  import.arguments.insert(import.arguments.end(), trip.options.begin(), trip.options.end());
  const RunResult imported = runImportTool(import);
  ASSERT_EQ(imported.status, 0) << imported.err;
  ASSERT_EQ(imported.err, "");
  const double start = statedStart(imported.out);
  if (trip.fromStatedStart) {
    ASSERT_GE(start, 0.0) << imported.out;
  }

  const RunResult checked = runNativeIn(directory.path() + "/out", KORVENAL_CHECK_EXE);
  // Every isotherm starts where the summary says the integrals start: the
  // table is consistent, and the check says so once, with no finding.
  EXPECT_EQ(checked.status, 0) << checked.out;
  EXPECT_TRUE(checked.out.ends_with("no findings\r\n")) << checked.out;
  if (start > 0.01) {
    EXPECT_NEAR(checkedStart(checked.out), start, 1e-4) << checked.out;
  } else {
    EXPECT_EQ(checkedStart(checked.out), -1.0) << checked.out;
  }

  const RunResult ran = runNativeIn(directory.path() + "/out", KORVENAL_EXE);
  ASSERT_EQ(ran.status, 0) << ran.err;
  const Table table = readTable(ran.files.at("KORVENAL.dat"));

  const std::vector<double>& t = trip.plan.temperatures;
  ASSERT_EQ(table.means.size() + 1, t.size());
  ASSERT_FALSE(table.fields.empty());
  double worst = 0.0;  // the largest difference, as a share of its field's peak
  for (std::size_t f = 0; f < table.fields.size(); ++f) {
    std::vector<double> exact;
    double peak = 0.0;
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
      const double first = example::risingFields(trip.plan.topField, trip.plan.fieldStep)[1] * 1e-4;
      if (trip.fromStatedStart) {
        exact.push_back(entropyChangeFrom(t[i], t[i + 1], table.fields[f], start));
      } else if (trip.sameFirstStep) {
        exact.push_back(entropyChangeFromFirstStep(t[i], t[i + 1], table.fields[f], first));
      } else {
        exact.push_back(example::averagedEntropyChange(t[i], t[i + 1], table.fields[f]));
      }
      peak = std::fmax(peak, exact.back());
    }
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
      EXPECT_NEAR(table.means[i], (t[i] + t[i + 1]) / 2.0, 0.06);
      EXPECT_NEAR(table.values[i][f], exact[i], 0.02 * peak)
          << "pair " << t[i] << " / " << t[i + 1] << " K, " << table.fields[f] << " T";
      worst = std::fmax(worst, std::fabs(table.values[i][f] - exact[i]) / peak);
    }
  }
  std::printf("%s: %zu pairs, %zu fields; largest difference %.2f %% of the field's peak\n", trip.what,
              table.means.size(), table.fields.size(), 100.0 * worst);
}

ExportPlan plan(double from, double to) {
  ExportPlan p;
  p.temperatures = example::setPoints(from, to, 2.0);
  return p;
}

TEST(RoundTrip, CommaCrLfFullLoopAcrossTheTransition) {
  ExportPlan p = plan(250, 330);
  p.fullLoop = true;
  runRoundTrip({"comma, CR LF, a full loop, 250 K to 330 K", p, {}});
}

TEST(RoundTrip, TabLfDcModeWithoutTheLastLineEnd) {
  ExportPlan p = plan(270, 316);
  p.delimiter = '\t';
  p.crlf = false;
  p.finalLineEnd = false;
  p.dcMode = true;
  p.extraColumns = 30;
  runRoundTrip({"tab, LF, DC columns, no final line end, the falling branch", p, {"--branch", "falling"}});
}

TEST(RoundTrip, OlderNamesOneFilePerTemperature) {
  ExportPlan p = plan(280, 306);
  p.oldNames = true;
  p.notes = false;
  runRoundTrip({"older names, WEIGHT in grams, one file per temperature", p, {}, true});
}

TEST(RoundTrip, ThinnedBranchesAboveTheTransition) {
  ExportPlan p = plan(296, 330);
  p.fieldStep = 200.0;  // 250 points per branch, thinned to 100
  runRoundTrip({"branches thinned to 100 points", p, {}});
}

TEST(RoundTrip, DemagnetisationAboveTheTransition) {
  ExportPlan p = plan(296, 330);
  p.demagFactor = 0.3;
  p.density = 7.9;
  runRoundTrip({"demagnetisation corrected", p, {"--demag", "0.3", "--density", "7.9"}, false, false, true});
}

// Below the transition the internal field of each isotherm rises above zero
// at a different applied field (N 0.3: about 0.24 T at 276 K, almost at once
// at 292 K): every isotherm is put onto one grid of internal fields from the
// lowest field every one of them reaches, so that korvenal integrates the
// same stretch for each.
TEST(RoundTrip, DemagnetisationBelowTheTransition) {
  ExportPlan p = plan(276, 292);
  p.demagFactor = 0.3;
  p.density = 7.9;
  runRoundTrip({"demagnetisation N 0.3 below the transition",
                p,
                {"--demag", "0.3", "--density", "7.9"},
                false,
                false,
                true});
  p.demagFactor = 0.05;
  runRoundTrip({"demagnetisation N 0.05 below the transition",
                p,
                {"--demag", "0.05", "--density", "7.9"},
                false,
                false,
                true});
}

// A series every 0.2 K through the transition (common near a sharp one):
// within 0.25 K of the running median two or three sweeps would share a
// group; each is its own isotherm, and its temperature is written with all
// its digits, since korvenal divides by the difference.
TEST(RoundTrip, FineTemperatureSteps) {
  ExportPlan p;
  p.temperatures = example::setPoints(291.0, 295.0, 0.2);
  p.thermometerNoise = 0.005;  // the moments are the model's at the set point: noise only moves the median
  runRoundTrip({"a series every 0.2 K, 291 K to 295 K", p, {}, false, true});
}

TEST(RoundTrip, SemicolonsOneFilePerTemperature) {
  ExportPlan p = plan(280, 306);
  p.delimiter = ';';
  p.crlf = false;
  runRoundTrip({"semicolons, LF, one file per temperature", p, {}, true});
}

// make_export --per-file: a name per set point, whole kelvin while every set
// point is whole, two decimals otherwise, and none when two would clash.
TEST(ExportGenerator, PerFileNamesKeepSetPointsApart) {
  using example::perFileNames;
  EXPECT_EQ(perFileNames({250, 252, 254}), (std::vector<std::string>{"T250.dat", "T252.dat", "T254.dat"}));
  EXPECT_EQ(
      perFileNames(example::setPoints(250, 252, 0.5)),
      (std::vector<std::string>{"T250.00.dat", "T250.50.dat", "T251.00.dat", "T251.50.dat", "T252.00.dat"}));
  EXPECT_EQ(perFileNames({250, 250.001}), std::vector<std::string>{});
}

}  // namespace
}  // namespace korvenal::testing

// Round trips of the layouts beside the export: M(T) sweeps (in the export
// layout and as plain tables, warming, cooling or both, with noise, settling
// rows and the field set between curves), gridded sweeps and matrix tables,
// all made from the mean-field model; imported, checked by korvenal-check (no
// finding), run through korvenal. Every value of the table lies within 2 % of
// its field's peak of the model's exact entropy change for the pair of
// temperatures korvenal's control file names, integrated over the same
// field range (from the lowest field measured, here zero).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "import/import_runs.h"
#include "mean_field_model.h"
#include "sweep_layout.h"

namespace korvenal::testing {
namespace {

using example::MatrixPlan;
using example::SweepPlan;
using example::SweepWays;

// Fields (T) from zero as the exports' isotherms measure them: finely at
// first, as korvenal integrates from zero field with the trapezoid rule and
// the model's moment below the transition jumps there; 0.0101 T apart, so
// that neighbouring curves never lie within the 0.01 T of one curve's field.
std::vector<double> campaignFields() {
  std::vector<double> fields = {0, 0.0101, 0.0202, 0.0303, 0.0404, 0.0505, 0.0606, 0.0707, 0.085, 0.1};
  for (double tesla = 0.125; tesla < 0.2 + 1e-9; tesla += 0.025) fields.push_back(tesla);
  for (double tesla = 0.25; tesla < 5.0 + 1e-9; tesla += 0.25) fields.push_back(tesla);
  return fields;
}

struct TableValues {
  std::vector<double> fields;
  std::vector<std::vector<double>> rows;  // per row: the values per field
};

TableValues tableValues(const std::string& text) {
  TableValues table;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  std::istringstream header(line.substr(8));
  for (double field; header >> field;) table.fields.push_back(field);
  while (std::getline(lines, line)) {
    std::istringstream row(line);
    double mean = 0.0;
    if (!(row >> mean)) continue;
    table.rows.emplace_back();
    for (double value; row >> value;) table.rows.back().push_back(value);
  }
  return table;
}

// The nominal temperatures of KORVENAL.inp: after the mass, the field count
// and the fields, a temperature and a file name per isotherm.
std::vector<double> controlTemperatures(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  for (int k = 0; k < 3; ++k) std::getline(lines, line);
  std::vector<double> temperatures;
  while (std::getline(lines, line)) {
    temperatures.push_back(std::stod(line));
    std::getline(lines, line);
  }
  return temperatures;
}

void expectModelTable(const std::string& what, const std::string& file, const std::string& bytes,
                      const std::vector<std::string>& options, std::size_t isotherms) {
  SCOPED_TRACE(what);
  const ScratchDirectory directory;
  RunSetup import;
  import.directory = directory.path();
  import.files[file] = bytes;
  import.arguments = {file, "--out", "out"};
  import.arguments.insert(import.arguments.end(), options.begin(), options.end());
  const RunResult imported = runImportTool(import);
  ASSERT_EQ(imported.status, 0) << imported.err;
  ASSERT_EQ(imported.err, "");

  const RunResult checked = runNativeIn(directory.path() + "/out", KORVENAL_CHECK_EXE);
  EXPECT_EQ(checked.status, 0) << checked.out;
  EXPECT_TRUE(checked.out.ends_with("no findings\r\n")) << checked.out.substr(0, 2000);

  const RunResult ran = runNativeIn(directory.path() + "/out", KORVENAL_EXE);
  ASSERT_EQ(ran.status, 0) << ran.err;
  const TableValues table = tableValues(ran.files.at("KORVENAL.dat"));
  const std::vector<double> t = controlTemperatures(ran.files.at("KORVENAL.inp"));
  ASSERT_EQ(t.size(), isotherms);
  ASSERT_EQ(table.rows.size() + 1, t.size());
  double worst = 0.0;
  for (std::size_t f = 0; f < table.fields.size(); ++f) {
    std::vector<double> exact;
    double peak = 0.0;
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
      exact.push_back(example::averagedEntropyChange(t[i], t[i + 1], table.fields[f]));
      peak = std::fmax(peak, exact.back());
    }
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
      EXPECT_NEAR(table.rows[i][f], exact[i], 0.02 * peak)
          << "pair " << t[i] << " / " << t[i + 1] << " K, " << table.fields[f] << " T";
      worst = std::fmax(worst, std::fabs(table.rows[i][f] - exact[i]) / peak);
    }
  }
  std::printf("%s: %zu pairs, %zu fields; largest difference %.2f %% of the field's peak\n", what.c_str(),
              table.rows.size(), table.fields.size(), 100.0 * worst);
}

SweepPlan campaign(double from, double to, double step) {
  SweepPlan plan;
  plan.fields = campaignFields();
  plan.from = from;
  plan.to = to;
  plan.step = step;
  return plan;
}

// The pairs 2 K apart across the transition, as the isotherm round trips:
// the model's moment below it jumps at zero field, and the trapezoid from
// zero to the first field (0.0101 T) misses a share of the integral that
// grows as the pairs close in on the transition.
TEST(TableRoundTrip, WarmingSweepsInTheExportLayout) {
  const SweepPlan plan = campaign(270, 316, 2.0);
  example::SweepWriter writer(plan);
  // The curves start at 270 K within the thermometer's noise: the grid runs
  // every 2 K from the lowest hundredth every curve covers (270.02 K at most).
  expectModelTable("warming M(T) sweeps, export layout, across the transition", "sweeps.dat", writer.whole(),
                   {}, 23);
}

TEST(TableRoundTrip, FineStepsAboveTheTransition) {
  const SweepPlan plan = campaign(296, 330, 0.5);
  example::SweepWriter writer(plan);
  expectModelTable("warming M(T) sweeps every 0.5 K above the transition", "sweeps.dat", writer.whole(), {},
                   68);
}

TEST(TableRoundTrip, BothWaysAsAPlainTableTakesTheCoolingCurves) {
  SweepPlan plan = campaign(270, 316, 2.0);
  plan.ways = SweepWays::Both;
  plan.plain = true;
  plan.delimiter = ';';
  plan.plainColumns = "Temp (K);Field (Oe);Moment (emu)";
  plan.crlf = false;
  example::SweepWriter writer(plan);
  expectModelTable("warming and cooling, a plain table at semicolons, --sweep cooling", "mt.csv",
                   writer.whole(), {"--sweep", "cooling", "--mass", "0.0198"}, 23);
}

TEST(TableRoundTrip, GriddedSweepsPerGramTakeTheirOwnTemperatures) {
  SweepPlan plan = campaign(270, 316, 2.0);
  plan.gridded = true;
  plan.plain = true;
  plan.delimiter = '\t';
  plan.plainColumns = "T\tH\tM";
  plan.plainFieldScale = 1e4;  // tesla
  plan.plainPerGram = true;
  example::SweepWriter writer(plan);
  expectModelTable("gridded sweeps, tesla and emu/g given by option", "mt.txt", writer.whole(),
                   {"--field-unit", "T", "--moment-unit", "emu/g"}, 24);
}

// Sweeps measured at fields from 0.1 T up (the generator's own list): every
// isotherm starts at the lowest field measured, so every integral starts
// there; the check says so once, with no finding.
TEST(TableRoundTrip, SweepsFromTheLowestFieldCheckClean) {
  SweepPlan plan;
  plan.from = 280;
  plan.to = 300;
  plan.step = 2.0;
  example::SweepWriter writer(plan);
  const ScratchDirectory directory;
  RunSetup import;
  import.directory = directory.path();
  import.files["sweeps.dat"] = writer.whole();
  import.arguments = {"sweeps.dat", "--out", "out"};
  const RunResult imported = runImportTool(import);
  ASSERT_EQ(imported.status, 0) << imported.err;
  const RunResult checked = runNativeIn(directory.path() + "/out", KORVENAL_CHECK_EXE);
  EXPECT_EQ(checked.status, 0) << checked.out;
  // 0.1 T as the generator sets it, within its field's wobble.
  std::smatch start;
  const std::regex line(
      "all 10 isotherms start at ([0-9.]+) T: korvenal's integrals all start there, not at zero "
      "field\r\nmass ");
  ASSERT_TRUE(std::regex_search(checked.out, start, line)) << checked.out;
  EXPECT_NEAR(std::stod(start[1].str()), 0.1, 1e-4);
  EXPECT_TRUE(checked.out.ends_with("no findings\r\n")) << checked.out;
}

TEST(TableRoundTrip, MatrixTable) {
  MatrixPlan plan;
  for (double t = 270; t <= 316; t += 2) plan.temperatures.push_back(t);
  plan.fields = campaignFields();
  expectModelTable("a matrix in emu/g, fields in T", "matrix.csv", example::matrixTable(plan),
                   {"--matrix", "--moment-unit", "emu/g"}, 24);
}

}  // namespace
}  // namespace korvenal::testing

// korvenal-import from outside on the layouts beside the export: a
// semicolon export with decimal commas, plain tables, M(T) sweeps and
// matrices; the inputs it refuses, each with its exit status and message
// and nothing left in DIR.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export_layout.h"
#include "import/import_runs.h"
#include "sweep_layout.h"

namespace korvenal::testing {
namespace {

// Each line is followed by "\n", the last one too, so the text ends in a newline.
std::string lines(const std::vector<std::string>& texts) {
  std::string text;
  for (const std::string& line : texts) text += line + "\n";
  return text;
}

// The file comes first, then "--out out", then the case's options, so every run writes to the same
// out directory.
RunResult importOf(const std::string& name, const std::string& bytes, std::vector<std::string> options) {
  RunSetup setup;
  setup.files[name] = bytes;
  setup.arguments = {name, "--out", "out"};
  setup.arguments.insert(setup.arguments.end(), options.begin(), options.end());
  return runImportTool(setup);
}

// Two isotherms of five rows, 0 -> 2 T -> 0.
std::vector<std::string> twoIsotherms(const char* delimiter, bool decimalComma) {
  // Each isotherm stays within 0.02 K of 300 or 302 K while the field goes 0, 1, 2, 1, 0 T. Each
  // row is temperature, field, moment.
  const std::vector<std::vector<std::string>> rows = {
      {"300.01", "0", "0"},   {"299.99", "1", "1.5"}, {"300.02", "2", "2.5"}, {"300.00", "1", "1.6"},
      {"299.98", "0", "0.1"}, {"302.01", "0", "0"},   {"301.99", "1", "1.2"}, {"302.02", "2", "2.0"},
      {"302.00", "1", "1.3"}, {"301.98", "0", "0.1"}};
  std::vector<std::string> texts;
  for (const auto& row : rows) {
    std::string line;
    for (std::string cell : row) {
      // Only the first point in a cell becomes a comma, which is enough because no cell holds more
      // than one.
      if (decimalComma && cell.find('.') != std::string::npos) cell[cell.find('.')] = ',';
      // The delimiter goes between cells, never before the first.
      line += (line.empty() ? "" : delimiter) + cell;
    }
    texts.push_back(line);
  }
  return texts;
}

TEST(TableRuns, SemicolonExportWithDecimalCommas) {
  std::vector<std::string> texts = {"[Header]", "INFO;19,8;SAMPLE_MASS", "[Data]",
                                    "Temperature (K);Magnetic Field (T);Moment (emu)"};
  for (const std::string& row : twoIsotherms(";", true)) texts.push_back(row);
  const RunResult result = importOf("run.csv", lines(texts), {});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_NE(result.out.find("mass 0.0198 g (19.8 mg), from the SAMPLE_MASS record of run.csv, line 2\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("isotherm at 302 K, lines 10 to 14: 5 rows"), std::string::npos) << result.out;
}

// A log that opens with a long cool-down at zero field is no M(T) sweep:
// its two isotherms are read as ever.
TEST(TableRuns, ACoolDownFirstStaysAnExportOfIsotherms) {
  std::vector<std::string> texts = {"[Header]", "INFO,19.8,SAMPLE_MASS", "[Data]",
                                    "Temperature (K),Magnetic Field (T),Moment (emu)"};
  // Forty rows cool from 340 to 301 K at zero field. They are counted as settling rows, not a
  // sweep, and together with the ten isotherm rows make 50 measurements.
  for (int k = 0; k < 40; ++k) texts.push_back(std::to_string(340 - k) + ",0,0");
  for (const std::string& row : twoIsotherms(",", false)) texts.push_back(row);
  const RunResult result = importOf("run.csv", lines(texts), {});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("run.csv: 50 rows read, 50 measurements, 0 notes, 40 settling rows\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("wrote out: KORVENAL.inp and 2 data files, 300 to 302 K\n"), std::string::npos);
}

TEST(TableRuns, PlainTablePerGramAtRunsOfBlanks) {
  std::vector<std::string> texts = {"# T in K, H in T, M in emu/g", "T   H   M"};
  texts.erase(texts.begin());  // the column names stand on the first line
  for (const std::string& row : twoIsotherms("   ", false)) texts.push_back(row);
  // The header names no units, so both come by option. Moments in emu/g make the mass 1 g.
  const RunResult result = importOf("run.txt", lines(texts), {"--field-unit", "T", "--moment-unit", "emu/g"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("run.txt: 10 rows read, 10 measurements, 0 notes, 0 settling rows\n"
                            "  temperature from \"T\", field from \"H\", moment from \"M\", no error column\n"
                            "  a plain table, its columns split at runs of blanks\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(
      result.out.find("mass 1 g, from the moments per gram of run.txt (column \"M\"): korvenal's moments and "
                      "entropy are then per gram\n"),
      std::string::npos)
      << result.out;
  const std::string& control = result.files.at("out/KORVENAL.inp");
  // The control file's first line, up to its carriage return, holds that mass of 1.
  EXPECT_EQ(control.substr(0, control.find('\r')), "1");
}

// What is refused: the exit status, the message, and no DIR.
TEST(TableRuns, Refused) {
  struct Refusal {
    const char* what;
    std::string bytes;
    std::vector<std::string> options;
    int status;
    std::string err;
  };
  // Status 2 refusals are usage errors: they start with "korvenal-import:" and end with the usage
  // line. Status 1 refusals are faults in the file and start with "run.csv:1:".
  const std::string usage = "usage: korvenal-import [options] FILE... --out DIR\n";
  std::vector<std::string> semicolons = {"Temp;Field;M (emu)"};
  for (const std::string& row : twoIsotherms(";", false)) semicolons.push_back(row);
  std::vector<std::string> perSample = {"T (K),H (T),M (emu)"};
  for (const std::string& row : twoIsotherms(",", false)) perSample.push_back(row);
  const Refusal cases[] = {
      {"a name without its unit",
       lines(semicolons),
       {"--mass", "0.02"},
       2,
       "korvenal-import: run.csv:1: column \"Field\" names no unit: give it with --field-unit Oe|kOe|T|mT\n" +
           usage},
      {"neither an export nor a table",
       lines({"Temp|Field|Moment", "300|0|0"}),
       {},
       1,
       "run.csv:1: no [Data] line, so no export; nor a plain table: the column names, split at runs of "
       "blanks "
       "into 1 cell (\"Temp|Field|Moment\"), hold no temperature column (none is named \"Temperature\", "
       "\"Temp\" or \"T\", with or without a unit)\n"},
      {"no mass",
       lines(perSample),
       {},
       1,
       "run.csv:1: a plain table or matrix holds no sample mass: give it with --mass GRAMS (or give moments "
       "per "
       "gram: --moment-unit emu/g)\n"},
      {"--density alone on moments in emu",
       lines(perSample),
       {"--mass", "0.02", "--density", "7.9"},
       2,
       "korvenal-import: --demag N and --density RHO go together (--density alone converts a magnetisation "
       "in "
       "A/m)\n" +
           usage},
      {"a matrix without the magnetisation's unit",
       lines({"H (T),250,260", "1,2,3"}),
       {"--matrix"},
       2,
       "korvenal-import: run.csv:1: a matrix names no unit of its magnetisations: give it with --moment-unit "
       "emu|\"A m2\"|emu/g|\"A m2/kg\"|A/m\n" +
           usage},
  };
  // Every refusal writes nothing to standard output and creates no out folder.
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult result = importOf("run.csv", c.bytes, c.options);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.folders.count("out"), 0u);
  }
}

// Sweeps: the grid given must lie inside every curve; what the summary says.
TEST(TableRuns, SweepsSummaryAndAGridOutsideTheCurves) {
  // Three fields from 280 to 290 K, each measured both ways, give three warming and three cooling
  // curves.
  example::SweepPlan plan;
  plan.fields = {0.5, 1, 2};
  plan.from = 280;
  plan.to = 290;
  plan.step = 1;
  plan.ways = example::SweepWays::Both;
  example::SweepWriter writer(plan);
  const std::string bytes = writer.whole();
  // The grid starts at 279 K, below the curves' first point, so the run is refused with status 1
  // and the file name leads the message.
  const RunResult outside = importOf("mt.dat", bytes, {"--temperatures", "279:289:1"});
  EXPECT_EQ(outside.status, 1);
  EXPECT_TRUE(outside.err.starts_with("mt.dat:")) << outside.err;
  EXPECT_NE(outside.err.find(": --temperatures: 279.00 K lies outside the warming curve at "),
            std::string::npos)
      << outside.err;

  // Every 0.1 K: more isotherms than one control file holds.
  example::SweepPlan finer = plan;
  // Steps of 0.1 K up to 300 K give (299.92 - 280.02) / 0.1 + 1 = 200 isotherms, over the 100 one
  // control file holds.
  finer.step = 0.1;
  finer.to = 300;
  example::SweepWriter fine(finer);
  const RunResult many = importOf("mt.dat", fine.whole(), {});
  EXPECT_EQ(many.status, 1);
  EXPECT_NE(
      many.err.find(": the M(T) curves make 200 isotherms, 280.02 to 299.92 K: korvenal reads at most 100 "
                    "from one control file; give --split, or fewer with --temperatures FROM:TO:STEP\n"),
      std::string::npos)
      << many.err;

  // A grid of 281 to 289 K every 2 K gives 5 isotherms at 3 fields: 15 values, all interpolated.
  // With as many cooling curves as warming ones, the warming curves are taken.
  const RunResult taken = importOf("mt.dat", bytes, {"--temperatures", "281:289:2"});
  ASSERT_EQ(taken.status, 0) << taken.err;
  EXPECT_NE(
      taken.out.find("  M(T) sweeps: 3 warming curves taken at 3 fields, 0.500 to 2.000 T; 3 cooling curves "
                     "left out (--sweep cooling takes them)\n"
                     "  isotherms: 5 from 281.00 to 289.00 K, the grid of --temperatures; 15 values "
                     "interpolated linearly in temperature\n"
                     "  the integrals start at 0.500 T, the lowest field measured, not at zero field\n"),
      std::string::npos)
      << taken.out;
  EXPECT_NE(taken.out.find("wrote out: KORVENAL.inp and 5 data files, 281 to 289 K\n"), std::string::npos);
}

}  // namespace
}  // namespace korvenal::testing

// Tables joined from the parts of a split series, through the real programs:
// korvenal on the whole series and on two parts that share their boundary
// isotherm, then korvenal-report on the whole and on the two parts joined
// (--out). The join holds the same rows and, since the shared isotherm is one
// measurement drawn once, the same uncertainties, byte for byte.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../../tools/isotherm_files.h"
#include "../../tools/mean_field_model.h"
#include "support/run_harness.h"

namespace korvenal::report {
namespace {

namespace ex = korvenal::example;
using Files = std::map<std::string, std::string>;

double meanField(double temperature, double field) { return ex::magnetisation(temperature, field); }

// The series from `first` (index into 280 K, 281 K, ...) with `count`
// isotherms; the files of one isotherm are the same in every part.
ex::IsothermSeries part(int first, int count) {
  return {"mean-field ferromagnet J=7/2 g=2 Tc=293 K",
          "split model ferromagnet",
          count,
          280.0 + first,
          1.0,
          ex::NoiseSeed + static_cast<std::uint64_t>(first),
          meanField};
}

// Runs korvenal on `series` in `folder/` of `files`, and adds the table.
void addRun(Files& files, const std::string& folder, const ex::IsothermSeries& series) {
  testing::RunSetup setup;
  setup.files["KORVENAL.inp"] = ex::controlFileText(series);
  for (int i = 0; i < series.count; ++i) {
    setup.files[ex::isothermFileName(series, i)] = ex::dataFileText(series, i);
  }
  const testing::RunResult run = testing::runTool(setup);
  ASSERT_EQ(0, run.status) << run.err;
  setup.files["KORVENAL.dat"] = run.files.at("KORVENAL.dat");
  for (const auto& [name, bytes] : setup.files) files[folder + "/" + name] = bytes;
}

TEST(JoinRun, PartsJoinedAreTheWhole) {
  Files files;
  addRun(files, "whole", part(0, 21));
  addRun(files, "part1", part(0, 11));
  addRun(files, "part2", part(10, 11));
  testing::RunSetup setup;
  setup.program = KORVENAL_REPORT_EXE;
  setup.files = files;
  setup.folders = {"whole", "part1", "part2", "joined"};
  setup.arguments = {"whole/KORVENAL.dat"};
  const testing::RunResult whole = testing::runTool(setup);
  ASSERT_EQ(0, whole.status) << whole.err;
  setup.arguments = {"part1/KORVENAL.dat", "part2/KORVENAL.dat", "--out", "joined"};
  const testing::RunResult joined = testing::runTool(setup);
  ASSERT_EQ(0, joined.status) << joined.err;
  for (const char* name : {"KORVENAL.csv", "KORVENAL-figures.csv", "KORVENAL-n.csv",
                           "KORVENAL-uncertainty.csv", "KORVENAL-order.csv"}) {
    ASSERT_EQ(1u, joined.files.count(std::string("joined/") + name)) << name;
    EXPECT_EQ(whole.files.at(std::string("whole/") + name), joined.files.at(std::string("joined/") + name))
        << name;
  }
  EXPECT_NE(std::string::npos, joined.out.find("u table: joined/KORVENAL-uncertainty.csv\n")) << joined.out;

  // The parts in the other order: the same rows and analytic u (the copies
  // draw the isotherms in another order).
  setup.arguments = {"part2/KORVENAL.dat", "part1/KORVENAL.dat", "--out", "joined"};
  const testing::RunResult reversed = testing::runTool(setup);
  ASSERT_EQ(0, reversed.status) << reversed.err;
  EXPECT_EQ(0u, reversed.out.find("Figures of part2/KORVENAL.dat + part1/KORVENAL.dat (")) << reversed.out;
  for (const char* name : {"KORVENAL.csv", "KORVENAL-uncertainty.csv"}) {
    EXPECT_EQ(whole.files.at(std::string("whole/") + name), reversed.files.at(std::string("joined/") + name))
        << name;
  }

  // Parts of other fields are not joined.
  setup.files["part2/KORVENAL.dat"].replace(setup.files["part2/KORVENAL.dat"].find("5.00"), 4, "6.00");
  const testing::RunResult refused = testing::runTool(setup);
  EXPECT_EQ(1, refused.status);
  EXPECT_EQ(
      "korvenal-report: part1/KORVENAL.dat: its fields are not those of part2/KORVENAL.dat; tables are "
      "joined "
      "only with the same fields\n",
      refused.err);
}

}  // namespace
}  // namespace korvenal::report

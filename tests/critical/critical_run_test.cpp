// korvenal-critical run from outside in a fresh directory: exit status,
// standard output and error, and the files left behind, on run folders
// written by the generators of tools/ (the Arrott-Noakes sets of each
// universality class, the example, the first-order Landau set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/critical_series.h"
#include "../../tools/example_layout.h"
#include "../../tools/first_order_example.h"
#include "support/run_harness.h"

namespace korvenal::testing {
namespace {

namespace ex = korvenal::example;
using Files = std::map<std::string, std::string>;

const std::vector<std::string> OutputNames = {"KORVENAL-arrott.svg",   "KORVENAL-critical-isotherm.svg",
                                              "KORVENAL-critical.csv", "KORVENAL-kouvel-fisher.svg",
                                              "KORVENAL-map.svg",      "KORVENAL-scaling.svg"};

Files seriesFiles(const ex::IsothermSeries& series) {
  Files files;
  files["KORVENAL.inp"] = ex::controlFileText(series);
  for (int i = 0; i < series.count; ++i) files[ex::isothermFileName(series, i)] = ex::dataFileText(series, i);
  return files;
}

RunResult runCritical(Files files, std::vector<std::string> arguments = {}, std::string directory = "") {
  RunSetup setup;
  setup.program = KORVENAL_CRITICAL_EXE;
  setup.files = std::move(files);
  setup.arguments = std::move(arguments);
  setup.directory = std::move(directory);
  return runTool(setup);
}

// korvenal run first in `directory` on `files`, so that KORVENAL.dat stands beside the run.
void runKorvenal(const std::string& directory, const Files& files) {
  RunSetup setup;
  setup.directory = directory;
  setup.files = files;
  const RunResult run = runTool(setup);
  ASSERT_EQ(0, run.status) << run.err;
}

// The equation-of-state row of KORVENAL-critical.csv as numbers: beta,
// u_beta, gamma, u_gamma, T_C, u_T_C.
std::vector<double> stateRow(const std::string& csv) {
  const std::string prefix = "\r\nequation of state,";
  const std::size_t start = csv.find(prefix);
  EXPECT_NE(std::string::npos, start) << csv;
  std::istringstream cells(
      csv.substr(start + prefix.size(), csv.find('\r', start + 2) - start - prefix.size()));
  std::vector<double> values;
  for (std::string cell; std::getline(cells, cell, ',') && values.size() < 6;) {
    values.push_back(std::strtod(cell.c_str(), nullptr));
  }
  return values;
}

bool startsWith(const std::string& text, const std::string& head) {
  return text.compare(0, head.size(), head) == 0;
}

// Each class without noise, 41 isotherms every 0.75 K around T_C: the
// six files and the exponents within 1 % (T_C within 0.1 K); the console's
// lines in order, and no KORVENAL.dat, so the order is not checked.
TEST(CriticalRun, EachUniversalityClassComesBack) {
  struct Case {
    double beta, gamma, curie;
    const char* name;
  };
  for (const Case& c :
       {Case{0.5, 1.0, 300.0, "mean field"}, Case{0.365, 1.386, 296.3, "3D Heisenberg"},
        Case{0.326, 1.237, 301.2, "3D Ising"}, Case{0.25, 1.0, 300.0, "tricritical mean field"}}) {
    SCOPED_TRACE(c.name);
    const ex::IsothermSeries series =
        ex::criticalSeries({c.beta, c.gamma, c.curie}, c.curie - 15.0, 0.75, 41, 0.0, 11);
    const Files input = seriesFiles(series);
    const RunResult run = runCritical(input);
    ASSERT_EQ(0, run.status) << run.err;
    EXPECT_EQ("", run.err);
    std::vector<std::string> written;
    for (const auto& [name, bytes] : run.files) {
      if (!input.count(name)) written.push_back(name);
    }
    EXPECT_EQ(OutputNames, written);
    const std::vector<double> row = stateRow(run.files.at("KORVENAL-critical.csv"));
    ASSERT_EQ(6u, row.size());
    EXPECT_NEAR(row[0], c.beta, 0.01 * c.beta);
    EXPECT_NEAR(row[2], c.gamma, 0.01 * c.gamma);
    EXPECT_NEAR(row[4], c.curie, 0.1);
    EXPECT_TRUE(
        startsWith(run.out,
                   "order of the transition: not checked (no KORVENAL.dat; run korvenal first to have it "
                   "checked)\nequation of state: beta "))
        << run.out;
    for (const char* line : {"\nmodified Arrott: beta ", "\nKouvel-Fisher: beta ",
                             "\ncritical isotherm: delta ", "\nWidom: delta ", "\nMCE link: n(T_C) "}) {
      EXPECT_NE(std::string::npos, run.out.find(line)) << line;
    }
    EXPECT_NE(std::string::npos, run.out.find(std::string("\nuniversality class: nearest ") + c.name + " ("));
    EXPECT_TRUE(run.out.ends_with(
        "\nwrote KORVENAL-critical.csv, KORVENAL-arrott.svg, KORVENAL-map.svg, KORVENAL-kouvel-fisher.svg, "
        "KORVENAL-critical-isotherm.svg, KORVENAL-scaling.svg\n"));
  }
}

// The example (a Brillouin mean-field magnet, T_C 293 K, isotherms every
// 2 K): its effective exponents in a 5 % window lie near mean field, and
// the table korvenal writes beside it is second order and gives n(T_peak).
TEST(CriticalRun, ExampleIsCloseToMeanField) {
  const ScratchDirectory scratch;
  Files input;
  for (int i = 0; i < ex::IsothermCount; ++i) {
    input[ex::dataFileName(i)] =
        *readFile(std::string(KORVENAL_SOURCE_DIR) + "/examples/" + ex::dataFileName(i));
  }
  input["KORVENAL.inp"] = *readFile(std::string(KORVENAL_SOURCE_DIR) + "/examples/KORVENAL.inp");
  runKorvenal(scratch.path(), input);
  const RunResult run = runCritical({}, {}, scratch.path());
  ASSERT_EQ(0, run.status) << run.err;
  const std::vector<double> row = stateRow(run.files.at("KORVENAL-critical.csv"));
  ASSERT_EQ(6u, row.size());
  EXPECT_NEAR(row[0], 0.5, 0.05);
  EXPECT_NEAR(row[2], 1.0, 0.05);
  EXPECT_NEAR(row[4], 293.0, 1.0);
  EXPECT_TRUE(startsWith(
      run.out, "order of the transition: second order (KORVENAL.dat with u(n) from the isotherms: "))
      << run.out;
  EXPECT_NE(std::string::npos, run.out.find(" in KORVENAL.dat\nuniversality class: nearest mean field ("));
}

// The first-order Landau set: korvenal's table shows n overshooting 2 by
// more than three times its uncertainty on two neighbouring rows, so the
// exponents do not apply; said with the rows that decided it, nothing
// written, status 0.
TEST(CriticalRun, FirstOrderSetHasNoExponents) {
  const ScratchDirectory scratch;
  runKorvenal(scratch.path(), seriesFiles(ex::FirstOrder));
  const RunResult run = runCritical({}, {}, scratch.path());
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("", run.err);
  EXPECT_TRUE(startsWith(
      run.out,
      "order of the transition: first order (KORVENAL.dat with u(n) from the isotherms: n - 2 > 3u(n) at "))
      << run.out;
  EXPECT_TRUE(
      run.out.ends_with(" K)\ncritical exponents: not given; they describe a continuous "
                        "(second-order) transition, and "
                        "this one is first order\n"))
      << run.out;
  for (const std::string& name : OutputNames) EXPECT_EQ(0u, run.files.count(name)) << name;
}

const ex::IsothermSeries Small = ex::criticalSeries({0.5, 1.0, 300.0}, 290.0, 2.0, 11, 0.0, 3);

// The shell: help, version, unknown options and bad values, nothing read or
// written.
TEST(CriticalRun, CommandLine) {
  const Files input = seriesFiles(Small);
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string err;
  };
  const std::string usage = "usage: korvenal-critical [--window F] [--min-field T] [FOLDER]\n";
  // The folder and the file's name joined as the system joins them.
  const std::string separator = testingWindowsTool() ? "\\" : "/";
  const Case cases[] = {
      {{"-x"}, 2, "korvenal-critical: unknown option -x\n" + usage},
      {{"--window", "2"},
       2,
       "korvenal-critical: --window needs a share of T_C above 0 and at most 0.5, not 2\n" + usage},
      {{"--min-field"}, 2, "korvenal-critical: --min-field needs a value\n" + usage},
      {{"a", "b"}, 2, "korvenal-critical: more than one folder given\n" + usage},
      {{"--", "-x"}, 1, "korvenal-critical: -x" + separator + "KORVENAL.inp: no such file\n"},
  };
  for (const Case& c : cases) {
    const RunResult run = runCritical(input, c.arguments);
    EXPECT_EQ(c.status, run.status);
    EXPECT_EQ(c.err, run.err);
    EXPECT_EQ("", run.out);
    EXPECT_EQ(input, run.files);
  }
  const RunResult version = runCritical({}, {"--version"});
  EXPECT_EQ(0, version.status);
  EXPECT_EQ("korvenal-critical " KORVENAL_VERSION "\n", version.out);
  const RunResult help = runCritical({}, {"--help"});
  EXPECT_EQ(0, help.status);
  EXPECT_TRUE(startsWith(help.out, usage + "\n"));
  EXPECT_NE(std::string::npos, help.out.find("\n  --min-field T  the lowest field used, in tesla\n"));
}

// Bad input: one line naming the file (and the line), status 1, nothing
// written; a folder standing on an output's name stops the run before any
// file is written.
TEST(CriticalRun, BadInputWritesNothing) {
  Files input = seriesFiles(Small);
  struct Case {
    std::string name;
    std::map<std::string, std::string> changes;
    std::vector<std::string> folders;
    std::string err;
  };
  const Case cases[] = {
      {"no control file", {{"KORVENAL.inp", ""}}, {}, ""},
      {"not a table", {{"KORVENAL.dat", "hello\n"}}, {}, "korvenal-critical: KORVENAL.dat:1: "},
      {"folder on an output",
       {},
       {"KORVENAL-map.svg"},
       "korvenal-critical: KORVENAL-map.svg: cannot be written (a folder has that name)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Files files = input;
    for (const auto& [name, bytes] : c.changes) {
      if (bytes.empty()) {
        files.erase(name);
      } else {
        files[name] = bytes;
      }
    }
    RunSetup setup;
    setup.program = KORVENAL_CRITICAL_EXE;
    setup.files = files;
    setup.folders = c.folders;
    const RunResult run = runTool(setup);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("", run.out);
    EXPECT_TRUE(
        startsWith(run.err, c.err.empty() ? "korvenal-critical: KORVENAL.inp: no such file\n" : c.err))
        << run.err;
    EXPECT_EQ(files, run.files);
  }
  // Three isotherms within 5 % of T_C: too few for the fit.
  const Files few = seriesFiles(ex::criticalSeries({0.5, 1.0, 300.0}, 270.0, 10.0, 7, 0.0, 3));
  const RunResult run = runCritical(few);
  EXPECT_EQ(1, run.status);
  EXPECT_EQ(
      "korvenal-critical: KORVENAL.inp: fewer than 4 isotherms with 3 points at or above 1 T lie within 5 % "
      "of T_C = "
      "300 K\n",
      run.err);
  EXPECT_EQ(few, run.files);
}

// Standard output that takes nothing (/dev/full): said on standard error.
TEST(CriticalRun, UnwritableStandardOutputIsSaid) {
  RunSetup setup;
  setup.program = KORVENAL_CRITICAL_EXE;
  setup.files = seriesFiles(Small);
  setup.output = OutputTo::FullDevice;
  const RunResult run = runTool(setup);
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("korvenal-critical: the summary cannot be written to standard output\n", run.err);
}

}  // namespace
}  // namespace korvenal::testing

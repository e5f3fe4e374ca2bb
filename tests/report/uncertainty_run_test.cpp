// korvenal-report beside the example's isotherms: the notes, the options and
// the files the isotherms add; and what it says when the isotherms beside a
// table cannot be used.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "../../tools/table_reference.h"
#include "report/normal_draws.h"
#include "report/report_run.h"
#include "report/tool_run.h"
#include "support/run_harness.h"

namespace korvenal::report {
namespace {

namespace fs = std::filesystem;
using ExampleFiles = std::map<std::string, std::string>;

// The example folder: its control file, data files and the table korvenal
// writes from them.
ExampleFiles exampleFolder() {
  ExampleFiles files;
  const fs::path examples = fs::path(KORVENAL_SOURCE_DIR) / "examples";
  for (const auto& entry : fs::directory_iterator(examples)) {
    if (entry.is_regular_file()) {
      files[entry.path().filename().string()] = example::readWholeFile(entry.path().string());
    }
  }
  files["KORVENAL.dat"] = example::readWholeFile((examples / "expected" / "KORVENAL.dat").string());
  return files;
}

testing::RunResult reportOn(const ExampleFiles& files, std::vector<std::string> arguments) {
  testing::RunSetup setup;
  setup.program = KORVENAL_REPORT_EXE;
  setup.files = files;
  setup.arguments = std::move(arguments);
  return testing::runTool(setup);
}

std::string lineWith(const std::string& text, const std::string& start) {
  const std::size_t at = text.find(start);
  return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
}

// The mass error as a scale (23.8 mg, 0.119 mg: 0.50 %), the copies and seed
// named; the stated moment and temperature errors of 0 leave every u 0 (the
// first row's u cells), the peak shown with its u.
TEST(UncertaintyRun, ExampleNotesOptionsAndFiles) {
  const ExampleFiles files = exampleFolder();
  const testing::RunResult run = reportOn(files, {"--mass-error", "0.000119", "--copies=50", "--seed", "9"});
  ASSERT_EQ(0, run.status) << run.err;
  EXPECT_EQ(
      "  u from the isotherms: the table's analytically, the figures' and n's from 50 copies of the run "
      "(seed 9)",
      lineWith(run.out, "  u from"));
  EXPECT_EQ(
      "  all values \xc2\xb1"
      "0.50 % from the mass",
      lineWith(run.out, "  all values"));
  EXPECT_EQ("   5.00  10.008 \xc2\xb1 0.0", lineWith(run.out, "   5.00").substr(0, 22));
  EXPECT_EQ("u table: KORVENAL-uncertainty.csv", lineWith(run.out, "u table:"));
  // The plots: the peak's u in the legend, a path of error bars per curve.
  const std::string& plot = run.files.at("KORVENAL.svg");
  EXPECT_NE(std::string::npos, plot.find(">5.00 T: 10.008 \xc2\xb1 0.0")) << plot.substr(0, 300);
  for (const char* picture : {"KORVENAL.svg", "KORVENAL-n.svg"}) {
    const std::string& svg = run.files.at(picture);
    const std::string bar = "<path fill=\"none\" stroke-width=\"1\" d=\"M";
    std::size_t bars = 0;
    for (std::size_t at = svg.find(bar); at != std::string::npos; at = svg.find(bar, at + 1)) ++bars;
    EXPECT_EQ(6u, bars) << picture;
  }
  ASSERT_EQ(1u, run.files.count("KORVENAL-uncertainty.csv"));

  // With the moments exact, only the temperatures move a cell:
  // u(s) = s sqrt(u^2(T_j) + u^2(T_j+1)) / dT, in proportion to s along the
  // row (231 K: 0.526 at 0.5 T, 4.757 at 5 T).
  const testing::RunResult exact =
      reportOn(files, {"--moment-error", "0", "--temperature-error=0", "--copies", "2"});
  ASSERT_EQ(0, exact.status) << exact.err;
  const std::string row = lineWith(exact.files.at("KORVENAL-uncertainty.csv"), "231,");
  const double low = std::stod(row.substr(4));
  const double high = std::stod(row.substr(row.rfind(',') + 1));
  EXPECT_NEAR(4.757 / 0.526, high / low, 0.002 * 4.757 / 0.526) << row;
}

// Isotherms that cannot be read, or that are not the table's, leave the
// report to the table alone, with a note that says why.
TEST(UncertaintyRun, IsothermsThatCannotBeUsed) {
  ExampleFiles broken = exampleFolder();
  broken.erase("isotherm_250K.csv");
  const testing::RunResult unread = reportOn(broken, {});
  ASSERT_EQ(0, unread.status) << unread.err;
  EXPECT_EQ(
      "  the isotherms cannot be read (isotherm_250K.csv: no such file): no uncertainties; first order "
      "needs n > 2.2 on two neighbouring rows",
      lineWith(unread.out, "  the isotherms"));
  EXPECT_EQ(0u, unread.files.count("KORVENAL-uncertainty.csv"));

  ExampleFiles other = exampleFolder();
  std::string& table = other["KORVENAL.dat"];
  table.replace(table.find("\n 231.000"), 9, "\n 231.500");
  const testing::RunResult mismatched = reportOn(other, {});
  ASSERT_EQ(0, mismatched.status) << mismatched.err;
  EXPECT_EQ(
      "  the isotherms do not match the table (line 2 (231.5 K) is no pair of isotherms of KORVENAL.inp): "
      "no uncertainties; first order needs n > 2.2 on two neighbouring rows",
      lineWith(mismatched.out, "  the isotherms"));
}

// The verdict a companion asks for, on the example's folder: against u(n),
// second order, the row that decided it named; a table that is not there
// is a failure.
TEST(UncertaintyRun, OrderOfARunForACompanion) {
  const testing::ScratchDirectory directory;
  for (const auto& [name, bytes] : exampleFolder()) {
    std::ofstream(directory.path() + "/" + name, std::ios::binary) << bytes;
  }
  const RunOrder run = decideRunOrder(fs::path(directory.path()) / "KORVENAL.dat");
  ASSERT_EQ("", run.failure);
  EXPECT_EQ(Verdict::SecondOrder, run.order.verdict);
  EXPECT_TRUE(run.order.measured);
  EXPECT_EQ("n 1.33 at 321 K above T_peak, no row with n - 2 > 3u(n)", run.order.reason);
  EXPECT_EQ(std::vector<double>{321.0}, run.order.decidingTemperatures);
  ASSERT_EQ(1u, run.notes.size());

  const RunOrder missing = decideRunOrder(fs::path(directory.path()) / "none.dat");
  EXPECT_EQ(directory.path() + "/none.dat: no such file", missing.failure);
  EXPECT_EQ(Verdict::Undecided, missing.order.verdict);
}

// The analytic u of every cell against an independent reference
// (uncertainty_reference.py: the definitions worked out again in Python from
// the files themselves), on the example and on the example's model with 1 %
// moment noise. korvenal holds the readings in single precision, the
// reference in double: a temperature's rounding (1.5e-5 K at 250 K) against
// the readings' spread (0.03 K) leaves them apart by up to about 1e-4.
TEST(UncertaintyRun, AgreesWithAnIndependentReference) {
  const std::string python = testing::findProgram({"/usr/bin/python3", "/usr/local/bin/python3"});
  KORVENAL_REQUIRE_TOOL(!python.empty(), "python3");
  ExampleFiles noisy = exampleFolder();
  NormalDraws draws(41);
  for (auto& [name, bytes] : noisy) {
    if (name.rfind("isotherm_", 0) != 0) continue;
    // The moment is the seventh cell of every data row (a row starts with ',').
    std::string text;
    std::size_t start = 0;
    while (start < bytes.size()) {
      std::size_t end = bytes.find("\r\n", start);
      end = end == std::string::npos ? bytes.size() : end + 2;
      std::string line = bytes.substr(start, end - start);
      if (line[0] == ',' && line.find(",up") != std::string::npos) {
        std::size_t cell = 0;
        for (int k = 0; k < 6; ++k) cell = line.find(',', cell) + 1;
        const std::size_t cellEnd = line.find(',', cell);
        const double moment = std::stod(line.substr(cell, cellEnd - cell)) * (1.0 + 0.01 * draws.next());
        char written[32];
        std::snprintf(written, sizeof written, "%.8e", moment);
        line.replace(cell, cellEnd - cell, written);
      }
      text += line;
      start = end;
    }
    bytes = text;
  }
  for (const ExampleFiles& files : {exampleFolder(), noisy}) {
    const testing::ScratchDirectory directory;
    testing::RunSetup setup;
    setup.program = KORVENAL_EXE;
    setup.directory = directory.path();
    setup.files = files;
    setup.files.erase("KORVENAL.dat");
    ASSERT_EQ(0, testing::runTool(setup).status);
    setup.program = KORVENAL_REPORT_EXE;
    setup.files.clear();
    ASSERT_EQ(0, testing::runTool(setup).status);
    const std::string reference = std::string(KORVENAL_SOURCE_DIR) + "/tests/report/uncertainty_reference.py";
    const std::string command = python + " " + testing::quotedPath(reference) + " " +
                                testing::quotedPath(directory.path()) + " > " +
                                testing::quotedPath(directory.path() + "/reference.txt");
    ASSERT_EQ(0, testing::shellStatus(command));
    const std::string said = example::readWholeFile(directory.path() + "/reference.txt");
    const std::size_t at = said.find("difference ");
    ASSERT_NE(std::string::npos, at) << said;
    EXPECT_EQ(0u, said.find("300 cells")) << said;
    EXPECT_LT(std::stod(said.substr(at + 11)), 1e-4) << said;
  }
}

}  // namespace
}  // namespace korvenal::report

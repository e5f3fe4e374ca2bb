// korvenal-check from outside: the built checker in a fresh directory. Each
// finding has a small data set that must give it at its file and line, with
// exit status 1; each rule that keeps ordinary data clean has a data set that
// must give no finding. The checker must leave every file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/run_harness.h"
#include "support/run_text.h"

namespace korvenal::testing {
namespace {

using Files = std::map<std::string, std::string>;

RunResult runCheck(RunSetup setup) {
  setup.program = KORVENAL_CHECK_EXE;
  RunResult result = runTool(setup);
  EXPECT_EQ(result.files, setup.files) << "the check changed the directory";
  EXPECT_EQ(result.err, "");
  return result;
}

// Four rows at `temperature`: fields 0 to 3 T, moments rising.
std::string risingFile(const std::string& temperature, const std::string& massText = "") {
  return dataFile({row(temperature, "0", "0"), row(temperature, "10000", "10"),
                   row(temperature, "20000", "20"), row(temperature, "30000", "30")},
                  massText);
}

// Rows at 300.01 with the given raw fields (oersted); moments follow the field.
std::string fieldsFile(const std::vector<int>& fields) {
  std::vector<std::string> rows;
  for (const int field : fields)
    rows.push_back(row("300.01", std::to_string(field), std::to_string(field / 1000)));
  return dataFile(rows);
}

const std::string Control = "0.01\r\n2 1\r\n1 2\r\n300\r\na.dat\r\n302\r\nb.dat\r\n";

RunSetup cleanRun() {
  RunSetup setup;
  setup.files = {{"KORVENAL.inp", Control}, {"a.dat", risingFile("300.01")}, {"b.dat", risingFile("302.01")}};
  return setup;
}

RunSetup withControl(const std::string& control) {
  RunSetup setup = cleanRun();
  setup.files["KORVENAL.inp"] = control;
  return setup;
}

RunSetup withFile(const std::string& name, const std::string& bytes, const std::string& control = Control) {
  RunSetup setup = withControl(control);
  setup.files[name] = bytes;
  return setup;
}

RunSetup oneEntry(const std::string& data, const std::string& settings = "0.01\r\n2 1\r\n0.5 0.9\r\n") {
  RunSetup setup;
  setup.files = {{"KORVENAL.inp", settings + "300\r\na.dat\r\n"}, {"a.dat", data}};
  return setup;
}

// 101 entries, all reading one whole-campaign file with three rows per temperature.
RunSetup hundredAndOneEntries() {
  std::string control = "0.01\r\n2 1\r\n1 2\r\n";
  std::vector<std::string> rows;
  for (int t = 200; t <= 300; ++t) {
    control += std::to_string(t) + "\r\nall.dat\r\n";
    for (const char* field : {"0", "10000", "20000"}) rows.push_back(row(std::to_string(t), field, field));
  }
  RunSetup setup;
  setup.files = {{"KORVENAL.inp", control}, {"all.dat", dataFile(rows)}};
  return setup;
}

std::vector<int> steps(int from, int to, int step) {
  std::vector<int> fields;
  for (int f = from; step > 0 ? f <= to : f >= to; f += step) fields.push_back(f);
  return fields;
}

struct FindingCase {
  const char* what;
  RunSetup setup;
  std::string at;  // "file:line" or "file" when no line is known
};

// One data set per finding. Without a mass line a data file's column header
// is its line 4 and its rows start at line 5; with one, the mass line is 4.
std::vector<FindingCase> findingCases() {
  const std::string titles =
      "Comment,Time Stamp (sec),Temperature (K),Magnetic Field (Oe),Moment (emu),Extra,"
      "Moment Std. Err. (emu)";
  RunSetup folder = cleanRun();
  folder.files.erase("a.dat");
  folder.folders = {"a.dat"};
  RunSetup missing = cleanRun();
  missing.files.erase("a.dat");
  return {
      {"control file missing", RunSetup{}, "KORVENAL.inp"},
      {"control read fails", withControl("0.01\r\n4x 1\r\n1 2\r\n"), "KORVENAL.inp:2"},
      {"control ends after a temperature", withControl("0.01\r\n2 1\r\n1 2\r\n300\r\n"), "KORVENAL.inp:4"},
      {"line 2 holds one number", withControl("0.01\r\n2\r\n1 2\r\n300\r\na.dat\r\n"), "KORVENAL.inp:2"},
      {"fields run into a temperature", withControl("0.01\r\n3 1\r\n1 2\r\n300\r\na.dat\r\n"),
       "KORVENAL.inp:3"},
      {"more than 20 fields", withControl("0.01\r\n21 1\r\n1 2\r\n"), "KORVENAL.inp:2"},
      {"mass line holds two values", withControl("0.01 5\r\n2 1\r\n1 2\r\n300\r\na.dat\r\n302\r\nb.dat\r\n"),
       "KORVENAL.inp:1"},
      {"field line holds more values",
       withControl("0.01\r\n2 1\r\n1 2 3\r\n300\r\na.dat\r\n302\r\nb.dat\r\n"), "KORVENAL.inp:3"},
      {"temperature line holds two values",
       withControl("0.01\r\n2 1\r\n1 2\r\n300 5\r\na.dat\r\n302\r\nb.dat\r\n"), "KORVENAL.inp:4"},
      {"decimal comma in a temperature",
       withControl("0.01\r\n2 1\r\n1 2\r\n300,01\r\na.dat\r\n302\r\nb.dat\r\n"), "KORVENAL.inp:4"},
      {"decimal comma beside blanks", withControl("0.01\r\n2 1\r\n0,5 2\r\n300\r\na.dat\r\n302\r\nb.dat\r\n"),
       "KORVENAL.inp:3"},
      {"table field of 0", withControl("0.01\r\n2 1\r\n0 2\r\n300\r\na.dat\r\n302\r\nb.dat\r\n"),
       "KORVENAL.inp:3"},
      {"sweep sign 0", withControl("0.01\r\n2 0\r\n1 2\r\n300\r\na.dat\r\n302\r\nb.dat\r\n"),
       "KORVENAL.inp:2"},
      {"control mass below 0.1 mg", withControl("0.00005\r\n2 1\r\n1 2\r\n300\r\na.dat\r\n302\r\nb.dat\r\n"),
       "KORVENAL.inp:1"},
      {"mass 0 and no mass line", withControl("0\r\n2 1\r\n1 2\r\n300\r\na.dat\r\n302\r\nb.dat\r\n"),
       "a.dat:8"},
      {"mass below 0.1 mg in the file",
       withFile("a.dat", risingFile("300.01", "0.05"), "0\r\n2 1\r\n1 2\r\n300\r\na.dat\r\n302\r\nb.dat\r\n"),
       "a.dat:4"},
      {"mass without a decimal point",
       withFile("a.dat", risingFile("300.01", "238000000"),
                "0\r\n2 1\r\n1 2\r\n300\r\na.dat\r\n302\r\nb.dat\r\n"),
       "a.dat:4"},
      {"equal neighbouring temperatures",
       withFile("b.dat", risingFile("300.01"), "0.01\r\n2 1\r\n1 2\r\n300\r\na.dat\r\n300\r\nb.dat\r\n"),
       "KORVENAL.inp:6"},
      {"more than 100 entries", hundredAndOneEntries(), "KORVENAL.inp:204"},
      {"name longer than 50 characters",
       withControl("0.01\r\n2 1\r\n1 2\r\n300\r\na.dat" + blanks(45) + "xyz\r\n302\r\nb.dat\r\n"),
       "KORVENAL.inp:5"},
      {"blank name, no argument left", withControl("0.01\r\n2 1\r\n1 2\r\n300\r\n\r\n302\r\nb.dat\r\n"),
       "KORVENAL.inp:5"},
      {"missing data file", missing, "KORVENAL.inp:5"},
      {"data file is a folder", folder, "KORVENAL.inp:5"},
      {"data file is the control file", withControl("0.01\r\n2 1\r\n1 2\r\n300\r\nKORVENAL.inp\r\n"),
       "KORVENAL.inp:5"},
      {"reserved device name", withControl("0.01\r\n2 1\r\n1 2\r\n300\r\nnul.dat\r\n302\r\nb.dat\r\n"),
       "KORVENAL.inp:5"},
      {"moment not in column 7",
       withFile("a.dat", crlfLines({"[Header]", "TITLE,x", "[Data]", titles, ",1,300.01,0,0,5,0.1",
                                    ",1,300.01,10000,10,5,0.1", ",1,300.01,20000,20,5,0.1",
                                    ",1,300.01,30000,30,5,0.1"})),
       "a.dat:4"},
      {"faulty row",
       withFile("a.dat",
                dataFile({row("300.01", "0", "0"), ",12.5,abc,10000,1.5,2.5,10", row("300.01", "10000", "10"),
                          row("300.01", "20000", "20"), row("300.01", "30000", "30")})),
       "a.dat:6"},
      {"row over two lines",
       withFile("a.dat", dataFile({row("300.01", "0", "0"), ",12.5,300.01,10000,1.5", "2.5,10,7,8,9",
                                   row("300.01", "20000", "20"), row("300.01", "30000", "30")})),
       "a.dat:6"},
      {"fewer than 2 rows in the window", withFile("a.dat", risingFile("301")), "a.dat"},
      {"many near rows outside the window",
       withFile("a.dat",
                dataFile({row("300.01", "0", "0"), row("300.01", "10000", "10"), row("300.30", "15000", "15"),
                          row("300.01", "20000", "20"), row("300.01", "30000", "30")})),
       "a.dat"},
      {"100-row limit cuts the branch", oneEntry(fieldsFile(steps(0, 14900, 100))), "a.dat:104"},
      {"falling branch of a file starting at zero",
       oneEntry(fieldsFile({0, 10000, 20000, 10000, 0}), "0.01\r\n1 -1\r\n0.5\r\n"), "a.dat:5"},
      {"second rising sweep of a loop", oneEntry(fieldsFile({0, 10000, 20000, 10000, 0, 10000, 20000})),
       "a.dat:10"},
      {"fewer than two points", oneEntry(fieldsFile({0, 10000, 20000}), "0.01\r\n1 -1\r\n0.5\r\n"), "a.dat"},
      {"isotherm starts above 0.01 T", oneEntry(fieldsFile({10000, 20000, 30000}), "0.01\r\n1 1\r\n2\r\n"),
       "a.dat:5"},
      {"table field above the highest field",
       withControl("0.01\r\n2 1\r\n1 5\r\n300\r\na.dat\r\n302\r\nb.dat\r\n"), "KORVENAL.inp:3"},
  };
}

bool hasFindingAt(const std::string& out, const std::string& at) {
  return out.rfind(at + ": ", 0) == 0 || out.find("\n" + at + ": ") != std::string::npos;
}

TEST(CheckFindings, EachDataSetGivesItsFindingAtItsLine) {
  for (const FindingCase& c : findingCases()) {
    SCOPED_TRACE(c.what);
    const RunResult result = runCheck(c.setup);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(hasFindingAt(result.out, c.at)) << "expected a finding at " << c.at << ":\n" << result.out;
  }
}

// The rules that keep ordinary data clean: each of these is no finding.
TEST(CheckFindings, OrdinaryDataSetsAreClean) {
  const std::string caseTitles =
      "Comment,Time Stamp (sec),temperature (k),magnetic field (oe),a,b,M-DC (emu)";
  const std::vector<std::pair<const char*, RunSetup>> cases = {
      {"the two-isotherm run", cleanRun()},
      {"fields continued on the next line",
       withControl("0.01\r\n3 1\r\n1 2\r\n3\r\n300\r\na.dat\r\n302\r\nb.dat\r\n")},
      {"a comma list of fields", withControl("0.01\r\n4 1\r\n0.5,1,2,3\r\n300\r\na.dat\r\n302\r\nb.dat\r\n")},
      {"blanks after column 50",
       withControl("0.01\r\n2 1\r\n1 2\r\n300\r\na.dat" + blanks(60) + "\r\n302\r\nb.dat\r\n")},
      {"column titles in other cases",
       withFile("a.dat", crlfLines({"[Header]", "TITLE,x", "[Data]", caseTitles, row("300.01", "0", "0"),
                                    row("300.01", "10000", "10"), row("300.01", "20000", "20"),
                                    row("300.01", "30000", "30")}))},
      {"other isotherms far off in the same file",
       withFile("a.dat", dataFile({row("300.01", "0", "0"), row("305", "0", "0"),
                                   row("300.01", "10000", "10"), row("305", "10000", "10"),
                                   row("300.01", "20000", "20"), row("300.01", "30000", "30")}))},
      {"the falling half of a 0-5-0 file", oneEntry(fieldsFile({0, 10000, 20000, 30000, 20000, 10000, 0}))},
      {"rows past the limit on the falling half", oneEntry(fieldsFile([] {
         std::vector<int> fields = steps(0, 9900, 100);
         for (const int f : steps(9800, 0, -100)) fields.push_back(f);
         return fields;
       }()))},
  };
  for (const auto& [what, setup] : cases) {
    SCOPED_TRACE(what);
    const RunResult result = runCheck(setup);
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_TRUE(result.out.ends_with("no findings\r\n")) << result.out;
  }
}

TEST(CheckFindings, BlankNameTakesTheArgumentLikeKorvenal) {
  RunSetup setup = withControl("0.01\r\n2 1\r\n1 2\r\n300\r\n\r\n302\r\nb.dat\r\n");
  setup.arguments = {"a.dat"};
  const RunResult result = runCheck(setup);
  EXPECT_EQ(result.status, 0) << result.out;
}

TEST(CheckFindings, ReadFailureNamesTheNumberAndTheValue) {
  const RunResult result = runCheck(withControl("0.01\r\n4x 1\r\n1 2\r\n"));
  EXPECT_TRUE(hasFindingAt(result.out, "KORVENAL.inp:2"));
  EXPECT_NE(result.out.find(
                "KORVENAL.inp:2: korvenal's run will end here with F6101 (invalid integer value \"4x\")"),
            std::string::npos)
      << result.out;
}

Files exampleFiles() {
  Files files;
  for (const auto& entry : std::filesystem::directory_iterator(KORVENAL_SOURCE_DIR "/examples")) {
    if (!entry.is_regular_file()) continue;
    files[entry.path().filename().string()] = readFile(entry.path().string()).value_or("");
  }
  return files;
}

TEST(CheckExample, TheExampleChecksClean) {
  RunSetup setup;
  setup.files = exampleFiles();
  const RunResult result = runCheck(setup);
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_TRUE(result.out.ends_with(
      "mass 0.0238 g, from the mass line of isotherm_230K.csv (line 8)\r\nno findings\r\n"))
      << result.out;
}

// The point counts korvenal shows ("No de puntos para T = ", then the count)
// and those the checker gives per isotherm ("N branch points").
std::vector<int> countsIn(const std::string& text, const std::regex& pattern) {
  std::vector<int> counts;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator();
       ++it) {
    counts.push_back(std::stoi((*it)[1].str()));
  }
  return counts;
}

TEST(CheckCounts, PointCountsEqualKorvenalsConsole) {
  const std::regex korvenalCount("No de puntos para T = +[^ ]+ +([0-9]+)\r\n");
  const std::regex checkCount("; ([0-9]+) branch points");
  RunSetup mixed;
  mixed.files = {
      {"KORVENAL.inp", "0.01\r\n2 1\r\n0.5 1\r\n300\r\na.dat\r\n302\r\nb.dat\r\n304\r\nc.dat\r\n"},
      {"a.dat", fieldsFile({0, 10000, 20000, 10000, 0, 10000, 20000})},
      {"b.dat", dataFile({row("302", "0", "0"), ",1,abc,2,3", row("302", "5000", "5"),
                          row("302.3", "6000", "6"), row("302", "20000", "20"), row("302", "10000", "10")})},
      {"c.dat", fieldsFile(steps(0, 14900, 100))}};
  RunSetup example;
  example.files = exampleFiles();
  for (const RunSetup& setup : {example, mixed}) {
    const RunResult checked = runCheck(setup);
    const RunResult run = runTool(setup);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<int> expected = countsIn(run.out, korvenalCount);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(countsIn(checked.out, checkCount), expected) << checked.out;
  }
}

TEST(CheckCommandLine, HelpVersionAndUsageErrors) {
  RunSetup help;
  help.arguments = {"--help"};
  const RunResult helped = runCheck(help);
  EXPECT_EQ(helped.status, 0);
  EXPECT_TRUE(helped.out.starts_with("Usage: korvenal-check [NAME...]\r\n")) << helped.out;

  RunSetup version;
  version.arguments = {"--version"};
  const RunResult versioned = runCheck(version);
  EXPECT_EQ(versioned.status, 0);
  EXPECT_EQ(versioned.out, std::string("korvenal-check ") + KORVENAL_VERSION + "\r\n");

  RunSetup unknown = cleanRun();
  unknown.arguments = {"--frobnicate"};
  unknown.program = KORVENAL_CHECK_EXE;
  const RunResult refused = runTool(unknown);
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_TRUE(refused.err.starts_with("korvenal-check: unknown option or misplaced --frobnicate\r\n"))
      << refused.err;
}

}  // namespace
}  // namespace korvenal::testing

// The whole run from outside: the built executable in a fresh directory,
// exact bytes of standard output, standard error, the exit status and every
// file left behind.
#include "support/whole_run.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/run_harness.h"
#include "support/run_text.h"

namespace korvenal::testing {
namespace {

// The console of the worked example's first entry: its heading up to the
// pause, the mass, the rows kept, the branch and its count (a data file name
// is shown in 50 columns).
const std::string WorkedConsole300 =
    "Leyendo fichero: a300.dat                                          \r\n"
    "Temperatura:      300.000000\r\n"
    "\r\n"
    "a300.dat                                          \r\n"
    "=============\r\n"
    "Pause - Please enter a blank line (to continue) or a DOS command.\r\n"
    "\r\n"
    " masa(g):    1.000000E-02\r\n"
    "No puntos totales:           3\r\n"
    "     300.000000    0.000000E+00    0.000000E+00\r\n"
    "     300.000000        1.000000       10.000000\r\n"
    "     300.000000        2.000000       20.000000\r\n"
    "No de puntos para T =      300.000000           3\r\n"
    " Puntos ordenados por el campo";

TEST(WholeRun, TwoIsothermsGiveTheWorkedTable) {
  RunSetup setup;
  setup.files = WorkedFiles;
  setup.input = "\n\n\n";
  RunResult result = runTool(setup);

  const std::string expectedOut = WorkedConsole300 +
                                  "\r\n"
                                  "Leyendo fichero: a302.dat                                          \r\n"
                                  "Temperatura:      302.000000\r\n"
                                  "\r\n"
                                  "a302.dat                                          \r\n"
                                  "=============\r\n"
                                  "Pause - Please enter a blank line (to continue) or a DOS command.\r\n"
                                  "\r\n"
                                  " masa(g):    1.000000E-02\r\n"
                                  "No puntos totales:           3\r\n"
                                  "     302.000000    0.000000E+00    0.000000E+00\r\n"
                                  "     302.000000        1.000000        8.000000\r\n"
                                  "     302.000000        2.000000       16.000000\r\n"
                                  "No de puntos para T =      302.000000           3\r\n"
                                  " Puntos ordenados por el campo\r\n"
                                  " No temperaturas           2\r\n"
                                  "Pause - Please enter a blank line (to continue) or a DOS command.\r\n"
                                  "\r\n";
  EXPECT_EQ(result.out, expectedOut);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  Files expectedFiles = WorkedFiles;
  expectedFiles["KORVENAL.dat"] = WorkedTable;
  EXPECT_EQ(result.files, expectedFiles);
}

TEST(WholeRun, AnExistingLongerTableIsReplacedWhole) {
  RunSetup setup;
  setup.files = WorkedFiles;
  setup.files["KORVENAL.dat"] = std::string(5000, 'x');
  setup.input = "\n\n\n";
  RunResult result = runTool(setup);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.files["KORVENAL.dat"], WorkedTable);
}

TEST(WholeRun, NoEntriesGiveTheHeaderAlone) {
  RunSetup setup;
  setup.files = {{"KORVENAL.inp", "0.5\r\n1 1\r\n2.5\r\n"}};
  setup.input = "\n";
  RunResult result = runTool(setup);
  EXPECT_EQ(result.out,
            " No temperaturas           0\r\n"
            "Pause - Please enter a blank line (to continue) or a DOS command.\r\n"
            "\r\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.files["KORVENAL.dat"], " T/B             2.50\r\n");
}

TEST(WholeRun, NoFieldsGiveTheLabelAndBareTemperatures) {
  RunSetup setup;
  setup.files = {{"KORVENAL.inp", "0.01\r\n0 1\r\n\r\n300\r\na300.dat\r\n302\r\na302.dat\r\n"},
                 {"a300.dat", Worked300},
                 {"a302.dat", Worked302}};
  setup.input = "\n\n\n";
  RunResult result = runTool(setup);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.files["KORVENAL.dat"], " T/B    \r\n 301.000\r\n");
}

TEST(WholeRun, OneEntryGivesNoRows) {
  RunSetup setup;
  setup.files = {{"KORVENAL.inp", "0.01\r\n1 1\r\n1.0\r\n300\r\na300.dat\r\n"}, {"a300.dat", Worked300}};
  setup.input = "\n\n";
  RunResult result = runTool(setup);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, WorkedConsole300 +
                            "\r\n"
                            " No temperaturas           1\r\n"
                            "Pause - Please enter a blank line (to continue) or a DOS command.\r\n"
                            "\r\n");
  EXPECT_EQ(result.files["KORVENAL.dat"], " T/B             1.00\r\n");
}

TEST(WholeRun, OnlyTheFirstHundredEntriesAreRead) {
  std::string control = "1\r\n1 1\r\n1.0\r\n";
  for (int i = 1; i <= 100; ++i) control += std::to_string(200 + i) + "\r\nd.dat\r\n";
  control += "999\r\nnever.dat\r\n";
  RunSetup setup;
  setup.files = {{"KORVENAL.inp", control}, {"d.dat", dataFile({row("1", "5000", "1")})}};
  setup.input = std::string(101, '\n');
  RunResult result = runTool(setup);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.files.count("never.dat"), 0u);
  EXPECT_TRUE(
      result.out.ends_with("\r\n"
                           " No temperaturas         100\r\n"
                           "Pause - Please enter a blank line (to continue) or a DOS command.\r\n"
                           "\r\n"))
      << result.out;
  // 99 rows of empty isotherms: a zero of either sign is written as .000.
  std::string table = " T/B             1.00\r\n";
  for (int i = 1; i <= 99; ++i) table += " " + std::to_string(200 + i) + ".500         .000\r\n";
  EXPECT_EQ(result.files["KORVENAL.dat"], table);
}

// The mass comes from the first data file; later files are not searched.
TEST(WholeRun, MassFromTheFirstDataFileIsKeptForTheRest) {
  RunSetup setup;
  setup.files = {
      {"KORVENAL.inp", "0\r\n1 1\r\n1.0\r\n300\r\na.dat\r\n302\r\nb.dat\r\n"},
      {"a.dat", dataFile({row("300", "0", "0"), row("300", "10000", "10")}, "12.5")},
      {"b.dat", dataFile({row("302", "0", "0"), row("302", "10000", "8")})},
  };
  setup.input = "\n\n\n";
  RunResult result = runTool(setup);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  // 12.5 mg is 0.0125 g: the value is -((4 - 5) / 2) / 0.0125 = 40.
  EXPECT_EQ(result.files["KORVENAL.dat"],
            " T/B             1.00\r\n"
            " 301.000       40.000\r\n");
  // Both files show the looked-up mass.
  const std::string massLine = "\r\n masa(g):    1.250000E-02\r\n";
  const std::size_t first = result.out.find(massLine);
  ASSERT_NE(first, std::string::npos) << result.out;
  EXPECT_NE(result.out.find(massLine, first + 1), std::string::npos);
}

// The console line of a kept row at 300 K: field and moment as shown.
std::string keptRow(const std::string& field, const std::string& moment) {
  return "     300.000000" + blanks(16 - field.size()) + field + blanks(16 - moment.size()) + moment + "\r\n";
}

// 150 rows at 1000 Oe, 1010 Oe, 1020 Oe, ...: the first hundred are kept,
// 1000 Oe showing as the float nearest 0.1 T.
std::string firstHundredRows() {
  std::string rows = keptRow("9.999999E-02", "1.000000");
  for (int i = 1; i < 100; ++i) {
    const std::string digits = std::to_string(100 + i);
    rows += keptRow(digits.substr(0, 1) + "." + digits.substr(1) + "0000E-01", "1.000000");
  }
  return rows;
}

// A file swept up, down and up again.
// clang-format off
const std::vector<std::string> UpDownUp = {
    row("300", "0", "0"),     row("300", "10000", "1"), row("300", "20000", "2"),
    row("300", "10000", "3"), row("300", "0", "4"),
    row("300", "10000", "5"), row("300", "20000", "6"),
};
// clang-format on

// One data file at 300 K, mass 1 g, the table's field 1 T: what the console
// lists of its rows, exactly, from the mass to the count of temperatures.
// Each case is a rule of reading rows: the quarter-degree window, the limit
// of a hundred rows, the smallest field, the branch of either sweep
// direction, and the rows dropped whole.
TEST(WholeRun, RowsOfOneFileAsTheConsoleListsThem) {
  const std::string head =
      "Leyendo fichero: d.dat                                             \r\n"
      "Temperatura:      300.000000\r\n"
      "\r\n"
      "d.dat                                             \r\n"
      "=============\r\n" +
      PausePrompt + "\r\n masa(g):        1.000000\r\n";
  const std::string tail = " No temperaturas           1\r\n" + PausePrompt + "\r\n";
  std::vector<std::string> hundredAndFifty;
  for (int i = 0; i < 150; ++i) hundredAndFifty.push_back(row("300", std::to_string(1000 + 10 * i), "1"));
  struct Case {
    std::string what;
    std::vector<std::string> rows;
    int sweepSign;
    std::string listed;  // the console between the mass line and the count of temperatures
  };
  const Case cases[] = {
      {"rows within a quarter degree are kept, a hair beyond is dropped",
       {row("300.25", "100", "1"), row("299.75", "200", "2"), row("300.2501", "300", "3"),
        row("299.7499", "400", "4")},
       1,
       "No puntos totales:           2\r\n" + keptRow("1.000000E-02", "1.000000") +
           keptRow("2.000000E-02", "2.000000") +
           "No de puntos para T =      300.000000           2\r\n"
           " Puntos ordenados por el campo\r\n"},
      {"at most a hundred rows are kept", hundredAndFifty, 1,
       "No puntos totales:         100\r\n" + firstHundredRows() +
           "No de puntos para T =      300.000000         100\r\n"
           " Puntos ordenados por el campo\r\n"},
      {"a field below 100 Oe is zeroed with its moment",
       {row("300", "99.99", "5"), row("300", "100", "6"), row("300", "10000", "7")},
       1,
       "No puntos totales:           3\r\n" + keptRow("0.000000E+00", "0.000000E+00") +
           keptRow("1.000000E-02", "6.000000") + keptRow("1.000000", "7.000000") +
           "No de puntos para T =      300.000000           3\r\n"
           " Puntos ordenados por el campo\r\n"},
      {"the rising branch keeps the first row and every rising step", UpDownUp, 1,
       "No puntos totales:           7\r\n" + keptRow("0.000000E+00", "0.000000E+00") +
           keptRow("1.000000", "1.000000") + keptRow("2.000000", "2.000000") +
           keptRow("1.000000", "5.000000") + keptRow("2.000000", "6.000000") +
           "No de puntos para T =      300.000000           5\r\n"
           " Puntos ordenados por el campo\r\n"},
      {"the falling branch starts at the first row and is not reversed from zero", UpDownUp, -1,
       "No puntos totales:           7\r\n" + keptRow("0.000000E+00", "0.000000E+00") +
           keptRow("1.000000", "3.000000") + keptRow("0.000000E+00", "0.000000E+00") +
           "No de puntos para T =      300.000000           3\r\n"
           " Puntos ordenados por el campo\r\n"},
      {"a falling sweep from the top is reversed and listed again",
       {row("300", "20000", "2"), row("300", "10000", "1"), row("300", "0", "0")},
       -1,
       "No puntos totales:           3\r\n" + keptRow("2.000000", "2.000000") +
           keptRow("1.000000", "1.000000") + keptRow("0.000000E+00", "0.000000E+00") +
           "No de puntos para T =      300.000000           3\r\n"
           " Puntos ordenados por el campo\r\n"
           "   0.000000E+00    0.000000E+00\r\n"
           "       1.000000        1.000000\r\n"
           "       2.000000        2.000000\r\n"},
      // Its field cannot stand in for a temperature on a shifted re-read.
      {"a comment row is dropped with the rest of its line",
       {"note,1,2,300,4,5,6,7,8,9", row("300", "10000", "1")},
       1,
       "No puntos totales:           1\r\n"
       "No de puntos para T =      300.000000           0\r\n"
       " Puntos ordenados por el campo\r\n"},
      // Nothing of an earlier row fills the gap.
      {"a row with an empty temperature, field or moment is dropped",
       {row("300", "10000", "1"), ",12.5,,20000,1.5,2.5,2,7,8,9", ",12.5,300,,1.5,2.5,3,7,8,9",
        ",12.5,300,30000,1.5,2.5,,7,8,9", ",12.5,300,40000/", row("300", "50000", "5")},
       1,
       "No puntos totales:           2\r\n" + keptRow("1.000000", "1.000000") +
           keptRow("5.000000", "5.000000") +
           "No de puntos para T =      300.000000           2\r\n"
           " Puntos ordenados por el campo\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunSetup setup;
    setup.files = {{"KORVENAL.inp", "1\r\n1 " + std::to_string(c.sweepSign) + "\r\n1.0\r\n300\r\nd.dat\r\n"},
                   {"d.dat", dataFile(c.rows)}};
    setup.input = "\n\n";
    const RunResult result = runTool(setup);
    EXPECT_EQ(result.out, head + c.listed + tail);
    expectSucceeds(result, " T/B             1.00\r\n");
  }
}

// Pause replies: Enter goes on, one letter is never run, a longer reply is
// run by the command interpreter before the run goes on.
TEST(WholeRun, PauseRunsACommandOfTwoOrMoreCharacters) {
  if (testingWindowsTool())
    GTEST_SKIP() << "a POSIX shell command; the Windows case is WindowsRun.PauseCommandRunsThroughCmd";
  RunSetup setup;
  setup.files = {{"KORVENAL.inp", "0.5\r\n1 1\r\n2.5\r\n"}};
  setup.input = "touch made.txt  \t\n";
  RunResult result = runTool(setup);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.files.count("made.txt"), 1u);
  EXPECT_EQ(result.out,
            " No temperaturas           0\r\n"
            "Pause - Please enter a blank line (to continue) or a DOS command.\r\n"
            "\r\n");
}

TEST(WholeRun, PauseReplyOfOneLetterIsNotRun) {
  RunSetup setup;
  setup.files = {{"KORVENAL.inp", "0.5\r\n1 1\r\n2.5\r\n"},
                 {"y", "#!/bin/sh\ntouch ran.txt\n"},
                 {"y.bat", "type nul >ran.txt\r\n"}};
  setup.input = "y\n";
  setup.environment = {"PATH=.:/usr/bin:/bin"};
  RunResult result = runTool(setup);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.files.count("ran.txt"), 0u);
}

TEST(WholeRun, NullStandardInputRunsWithoutStopping) {
  RunSetup setup;
  setup.files = WorkedFiles;
  RunResult result = runTool(setup);  // standard input is /dev/null
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.files["KORVENAL.dat"], WorkedTable);
}

const std::string OneRow = dataFile({row("300", "10000", "1")});

// Blank data file names take the command-line arguments in turn, then ask.
TEST(WholeRunNames, BlankNamesFromArgumentsThenThePrompt) {
  RunSetup setup;
  setup.files = {{"KORVENAL.inp", "1\r\n0 1\r\n\r\n300\r\n\r\n300\r\n   \r\n300\r\n\r\n"},
                 {"a.dat", OneRow},
                 {"b.dat", OneRow},
                 {"c.dat", OneRow}};
  setup.arguments = {"a.dat", "b.dat"};
  setup.input = "\n\n  \nc.dat\n\n\n";
  RunResult result = runTool(setup);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  // The third entry: its blank name shown as 50 blanks, the prompt asked
  // twice (the blank reply asks again).
  const std::string thirdHeading =
      "\r\n"
      "Leyendo fichero:                                                   \r\n"
      "Temperatura:      300.000000\r\n"
      "File name missing or blank - please enter file name\r\n"
      "UNIT 12? File name missing or blank - please enter file name\r\n"
      "UNIT 12? \r\n"
      "\r\n"
      "                                                  \r\n"
      "=============";
  EXPECT_NE(result.out.find(thirdHeading), std::string::npos) << result.out;
  EXPECT_EQ(result.files.size(), 5u);  // nothing created for the names
}

// A run that fails: its report and status 1, every file it leaves, and its
// standard output.
struct OutputCheck {
  bool whole = false;  // the output is exactly `text`; otherwise it ends with it
  std::string text;
};
OutputCheck exactly(const std::string& text) { return {true, text}; }
OutputCheck endingWith(const std::string& text) { return {false, text}; }
const OutputCheck AnyOutput = endingWith("");

struct FailingRun {
  std::string what;  // the case, shown when it fails
  RunSetup setup;
  std::string report;  // standard error, exactly
  Files left;          // the files the run creates or changes; its other input files stay as they were
  OutputCheck out;
};

RunSetup runWith(const Files& files, const std::optional<std::string>& input = std::nullopt) {
  RunSetup setup;
  setup.files = files;
  setup.input = input;
  return setup;
}

RunSetup withLink(RunSetup setup, const std::string& name, const std::string& target) {
  setup.symlinks.emplace_back(name, target);
  return setup;
}

RunSetup withFolder(RunSetup setup, const std::string& name) {
  setup.folders.push_back(name);
  return setup;
}

Files withControl(const std::string& control) {
  Files files = WorkedFiles;
  files["KORVENAL.inp"] = control;
  return files;
}

const std::string EndOfFile = "end of file";
const std::string DivideByZero =
    "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by zero\r\n";
const std::string FirstFieldHeader = " T/B             1.00\r\n";

// 20 fields and ten entries: the table's first full block is written while
// the rows are.
std::string twentyFieldsTenEntries() {
  std::string control = "1\r\n20 1\r\n";
  for (int f = 0; f < 20; ++f) control += "1 ";
  control += "\r\n";
  for (int i = 0; i < 10; ++i) control += std::to_string(300 + i) + "\r\nd.dat\r\n";
  return control;
}

const std::vector<FailingRun> FailingRuns = {
    {"a missing control file is created empty, and the first read meets its end",
     runWith({}),
     report("F6501: READ(KORVENAL.inp", EndOfFile),
     {{"KORVENAL.inp", ""}},
     exactly("")},
    {"a control file that ends after the mass fails at the second read",
     runWith({{"KORVENAL.inp", "0.5\r\n"}}),
     report("F6501: READ(KORVENAL.inp", EndOfFile + " (after line 1)"),
     {},
     AnyOutput},
    {"more than 20 fields are refused before any data file is touched",
     runWith({{"KORVENAL.inp", "0.5\r\n21 1\r\n1 2 3\r\n300\r\nmissing.dat\r\n"}}),
     report("F6100: READ(KORVENAL.inp", "at most 20 fields are allowed"),
     {},
     exactly("")},
    {"a temperature that is not a number",
     runWith({{"KORVENAL.inp", "0.5\r\n1 1\r\n1.0\r\nTemperature\r\n"}}),
     report("F6103: READ(KORVENAL.inp", "invalid real value \"Temperature\" (line 4)"),
     {},
     AnyOutput},
    {"a mass looked up in a data file without the mass marker",
     runWith({{"KORVENAL.inp", "0\r\n1 1\r\n1.0\r\n300\r\na.dat\r\n"},
              {"a.dat", dataFile({row("300", "0", "0")})}},
             "\n\n"),
     report("F6501: READ(a.dat", EndOfFile + " (after line 5)"),
     {},
     AnyOutput},
    // Equal neighbouring temperatures: the row's mean temperature is written,
    // then the division by zero ends the run and the partial row stays; the
    // console still ends on a complete line.
    {"equal neighbouring temperatures",
     runWith({{"KORVENAL.inp", "0.01\r\n2 1\r\n1.0 1.25\r\n300\r\na300.dat\r\n300\r\na302.dat\r\n"},
              {"a300.dat", Worked300},
              {"a302.dat", dataFile({row("300.01", "0", "0"), row("300.02", "10000", "8"),
                                     row("299.98", "20000", "16")})}},
             "\n\n\n"),
     DivideByZero,
     {{"KORVENAL.dat", WorkedHeader + " 300.000"}},
     endingWith(PausePrompt + "\r\n")},
    {"equal temperatures and equal integrals are an invalid operation",
     runWith(withControl("0.01\r\n1 1\r\n1.0\r\n300\r\na300.dat\r\n300\r\na300.dat\r\n"), "\n\n\n"),
     "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n",
     {{"KORVENAL.dat", FirstFieldHeader + " 300.000"}},
     AnyOutput},
    {"a zero mass is a division by zero",
     runWith({{"KORVENAL.inp", "0\r\n1 1\r\n1.0\r\n300\r\na300.dat\r\n302\r\na302.dat\r\n"},
              {"a300.dat",
               dataFile({row("300.01", "0", "0"), row("300.02", "10000", "10"), row("299.98", "20000", "20")},
                        "0")},
              {"a302.dat",
               dataFile({row("302.01", "0", "0"), row("302.02", "10000", "8"), row("301.98", "20000", "16")},
                        "0")}},
             "\n\n\n"),
     DivideByZero,
     {{"KORVENAL.dat", FirstFieldHeader + " 301.000"}},
     AnyOutput},
    // -((4e37 - 5e37) / 2) / 0.001 = 5e39 does not fit a single-precision value.
    {"a value beyond single precision overflows the store",
     runWith({{"KORVENAL.inp", "0.001\r\n1 1\r\n1.0\r\n300\r\na300.dat\r\n302\r\na302.dat\r\n"},
              {"a300.dat", dataFile({row("300.01", "0", "0"), row("300.02", "10000", "1E38"),
                                     row("299.98", "20000", "2E38")})},
              {"a302.dat", dataFile({row("302.01", "0", "0"), row("302.02", "10000", "8E37"),
                                     row("301.98", "20000", "1.6E38")})}},
             "\n\n\n"),
     "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n",
     {{"KORVENAL.dat", FirstFieldHeader + " 301.000"}},
     AnyOutput},
    {"a missing data file is created empty and ends the run",
     runWith({{"KORVENAL.inp", "0.5\r\n1 1\r\n1.0\r\n300\r\nnothere.dat\r\n"}}, "\n\n"),
     report("F6501: READ(nothere.dat", EndOfFile),
     {{"nothere.dat", ""}},
     AnyOutput},
    {"standard input that ends before a pause",
     runWith(WorkedFiles, "\n"),
     report("F6501: WRITE(CON", EndOfFile),
     {},
     AnyOutput},
    {"standard input that ends at the name prompt",
     runWith({{"KORVENAL.inp", "1\r\n0 1\r\n\r\n300\r\n\r\n"}}, ""),
     report("F6501: OPEN(", EndOfFile),
     {},
     AnyOutput},
    {"the control file reached by another name is connected elsewhere",
     withLink(runWith({{"KORVENAL.inp", "1\r\n0 1\r\n\r\n300\r\nlink.dat\r\n"}}), "link.dat", "KORVENAL.inp"),
     report("F6413: OPEN(link.dat", "file already connected to another unit"),
     {},
     AnyOutput},
    {"a folder named as a data file",
     withFolder(runWith({{"KORVENAL.inp", "1\r\n0 1\r\n\r\n300\r\nsub\r\n"}}), "sub"),
     report("F6414: OPEN(sub", "access to the file denied"),
     {},
     AnyOutput},
    // The null device ends at once: the header search meets the end, and
    // nothing is created for the name.
    {"the null device as a data file",
     runWith({{"KORVENAL.inp", "1\r\n0 1\r\n\r\n300\r\nnul.dat\r\n"}}),
     report("F6501: READ(nul", EndOfFile),
     {},
     AnyOutput},
    // A table that lands on a full device is reported, never lost silently.
    {"a table on a full device",
     withLink(runWith({{"KORVENAL.inp", "0.5\r\n1 1\r\n2.5\r\n"}}, "\n"), "KORVENAL.dat", "/dev/full"),
     report("F6422: CLOSE(KORVENAL.dat", "no space left on the device"),
     {},
     exactly(" No temperaturas           0\r\n"
             "Pause - Please enter a blank line (to continue) or a DOS command.\r\n"
             "\r\n")},
    // A write that fails while the table is being written (the first full
    // block) is reported once; the end-of-run release does not try it again.
    {"a failed block write of the table",
     withLink(runWith({{"KORVENAL.inp", twentyFieldsTenEntries()}, {"d.dat", dataFile({})}}), "KORVENAL.dat",
              "/dev/full"),
     report("F6422: WRITE(KORVENAL.dat", "no space left on the device"),
     {},
     endingWith(PausePrompt + "\r\n")},
};

TEST(WholeRunFailure, FailsWithItsReportAndLeavesItsFiles) {
  for (const FailingRun& c : FailingRuns) {
    SCOPED_TRACE(c.what);
    const RunResult result = runTool(c.setup);
    expectFails(result, 1, c.report);
    Files expectedFiles = c.setup.files;
    for (const auto& [name, bytes] : c.left) expectedFiles[name] = bytes;
    EXPECT_EQ(result.files, expectedFiles);
    if (c.out.whole) {
      EXPECT_EQ(result.out, c.out.text);
    } else {
      EXPECT_TRUE(result.out.ends_with(c.out.text)) << result.out;
    }
  }
}

// A read-only existing table is connected read-only; the first write is
// refused and the old content stays. Root ignores permission bits, so the
// run drops to user nobody.
TEST(WholeRunTable, ReadOnlyTableRefusesTheFirstWriteAndKeepsItsContent) {
  RunSetup setup;
  if (const auto skip = asUnprivileged(setup)) GTEST_SKIP() << *skip;
  setup.files = {{"KORVENAL.inp", "0.5\r\n1 1\r\n2.5\r\n"}, {"KORVENAL.dat", "old table\r\n"}};
  setup.readOnly = {"KORVENAL.dat"};
  setup.input = "\n";
  RunResult result = runTool(setup);
  expectFails(result, 1,
              report("F6421: WRITE(KORVENAL.dat", "write refused: no write access or file locked"));
  EXPECT_EQ(result.files, setup.files);
}

}  // namespace
}  // namespace korvenal::testing

// korvenal-report run from outside in a fresh directory: exact standard
// output, standard error, exit status and every file left behind.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "report/csv_text.h"
#include "report/figures.h"
#include "report/report_table.h"
#include "report/svg_plot.h"
#include "report/table_text.h"
#include "support/run_harness.h"

namespace korvenal::testing {
namespace {

RunResult runReport(std::map<std::string, std::string> files, std::vector<std::string> arguments = {}) {
  RunSetup setup;
  setup.program = KORVENAL_REPORT_EXE;
  setup.files = std::move(files);
  setup.arguments = std::move(arguments);
  return runTool(setup);
}

// Expects the run to fail with `status` and exactly `err`, printing nothing
// and leaving the files as they were.
void expectFailure(const RunResult& result, int status, const std::string& err,
                   const std::map<std::string, std::string>& files) {
  EXPECT_EQ(status, result.status);
  EXPECT_EQ(err, result.err);
  EXPECT_EQ("", result.out);
  EXPECT_EQ(files, result.files);
}

const std::string Triangle = tableText({"1.00", "2.00"}, {{"290.000", {".000", ".000"}},
                                                          {"300.000", {"5.000", "10.000"}},
                                                          {"305.000", {"3.750", "***********"}},
                                                          {"320.000", {".000", ".000"}}});

// A named table: the three files beside it, named after its stem, the table
// untouched, the figures and the note on standard output.
TEST(ReportRun, WritesPlotTableAndFiguresBesideTheTable) {
  const RunResult result = runReport({{"run3.dat", Triangle}}, {"run3.dat"});
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("", result.err);
  EXPECT_EQ(
      "Figures of run3.dat (T in K; peak and TEC in J/(kg K); RCP and RC in J/kg):\n"
      "field_T    peak  T_peak  T_cold   T_hot   FWHM    RCP     RC   TEC3  TEC10      n\n"
      "   1.00   5.000  300.00  295.00  310.00  15.00   75.0   56.2  4.750  4.167      -\n"
      "   2.00  10.000  300.00  295.00  310.00  15.00  150.0  112.5  9.500  8.333  1.000\n"
      "Notes:\n"
      "  2.00 T: line 4 (305 K) shows asterisks; left out of the curve\n"
      "Plot:    run3.svg\n"
      "Table:   run3.csv\n"
      "Figures: run3-figures.csv\n",
      result.out);
  ASSERT_EQ((std::vector<std::string>{"run3-figures.csv", "run3.csv", "run3.dat", "run3.svg"}), [&] {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : result.files) names.push_back(name);
    return names;
  }());
  EXPECT_EQ(Triangle, result.files.at("run3.dat"));
  EXPECT_EQ("T_K,1,2\r\n290,0,0\r\n300,5,10\r\n305,3.75,\r\n320,0,0\r\n", result.files.at("run3.csv"));
  EXPECT_EQ(
      "field_T,peak,T_peak,T_cold,T_hot,FWHM,RCP,RC,TEC3,TEC10,n\r\n"
      "1,5,300,295,310,15,75,56.25,4.75,4.16666667,\r\n"
      "2,10,300,295,310,15,150,112.5,9.5,8.33333333,1\r\n",
      result.files.at("run3-figures.csv"));
  // The plot is what the library draws for this table (its content is
  // checked in the plot tests).
  const report::TableParse parse = report::parseTable(Triangle);
  EXPECT_EQ(report::plotSvg(parse.table, report::computeFigures(parse.table), "run3.dat"),
            result.files.at("run3.svg"));
}

// Without an argument the table is KORVENAL.dat; a header alone is a table.
TEST(ReportRun, DefaultTableWithHeaderOnly) {
  const std::string header = headerLine({".50", "5.00"});
  const RunResult result = runReport({{"KORVENAL.dat", header}});
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("", result.err);
  EXPECT_EQ(
      "Figures of KORVENAL.dat (T in K; peak and TEC in J/(kg K); RCP and RC in J/kg):\n"
      "field_T  peak  T_peak  T_cold  T_hot  FWHM  RCP  RC  TEC3  TEC10  n\n"
      "   0.50     -       -       -      -     -    -   -     -      -  -\n"
      "   5.00     -       -       -      -     -    -   -     -      -  -\n"
      "Notes:\n"
      "  the table has no rows: no figures\n"
      "Plot:    KORVENAL.svg\n"
      "Table:   KORVENAL.csv\n"
      "Figures: KORVENAL-figures.csv\n",
      result.out);
  EXPECT_EQ(4u, result.files.size());
  EXPECT_EQ("T_K,0.5,5\r\n", result.files.at("KORVENAL.csv"));
  EXPECT_EQ("field_T,peak,T_peak,T_cold,T_hot,FWHM,RCP,RC,TEC3,TEC10,n\r\n0.5,,,,,,,,,,\r\n5,,,,,,,,,,\r\n",
            result.files.at("KORVENAL-figures.csv"));
}

// Tables that cannot be read: one line naming the file (and the line), status 1.
TEST(ReportRun, UnreadableTablesFailWithFileAndLine) {
  const std::string header = headerLine({".50", "1.00"});
  struct Case {
    std::map<std::string, std::string> files;
    std::vector<std::string> arguments;
    std::string err;
  };
  const Case cases[] = {
      {{}, {}, "korvenal-report: KORVENAL.dat: no such file\n"},
      {{}, {"run3.dat"}, "korvenal-report: run3.dat: no such file\n"},
      {{{"KORVENAL.dat", ""}}, {}, "korvenal-report: KORVENAL.dat:1: the table is empty\n"},
      {{{"KORVENAL.dat", "T_K,0.5,1\r\n275,1.073,2.036\r\n"}},
       {},
       "korvenal-report: KORVENAL.dat:1: not a korvenal table: the first line must begin with "
       "\"T/B\"\n"},
      {{{"t.dat", header + rowLine("275.000", {"1.073", "2.036"}) + rowLine("277.000", {"1.133"})}},
       {"t.dat"},
       "korvenal-report: t.dat:3: 2 values on the row; 3 expected (the temperature and one per "
       "field)\n"},
  };
  for (const Case& c : cases) {
    expectFailure(runReport(c.files, c.arguments), 1, c.err, c.files);
  }
}

// The report never writes over its table: not when an output has the
// table's own name, nor when it is a link to the table.
TEST(ReportRun, RefusesToOverwriteItsTable) {
  const std::map<std::string, std::string> csv = {{"run.csv", Triangle}};
  expectFailure(runReport(csv, {"run.csv"}), 1,
                "korvenal-report: run.csv: would overwrite the table itself; rename the table\n", csv);

  RunSetup setup;
  setup.program = KORVENAL_REPORT_EXE;
  setup.files = {{"run.dat", Triangle}};
  setup.symlinks = {{"run-figures.csv", "run.dat"}};
  setup.arguments = {"run.dat"};
  expectFailure(runTool(setup), 1,
                "korvenal-report: run-figures.csv: would overwrite the table itself; rename the "
                "table\n",
                {{"run.dat", Triangle}});
}

// An output that cannot be written (here a folder of that name) ends the run
// with status 1 and its name.
TEST(ReportRun, UnwritableOutputFails) {
  RunSetup setup;
  setup.program = KORVENAL_REPORT_EXE;
  setup.files = {{"KORVENAL.dat", Triangle}};
  setup.folders = {"KORVENAL.svg"};
  expectFailure(runTool(setup), 1, "korvenal-report: KORVENAL.svg: cannot be written\n",
                {{"KORVENAL.dat", Triangle}});
}

// --help and --version print on standard output with status 0; anything else
// the program does not know is a usage error with status 2 and no files.
TEST(ReportRun, HelpVersionAndUsageErrors) {
  const std::map<std::string, std::string> table = {{"KORVENAL.dat", Triangle}};
  const RunResult version = runReport(table, {"--version"});
  EXPECT_EQ(0, version.status);
  EXPECT_EQ("korvenal-report " KORVENAL_VERSION "\n", version.out);
  EXPECT_EQ(table, version.files);

  const RunResult help = runReport(table, {"--help"});
  EXPECT_EQ(0, help.status);
  EXPECT_EQ(0u, help.out.find("usage: korvenal-report [TABLE]\n"));
  EXPECT_NE(std::string::npos, help.out.find("STEM-figures.csv"));
  EXPECT_EQ("", help.err);
  EXPECT_EQ(table, help.files);

  const std::pair<std::vector<std::string>, std::string> usage[] = {
      {{"--plot"}, "unknown option --plot"},
      {{"-x"}, "unknown option -x"},
      {{"a.dat", "b.dat"}, "more than one table given"},
      {{""}, "the table's name is empty"},
  };
  for (const auto& [arguments, message] : usage) {
    expectFailure(runReport(table, arguments), 2,
                  "korvenal-report: " + message + "\nusage: korvenal-report [TABLE]\n", table);
  }
  // After "--" a name that begins with '-' is a table.
  const RunResult dashed = runReport({{"-t.dat", Triangle}}, {"--", "-t.dat"});
  EXPECT_EQ(0, dashed.status) << dashed.err;
  EXPECT_EQ(1u, dashed.files.count("-t-figures.csv"));
}

}  // namespace
}  // namespace korvenal::testing

// korvenal-report run from outside in a fresh directory: exact standard
// output, standard error, exit status and every file left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "report/table_text.h"
#include "support/run_harness.h"
#include "tool_run.h"

namespace korvenal::testing {
namespace {

using Files = std::map<std::string, std::string>;

RunResult runReport(Files files, std::vector<std::string> arguments = {}) {
  RunSetup setup;
  setup.program = KORVENAL_REPORT_EXE;
  setup.files = std::move(files);
  setup.arguments = std::move(arguments);
  return runTool(setup);
}

// Expects the run to fail with `status` and exactly `err`, printing nothing
// and leaving the files as they were (no output, no temporary file).
void expectFailure(const RunResult& result, int status, const std::string& err, const Files& files) {
  EXPECT_EQ(status, result.status);
  EXPECT_EQ(err, result.err);
  EXPECT_EQ("", result.out);
  EXPECT_EQ(files, result.files);
}

// Every one of `pieces` is in `svg`.
void expectPieces(const std::string& svg, const std::vector<std::string>& pieces) {
  for (const std::string& piece : pieces) EXPECT_NE(std::string::npos, svg.find(piece)) << piece;
}

std::vector<std::string> names(const Files& files) {
  std::vector<std::string> list;
  for (const auto& [name, bytes] : files) list.push_back(name);
  return list;
}

const std::string Triangle = tableText({"1.00", "2.00"}, {{"290.000", {".000", ".000"}},
                                                          {"300.000", {"5.000", "10.000"}},
                                                          {"305.000", {"3.750", "***********"}},
                                                          {"320.000", {".000", ".000"}}});

const std::string TriangleFigures =
    "field_T,peak,T_peak,T_cold,T_hot,FWHM,RCP,RC,TEC3,TEC10,n_step\r\n"
    "1,5,300,295,310,15,75,56.25,4.75,4.16666667,\r\n"
    "2,10,300,295,310,15,150,112.5,9.5,8.33333333,1\r\n";

// A named table: the seven files beside it, named after its stem, the table
// untouched, the figures, the order of the transition and the note on
// standard output. At 2 T only the row of 300 K has n: ln(10/5) / ln(2/1) = 1;
// no row above the peak shows n rising, and one field past the lowest has
// no collapse to measure.
TEST(ReportRun, WritesEveryFileBesideTheTable) {
  const RunResult result = runReport({{"run3.dat", Triangle}}, {"run3.dat"});
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("", result.err);
  EXPECT_EQ(
      "Figures of run3.dat (T in K; peak and TEC in J/(kg K); RCP and RC in J/kg):\n"
      "field_T    peak  T_peak  T_cold   T_hot   FWHM    RCP     RC   TEC3  TEC10  n_step\n"
      "   1.00   5.000  300.00  295.00  310.00  15.00   75.0   56.2  4.750  4.167       -\n"
      "   2.00  10.000  300.00  295.00  310.00  15.00  150.0  112.5  9.500  8.333   1.000\n"
      "Notes:\n"
      "  2.00 T: line 4 (305 K) shows asterisks; left out of the curve\n"
      "  no KORVENAL.inp beside run3.dat: no uncertainties; first order needs n > 2.2 on two neighbouring "
      "rows\n"
      "Transition: undecided: the data end before n rises (hottest n 1.00 at 300.0 K; n_max 1.00 at "
      "300.0 K, n(T_peak) 1.000, collapse spread -)\n"
      "Plot:    run3.svg\n"
      "Table:   run3.csv\n"
      "Figures: run3-figures.csv\n"
      "n plot:  run3-n.svg\n"
      "Scaling: run3-universal.svg\n"
      "n table: run3-n.csv\n"
      "Order:   run3-order.csv\n",
      result.out);
  ASSERT_EQ((std::vector<std::string>{"run3-figures.csv", "run3-n.csv", "run3-n.svg", "run3-order.csv",
                                      "run3-universal.svg", "run3.csv", "run3.dat", "run3.svg"}),
            names(result.files));
  EXPECT_EQ(Triangle, result.files.at("run3.dat"));
  EXPECT_EQ("T_K,1,2\r\n290,0,0\r\n300,5,10\r\n305,3.75,\r\n320,0,0\r\n", result.files.at("run3.csv"));
  EXPECT_EQ(TriangleFigures, result.files.at("run3-figures.csv"));
  EXPECT_EQ("T,n_1T,n_2T\r\n290,,\r\n300,1,1\r\n305,,\r\n320,,\r\n", result.files.at("run3-n.csv"));
  EXPECT_EQ("n_max,T_n_max,n_T_peak,collapse_spread,verdict,flags\r\n1,300,1,,undecided,0\r\n",
            result.files.at("run3-order.csv"));
  // The pictures, by pieces worked out by hand (their layout is checked in
  // the plot tests). The frame spans x 80 to 650 and y 460 to 50.
  // -dS: 290 ... 320 K and 0 ... 10 J/(kg K); both peaks at 300 K, ringed.
  expectPieces(result.files.at("run3.svg"),
               {"font-size=\"16\">\xe2\x88\x92\xce\x94S against temperature: run3.dat</text>",
                "<circle fill=\"none\" stroke-width=\"1.5\" cx=\"270.0\" cy=\"255.0\" r=\"8.0\"/>",
                "<circle fill=\"none\" stroke-width=\"1.5\" cx=\"270.0\" cy=\"50.0\" r=\"8.0\"/>",
                ">1.00 T: peak 5.000 at 300 K</text>", ">2.00 T: peak 10.000 at 300 K</text>"});
  // n: 299 ... 301 K and 0 ... 2; n = 1 at 300 K in both fields.
  expectPieces(result.files.at("run3-n.svg"),
               {"font-size=\"16\">Field exponent n against temperature: run3.dat</text>",
                "<circle cx=\"365.0\" cy=\"255.0\" r=\"3.5\"/>",
                "<rect x=\"361.5\" y=\"251.5\" width=\"7.0\" height=\"7.0\"/>",
                ">1.00 T: n(T_peak) 1.000</text>", ">2.00 T: n(T_peak) 1.000</text>"});
  // theta: -2 ... 2 and -dS / peak 0 ... 1. At 1 T T_cold is 295 K, T_hot
  // 310 K: 290 K -> -2, 300 K -> 0, 305 K -> 0.5 at 3.75 / 5 = 0.75, 320 K -> 2.
  expectPieces(result.files.at("run3-universal.svg"),
               {"font-size=\"16\">Universal curve: run3.dat</text>",
                "points=\"80.0,460.0 365.0,50.0 436.2,152.5 650.0,460.0\"",
                "points=\"80.0,460.0 365.0,50.0 650.0,460.0\"", ">field (collapse spread -)</text>"});
}

// The same table with CR or LF alone at its line ends gives the same files.
TEST(ReportRun, AnyLineEndGivesTheSameFiles) {
  const RunResult crlf = runReport({{"t.dat", Triangle}}, {"t.dat"});
  ASSERT_EQ(0, crlf.status) << crlf.err;
  for (const char* end : {"\r", "\n"}) {
    std::string table = Triangle;
    for (std::size_t at = table.find("\r\n"); at != std::string::npos; at = table.find("\r\n", at)) {
      table.replace(at, 2, end);
    }
    const RunResult result = runReport({{"t.dat", table}}, {"t.dat"});
    EXPECT_EQ(0, result.status) << result.err;
    EXPECT_EQ(crlf.out, result.out);
    Files expected = crlf.files;
    expected["t.dat"] = table;
    EXPECT_EQ(expected, result.files);
  }
}

// Without an argument the table is KORVENAL.dat; a header alone is a table.
TEST(ReportRun, DefaultTableWithHeaderOnly) {
  const std::string header = headerLine({".50", "5.00"});
  const RunResult result = runReport({{"KORVENAL.dat", header}});
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("", result.err);
  EXPECT_EQ(
      "Figures of KORVENAL.dat (T in K; peak and TEC in J/(kg K); RCP and RC in J/kg):\n"
      "field_T  peak  T_peak  T_cold  T_hot  FWHM  RCP  RC  TEC3  TEC10  n_step\n"
      "   0.50     -       -       -      -     -    -   -     -      -       -\n"
      "   5.00     -       -       -      -     -    -   -     -      -       -\n"
      "Notes:\n"
      "  the table has no rows: no figures\n"
      "  no KORVENAL.inp beside KORVENAL.dat: no uncertainties; first order needs n > 2.2 on two "
      "neighbouring rows\n"
      "Transition: undecided: no n at the highest field (n_max -, n(T_peak) -, collapse spread -)\n"
      "Plot:    KORVENAL.svg\n"
      "Table:   KORVENAL.csv\n"
      "Figures: KORVENAL-figures.csv\n"
      "n plot:  KORVENAL-n.svg\n"
      "Scaling: KORVENAL-universal.svg\n"
      "n table: KORVENAL-n.csv\n"
      "Order:   KORVENAL-order.csv\n",
      result.out);
  EXPECT_EQ(8u, result.files.size());
  EXPECT_EQ("T_K,0.5,5\r\n", result.files.at("KORVENAL.csv"));
  EXPECT_EQ(
      "field_T,peak,T_peak,T_cold,T_hot,FWHM,RCP,RC,TEC3,TEC10,n_step\r\n0.5,,,,,,,,,,\r\n5,,,,,,,,,,\r\n",
      result.files.at("KORVENAL-figures.csv"));
  EXPECT_EQ("T,n_0.5T,n_5T\r\n", result.files.at("KORVENAL-n.csv"));
  EXPECT_EQ("n_max,T_n_max,n_T_peak,collapse_spread,verdict,flags\r\n,,,,undecided,0\r\n",
            result.files.at("KORVENAL-order.csv"));
}

// A negative value at 0.5 T (line 3) and the 5 T peak on the last row
// (line 5) are flagged, counted on the transition line and shown after it;
// the figures line of 5 T says where its peak is; the run still succeeds.
// n at 5 T, from |-dS| at 0.5 T and 5 T: ln(1/0.1) / ln 10 = 1 at 290 K,
// ln(2/0.05) / ln 10 = 1.602 at 292 K (n_max), 1 at 294 K, ln(5/0.2) / ln 10
// = 1.398 at 296 K, the peak: nothing above it shows n rising.
TEST(ReportRun, FlagsAreShownWithTheirLines) {
  const std::string table = tableText({".50", "5.00"}, {{"290.000", {".100", "1.000"}},
                                                        {"292.000", {"-.050", "2.000"}},
                                                        {"294.000", {".300", "3.000"}},
                                                        {"296.000", {".200", "5.000"}}});
  const RunResult result = runReport({{"t.dat", table}}, {"t.dat"});
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("", result.err);
  EXPECT_EQ(
      "Figures of t.dat (T in K; peak and TEC in J/(kg K); RCP and RC in J/kg):\n"
      "field_T   peak  T_peak  T_cold  T_hot  FWHM  RCP  RC   TEC3  TEC10  n_step\n"
      "   0.50  0.300  294.00  293.14      -     -    -   -  0.238      -       -\n"
      "   5.00  5.000  296.00  293.00      -     -    -   -  3.583      -   1.398  peak at the edge\n"
      "Notes:\n"
      "  0.50 T: the curve does not fall to half its peak on the hot side\n"
      "  5.00 T: the curve does not fall to half its peak on the hot side\n"
      "  no KORVENAL.inp beside t.dat: no uncertainties; first order needs n > 2.2 on two neighbouring rows\n"
      "Transition: undecided: the data end before n rises (hottest n 1.40 at 296.0 K; n_max 1.60 at "
      "292.0 K, n(T_peak) 1.398, collapse spread -); 2 flags (1 sign, 1 edge):\n"
      "t.dat:3: sign at 0.5 T\n"
      "t.dat:5: edge at 5 T\n"
      "Plot:    t.svg\n"
      "Table:   t.csv\n"
      "Figures: t-figures.csv\n"
      "n plot:  t-n.svg\n"
      "Scaling: t-universal.svg\n"
      "n table: t-n.csv\n"
      "Order:   t-order.csv\n",
      result.out);
  EXPECT_EQ(
      "n_max,T_n_max,n_T_peak,collapse_spread,verdict,flags\r\n1.60205999,292,1.39794001,,undecided,2\r\n",
      result.files.at("t-order.csv"));
}

// Tables that cannot be read: one line naming the file (and the line),
// status 1, no file written.
TEST(ReportRun, UnreadableTablesFailWithFileAndLine) {
  const std::string header = headerLine({".50", "1.00"});
  struct Case {
    Files files;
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
      // A number that parses is used or refused: here refused, with its line.
      {{{"t.dat", header + rowLine("275.000", {"1e308", "2.036"})}},
       {"t.dat"},
       "korvenal-report: t.dat:2: the value of field 1, \"1e308\", is out of range: a table's numbers "
       "stay within 3.4e38\n"},
      // The faulty word as korvenal's reports show a value: no terminal
      // control reaches the terminal, and a long word is cut at 40 bytes.
      {{{"t.dat", header + rowLine("275.000", {"\x1b]0;owned\x07", "2.036"})}},
       {"t.dat"},
       "korvenal-report: t.dat:2: the value of field 1, \"\\x1B]0;owned\\x07\", is not a number\n"},
      {{{"t.dat", header + rowLine(std::string(100000, '7') + "x", {"1", "2"})}},
       {"t.dat"},
       "korvenal-report: t.dat:2: the temperature \"" + std::string(40, '7') + "...\" is not a number\n"},
  };
  for (const Case& c : cases) {
    expectFailure(runReport(c.files, c.arguments), 1, c.err, c.files);
  }
}

// Only a regular file is read: a folder, a FIFO and a device are refused at
// once (never waited on, never read without end), here reached by links.
TEST(ReportRun, ReadsOnlyARegularFile) {
  RunSetup folder;
  folder.program = KORVENAL_REPORT_EXE;
  folder.folders = {"KORVENAL.dat"};
  expectFailure(runTool(folder), 1, "korvenal-report: KORVENAL.dat: is a folder, not a table\n", {});
  if (testingWindowsTool()) GTEST_SKIP() << "FIFOs, /dev/zero and symbolic links are POSIX's";

  const ScratchDirectory outside;
  const std::string fifo = outside.path() + "/pipe";
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0666));
  const std::pair<std::string, std::string> links[] = {
      {fifo, "korvenal-report: KORVENAL.dat: is a FIFO, not a table\n"},
      {"/dev/zero", "korvenal-report: KORVENAL.dat: is a device, not a table\n"},
  };
  for (const auto& [target, err] : links) {
    RunSetup setup;
    setup.program = KORVENAL_REPORT_EXE;
    setup.symlinks = {{"KORVENAL.dat", target}};
    expectFailure(runTool(setup), 1, err, {});
  }
}

// The report never writes over its table: not when an output has the
// table's own name.
TEST(ReportRun, NeverWritesOverItsTable) {
  const Files csv = {{"run.csv", Triangle}};
  expectFailure(runReport(csv, {"run.csv"}), 1,
                "korvenal-report: run.csv: would overwrite the table itself; rename the table\n", csv);
}

// Another name that reaches the table (a link) is an output name like any
// other: the link is replaced and the table stays as it is.
TEST(ReportRun, ALinkToTheTableIsReplaced) {
  if (testingWindowsTool()) GTEST_SKIP() << "symbolic links are POSIX's";
  RunSetup setup;
  setup.program = KORVENAL_REPORT_EXE;
  setup.files = {{"run.dat", Triangle}};
  setup.symlinks = {{"run-figures.csv", "run.dat"}};
  setup.arguments = {"run.dat"};
  const RunResult result = runTool(setup);
  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_EQ(Triangle, result.files.at("run.dat"));
  EXPECT_EQ(TriangleFigures, result.files.at("run-figures.csv"));
}

// An output name that is a symbolic link is replaced by the file, never
// written through: the link's target, a file or a FIFO, stays as it was.
TEST(ReportRun, ReplacesLinksAtOutputNames) {
  if (testingWindowsTool()) GTEST_SKIP() << "symbolic links and FIFOs are POSIX's";
  const ScratchDirectory outside;
  const std::string fifo = outside.path() + "/pipe";
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0666));
  RunSetup setup;
  setup.program = KORVENAL_REPORT_EXE;
  setup.files = {{"KORVENAL.dat", Triangle}, {"kept.svg", "mine"}};
  setup.symlinks = {{"KORVENAL.svg", "kept.svg"}, {"KORVENAL.csv", fifo}};
  const RunResult result = runTool(setup);
  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_EQ("mine", result.files.at("kept.svg"));
  EXPECT_EQ(0u, result.files.at("KORVENAL.svg").find("<?xml"));
  EXPECT_EQ("T_K,1,2\r\n290,0,0\r\n300,5,10\r\n305,3.75,\r\n320,0,0\r\n", result.files.at("KORVENAL.csv"));
  struct stat info {};
  ASSERT_EQ(0, stat(fifo.c_str(), &info));
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// An output that cannot be written (here a folder of that name) ends the run
// with status 1 and its name, and no output and no temporary file is left.
TEST(ReportRun, UnwritableOutputLeavesNothing) {
  RunSetup setup;
  setup.program = KORVENAL_REPORT_EXE;
  setup.files = {{"KORVENAL.dat", Triangle}};
  setup.folders = {"KORVENAL-order.csv"};
  expectFailure(runTool(setup), 1,
                "korvenal-report: KORVENAL-order.csv: cannot be written (a folder has that name)\n",
                {{"KORVENAL.dat", Triangle}});
}

// A summary that cannot be written fails the run, and says so: the files
// are in place by then, so a script that reads only the status still sees
// that something went wrong, and a user sees what.
TEST(ReportRun, SummaryToAFullDevice) {
  if (testingWindowsTool()) GTEST_SKIP() << "/dev/full is a Linux device";
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
  RunSetup setup;
  setup.program = KORVENAL_REPORT_EXE;
  setup.files = {{"KORVENAL.dat", Triangle}};
  setup.output = OutputTo::FullDevice;
  const RunResult result = runTool(setup);
  EXPECT_EQ(1, result.status);
  EXPECT_EQ("korvenal-report: the summary cannot be written to standard output\n", result.err);
  EXPECT_EQ(8u, result.files.size());
}

// Out of memory (the address space held to 20 MB, a table of 20 000 rows
// and 20 fields) ends the report with one line and status 1, never an
// abort, and leaves no file.
TEST(ReportRun, OutOfMemoryEndsWithOneLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer cannot start in a small address space";
#endif
  if (testingWindowsTool()) GTEST_SKIP() << "the address space is held back through prlimit, natively";
  if (!std::filesystem::exists("/usr/bin/prlimit")) GTEST_SKIP() << "no prlimit on this machine";
  std::vector<std::string> fields;
  for (int field = 0; field < 20; ++field) fields.push_back(std::to_string(field + 1) + ".00");
  std::string table = headerLine(fields);
  const char* const quarters[] = {".000", ".250", ".500", ".750"};
  for (int row = 0; row < 20000; ++row) {
    table += rowLine(std::to_string(1000 + row / 4) + quarters[row % 4],
                     std::vector<std::string>(20, std::to_string(row % 7) + ".000"));
  }
  RunSetup setup;
  setup.program = "/usr/bin/prlimit";
  setup.files = {{"KORVENAL.dat", table}};
  setup.arguments = {"--as=20000000", KORVENAL_REPORT_EXE};
  expectFailure(runTool(setup), 1, "korvenal-report: out of memory\n", setup.files);
  // The same table is read whole when memory is not held back.
  setup.arguments = {"--as=4000000000", KORVENAL_REPORT_EXE};
  EXPECT_EQ(runTool(setup).status, 0);
}

// --help and --version print on standard output with status 0; anything else
// the program does not know is a usage error with status 2 and no files.
TEST(ReportRun, HelpVersionAndUsageErrors) {
  const Files table = {{"KORVENAL.dat", Triangle}};
  const RunResult version = runReport(table, {"--version"});
  EXPECT_EQ(0, version.status);
  EXPECT_EQ("korvenal-report " KORVENAL_VERSION "\n", version.out);
  EXPECT_EQ(table, version.files);

  const RunResult help = runReport(table, {"--help"});
  EXPECT_EQ(0, help.status);
  EXPECT_EQ(0u, help.out.find("usage: korvenal-report [options] [TABLE | TABLE... --out DIR]\n"));
  for (const char* file :
       {"STEM-figures.csv", "STEM-n.svg", "STEM-universal.svg", "STEM-n.csv", "STEM-order.csv"}) {
    EXPECT_NE(std::string::npos, help.out.find(file)) << file;
  }
  EXPECT_EQ("", help.err);
  EXPECT_EQ(table, help.files);

  const std::pair<std::vector<std::string>, std::string> usage[] = {
      {{"--plot"}, "unknown option --plot"},
      {{"-x"}, "unknown option -x"},
      // Shown as korvenal shows a value: control bytes as \xHH, cut at 40 bytes.
      {{"-\x1b[2J\x07"}, "unknown option -\\x1B[2J\\x07"},
      {{"--" + std::string(60, 'x')}, "unknown option --" + std::string(38, 'x') + "..."},
      {{"a.dat", "b.dat"}, "more than one table given: joining tables needs --out DIR"},
      {{"--copies", "1"}, "--copies takes a whole number of copies from 2 to 1000000, not 1"},
      {{"--seed=x"}, "--seed takes a whole number, not x"},
      {{"--moment-error", "-1"}, "--moment-error takes emu, 0 or above, not -1"},
      {{"--temperature-error=nan"}, "--temperature-error takes K, 0 or above, not nan"},
      {{"--mass-error"}, "--mass-error needs a value"},
      {{""}, "the table's name is empty"},
      {{"-"}, "unknown option -"},
  };
  for (const auto& [arguments, message] : usage) {
    expectFailure(
        runReport(table, arguments), 2,
        "korvenal-report: " + message + "\nusage: korvenal-report [options] [TABLE | TABLE... --out DIR]\n",
        table);
  }
  // After "--" a name that begins with '-' is a table.
  const RunResult dashed = runReport({{"-t.dat", Triangle}}, {"--", "-t.dat"});
  EXPECT_EQ(0, dashed.status) << dashed.err;
  EXPECT_EQ(1u, dashed.files.count("-t-figures.csv"));
}

}  // namespace
}  // namespace korvenal::testing

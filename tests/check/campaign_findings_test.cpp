// What a realistic campaign showed the check must catch (a cut file, a hole
// in a branch, a table that cannot be written, an empty or misnamed data
// file, decimal commas in a data file), the noise it must leave out (note
// rows, a whole-campaign file's findings once per file), and its usage
// errors. Every case compares the checker's whole output; the numbers in it
// are worked out by hand in each case's comment.
#include <string>
#include <vector>

#include "check/branch_gaps.h"
#include "check/row_log.h"
#include "check_runs.h"

namespace korvenal::testing {
namespace {

// The facts line of an isotherm whose rows all lie 0.01 above `nominal`
// (held as a float 0.010009765625 away, shown as 0.0100098).
std::string keptFacts(int entry, const std::string& nominal, const std::string& file, int rows,
                      const std::string& fields) {
  const std::string count = std::to_string(rows);
  return "isotherm " + std::to_string(entry) + " at " + nominal + " (" + file + "): " + count +
         " rows read, " + count +
         " kept, 0 dropped (0 faulty, 0 at other temperatures); largest temperature deviation kept "
         "0.0100098; " +
         count + " branch points, field " + fields + " T\r\n";
}

const std::string Titles7 =
    "Comment,Time Stamp (sec),Temperature (K),Magnetic Field (Oe),Moment (emu),Extra,Moment Std. Err. (emu)";

// Control file: fields 0.5 and 1 T, three entries at 300, 302, 304.
const std::string ThreeEntries = "0.01\r\n2 1\r\n0.5 1\r\n300\r\na.dat\r\n302\r\nb.dat\r\n304\r\nc.dat\r\n";

RunSetup threeIsotherms(const std::vector<int>& a, const std::vector<int>& b, const std::vector<int>& c) {
  RunSetup setup;
  setup.files = {{"KORVENAL.inp", ThreeEntries},
                 {"a.dat", fieldsFile(a, "300.01")},
                 {"b.dat", fieldsFile(b, "302.01")},
                 {"c.dat", fieldsFile(c, "304.01")}};
  return setup;
}

std::vector<FindingCase> newFindingCases() {
  RunSetup emptyFile;
  emptyFile.files = {{"KORVENAL.inp", "0.01\r\n2 1\r\n1 2\r\n291\r\nMH_291k_run3.csv\r\n"},
                     {"MH_291k_run3.csv", ""},
                     {"MH_291K_run3.csv", risingFile("291.01")}};
  RunSetup misnamed;
  misnamed.files = {{"KORVENAL.inp", "0.01\r\n2 1\r\n1 2\r\n280\r\niso_280.dat\r\n"},
                    {"iso_281.dat", "x"},   // 1 edit
                    {"iso_28.dat", "x"},    // 1 edit
                    {"iso_180.dat", "x"},   // 1 edit
                    {"iso_282x.dat", "x"},  // 2 edits: fourth, left out
                    {"iso_777.dat", "x"}};  // 3 edits
  RunSetup campaign;
  campaign.files = {
      {"KORVENAL.inp", "0.01\r\n2 1\r\n1 2\r\n300\r\nall.dat\r\n302\r\nall.dat\r\n"},
      {"all.dat",
       crlfLines({"[Header]", "TITLE,x", "[Data]", Titles7, ",1,300.01,0,0,5,0.1", ",1,300.01,10000,10,5,0.1",
                  ",1,300.01,20000,20,5,0.1", ",1,300.01,30000,30,5,0.1", ",1,302.01,0,0,5,0.1",
                  ",1,302.01,10000,10,5,0.1", ",1,302.01,20000,20,5,0.1", ",1,302.01,30000,30,5,0.1"})}};
  const std::string campaignFacts =
      "; largest temperature deviation kept 0.0100098; 4 branch points, field 0 to 3 T\r\n";
  // clang-format off
  return {
      // Line 6 has 7 comma-separated columns; the three other rows 10.
      {"a kept row with fewer columns than most",
       withFile("a.dat", dataFile({row("300.01", "0", "0"), ",12.5,300.01,10000,1.5,2.5,10",
                                   row("300.01", "20000", "20"), row("300.01", "30000", "30")})),
       "a.dat:6: 1 kept row(s) with fewer columns than most rows of the file (10): the file looks cut there: "
       "line 6\r\n",
       CleanFacts},
      // The last row (line 8), cut in its moment, has 7 columns and no line end.
      {"a cut last row",
       withFile("a.dat", dataFile({row("300.01", "0", "0"), row("300.01", "10000", "10"),
                                   row("300.01", "20000", "20")}) +
                             ",12.5,300.01,30000,1.5,2.5,3"),
       "a.dat:8: the file ends in this kept row, without a line end: the file looks cut, and the row's last "
       "value may be short of digits (it has 7 columns, most rows 10)\r\n",
       CleanFacts},
      // A note row (line 6) between the rows at 0 T (line 5) and 1 T (line 7).
      {"a note row in the branch",
       withFile("a.dat", dataFile({row("300.01", "0", "0"), "Sample centred,,,,,,", row("300.01", "10000", "10"),
                                   row("300.01", "20000", "20"), row("300.01", "30000", "30")})),
       "a.dat:6: a hole in the branch: this row, between the branch's rows on lines 5 and 7, is dropped as a "
       "note row; the table integrates straight from 0 T to 1 T\r\n",
       "isotherm 1 at 300 (a.dat): 4 rows read, 4 kept, 0 dropped (0 faulty, 0 at other temperatures), 1 note "
       "row(s) passed over; largest temperature deviation kept 0.0100098; 4 branch points, field 0 to 3 T\r\n" +
           FactsB + MassLine1},
      // Two rows faulty in one step: lines 6 and 7 between lines 5 (0 T) and 8 (1 T).
      {"two faulty rows in one step",
       withFile("a.dat", dataFile({row("300.01", "0", "0"), ",12.5,abc,5000,1.5,2.5,5", ",12.5,300.01,x,1,2,3",
                                   row("300.01", "10000", "10"), row("300.01", "20000", "20"),
                                   row("300.01", "30000", "30")})),
       "a.dat:6: 2 row(s) dropped as faulty or incomplete (a value that is not a number, or no temperature, "
       "field or moment): lines 6 and 7\r\n"
       "a.dat:6: a hole in the branch: 2 rows from this line to line 7, between the branch's rows on lines 5 and "
       "8, are dropped (the first as faulty); the table integrates straight from 0 T to 1 T\r\n",
       "isotherm 1 at 300 (a.dat): 6 rows read, 4 kept, 2 dropped (2 faulty, 0 at other temperatures); largest "
       "temperature deviation kept 0.0100098; 4 branch points, field 0 to 3 T\r\n" + FactsB + MassLine1},
      // b.dat has no row at 1 T: steps 0.5, 1, 0.5 (median 0.5); 1 > 1.5 x 0.5,
      // and both neighbours have a point at 1 T. The point after the step, 1.5 T,
      // is on line 7.
      {"a gap the neighbours fill",
       threeIsotherms({0, 5000, 10000, 15000, 20000}, {0, 5000, 15000, 20000}, {0, 5000, 10000, 15000, 20000}),
       "b.dat:7: a hole in the branch: it steps from 0.5 T to 1.5 T here, more than 1.5 times its median step "
       "(0.5 T), while the isotherms at 300 and 304 have points in between (at 1 T and 1 T); a row may be "
       "missing\r\n",
       keptFacts(1, "300", "a.dat", 5, "0 to 2") + keptFacts(2, "302", "b.dat", 4, "0 to 2") +
           keptFacts(3, "304", "c.dat", 5, "0 to 2") + MassLine1},
      // The first entry has one neighbour.
      {"a gap at the first entry",
       threeIsotherms({0, 5000, 15000, 20000}, {0, 5000, 10000, 15000, 20000}, {0, 5000, 15000, 20000}),
       "a.dat:7: a hole in the branch: it steps from 0.5 T to 1.5 T here, more than 1.5 times its median step "
       "(0.5 T), while the isotherm at 302 has a point in between (at 1 T); a row may be missing\r\n"
       "c.dat:7: a hole in the branch: it steps from 0.5 T to 1.5 T here, more than 1.5 times its median step "
       "(0.5 T), while the isotherm at 302 has a point in between (at 1 T); a row may be missing\r\n",
       keptFacts(1, "300", "a.dat", 4, "0 to 2") + keptFacts(2, "302", "b.dat", 5, "0 to 2") +
           keptFacts(3, "304", "c.dat", 4, "0 to 2") + MassLine1},
      {"an empty data file", emptyFile,
       "KORVENAL.inp:5: \"MH_291k_run3.csv\" is empty, and korvenal's run would end at its first read with "
       "F6501 (end of file); an empty file is what a run leaves behind for a name it does not find; did you "
       "mean MH_291K_run3.csv?\r\n",
       "isotherm 1 at 291 (MH_291k_run3.csv): not read\r\n" + MassLine1},
      {"a misnamed data file", misnamed,
       "KORVENAL.inp:5: no file \"iso_280.dat\": korvenal would create it empty, and its run would end with "
       "F6501 (end of file) at the first read of it; did you mean iso_180.dat, iso_28.dat or iso_281.dat?\r\n",
       "isotherm 1 at 280 (iso_280.dat): not read\r\n" + MassLine1},
      // Each row has 12 or 13 columns for the header's 10. Read by korvenal:
      // rows 5 and 6 at temperature 5 (their third value), row 7 faulty at "up".
      {"decimal commas in a data file",
       withFile("a.dat", dataFile({",12,5,300,01,0,0,1,5,2,5,0,0", ",12,5,300,01,10000,0,1,5,2,5,10,0",
                                   ",12,5,300,01,up,1,5,2,5,0,0"})),
       "a.dat:5: 3 row(s) with more values than the column header names (10) and commas between digits: the "
       "file has decimal commas, which korvenal takes for value separators: lines 5, 6 and 7\r\n"
       "a.dat: 0 row(s) lie within 0.25 of the nominal temperature 300 (korvenal keeps only those): the file's "
       "rows lie at 5 (2 rows)\r\n",
       "isotherm 1 at 300 (a.dat): 3 rows read, 0 kept, 3 dropped (1 faulty, 2 at other temperatures); 0 "
       "branch points\r\n" + FactsB + MassLine1},
      // Both entries read the file's column header: one finding naming both.
      {"a whole-campaign file's finding once", campaign,
       "all.dat:4: the column header: korvenal takes the temperature from column 3 (\"Temperature (K)\"), the "
       "field from column 4 (\"Magnetic Field (Oe)\") and the moment from column 7 (\"Moment Std. Err. "
       "(emu)\"); this header names the temperature in column 3, the field in (Oe) in column 4 and the moment "
       "in (emu) in column 5 (entries at 300 and 302)\r\n",
       "isotherm 1 at 300 (all.dat): 8 rows read, 4 kept, 4 dropped (0 faulty, 4 at other temperatures)" +
           campaignFacts + "isotherm 2 at 302 (all.dat): 8 rows read, 4 kept, 4 dropped (0 faulty, 4 at other "
           "temperatures)" + campaignFacts + MassLine1},
  };
  // clang-format on
}

TEST(CheckCampaignFindings, EachDataSetGivesExactlyItsFindings) {
  for (const FindingCase& c : newFindingCases()) expectFindings(c);
}

// The rules that keep ordinary data clean, each with its facts.
TEST(CheckCampaignFindings, OrdinaryDataSetsAreClean) {
  // A last line without its line end that holds no kept row is a fact.
  expectClean(
      withFile("a.dat", risingFile("300.01") + row("305", "0", "0")),
      "isotherm 1 at 300 (a.dat): 5 rows read, 4 kept, 1 dropped (0 faulty, 1 at other temperatures); "
      "largest temperature deviation kept 0.0100098; 4 branch points, field 0 to 3 T; the file's last "
      "line has no line end\r\n" +
          FactsB + MassLine1);
  // Note rows before the first and after the last kept row are counted, not reported.
  expectClean(
      withFile("a.dat", dataFile({"Sample centred,,,,,,", row("300.01", "0", "0"),
                                  row("300.01", "10000", "10"), row("300.01", "20000", "20"),
                                  row("300.01", "30000", "30"), "Note: field set,84600,300,0,1,2,3"})),
      "isotherm 1 at 300 (a.dat): 4 rows read, 4 kept, 0 dropped (0 faulty, 0 at other temperatures), 2 "
      "note row(s) passed over; largest temperature deviation kept 0.0100098; 4 branch points, field 0 "
      "to 3 T\r\n" +
          FactsB + MassLine1);
  // A gap the neighbour shares: a.dat and b.dat both lack 1 T, so a.dat's
  // one neighbour and b.dat's first neighbour have no point in it.
  expectClean(
      threeIsotherms({0, 5000, 15000, 20000}, {0, 5000, 15000, 20000}, {0, 5000, 10000, 15000, 20000}),
      keptFacts(1, "300", "a.dat", 4, "0 to 2") + keptFacts(2, "302", "b.dat", 4, "0 to 2") +
          keptFacts(3, "304", "c.dat", 5, "0 to 2") + MassLine1);
  // A neighbour's point next to an end of a wide step is the same field
  // picked a little apart (thinned branches of a series), not a missing row:
  // b.dat steps 0.5 to 1.5 T (twice its median 0.5), and its neighbours'
  // points at 0.6 T lie 0.1 T from the step's end, within a quarter of it.
  expectClean(threeIsotherms({0, 6000, 15000, 20000}, {0, 5000, 15000, 20000}, {0, 6000, 15000, 20000}),
              keptFacts(1, "300", "a.dat", 4, "0 to 2") + keptFacts(2, "302", "b.dat", 4, "0 to 2") +
                  keptFacts(3, "304", "c.dat", 4, "0 to 2") + MassLine1);
  // A gap within 1.5 times the median step: steps 0.5 0.5 0.75 (median 0.5).
  expectClean(
      threeIsotherms({0, 5000, 10000, 17500}, {0, 5000, 10000, 17500}, {0, 5000, 10000, 15000, 17500}),
      keptFacts(1, "300", "a.dat", 4, "0 to 1.75") + keptFacts(2, "302", "b.dat", 4, "0 to 1.75") +
          keptFacts(3, "304", "c.dat", 5, "0 to 1.75") + MassLine1);
}

// The two cases of the trial that gave a wrong table with exit status 0,
// rebuilt small. Rows in the instrument's layout, 10 columns.
std::string trialRow(const std::string& temperature, const std::string& field, const std::string& moment) {
  return ",84600.00," + temperature + "," + field + ",327.00,100.0," + moment + ",6.98e-06,0.9980,up";
}

// The 327 K file cut inside its last row's moment: "7.2265" for
// "7.22650000e-01", and no line end after it.
TEST(CheckCampaignFindings, TrialCutFile) {
  const auto isotherm = [](const std::string& t, bool cut) {
    std::string bytes =
        dataFile({trialRow(t, "0", "0"), trialRow(t, "10000", "2.50000000e-01"),
                  trialRow(t, "20000", "4.20000000e-01"), trialRow(t, "30000", "5.50000000e-01"),
                  trialRow(t, "40000", "6.50000000e-01")});
    return bytes + (cut ? ",84600.00," + t + ",50000,327.00,100.0,7.2265"
                        : trialRow(t, "50000", "7.22650000e-01") + "\r\n");
  };
  RunSetup setup;
  setup.files = {{"KORVENAL.inp",
                  "0.01\r\n2 1\r\n1 5\r\n324\r\niso_324K.dat\r\n327\r\niso_327K.dat\r\n330\r\n"
                  "iso_330K.dat\r\n"},
                 {"iso_324K.dat", isotherm("324.01", false)},
                 {"iso_327K.dat", isotherm("327.01", true)},
                 {"iso_330K.dat", isotherm("330.01", false)}};
  const RunResult result = runCheck(setup);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(
      result.out,
      "iso_327K.dat:10: the file ends in this kept row, without a line end: the file looks cut, and the "
      "row's last value may be short of digits (it has 7 columns, most rows 10)\r\n" +
          keptFacts(1, "324", "iso_324K.dat", 6, "0 to 5") +
          keptFacts(2, "327", "iso_327K.dat", 6, "0 to 5") +
          keptFacts(3, "330", "iso_330K.dat", 6, "0 to 5") + MassLine1 + "1 finding\r\n");
}

// The 279 K file's 0.25 T row (line 6) lies 0.3 from the nominal
// temperature while the rows around it are kept: a hole from 0 T to 0.5 T.
// The step is also twice the median step (0.25 T) with 0.25 T points on
// both sides; said once.
TEST(CheckCampaignFindings, TrialHoleInABranch) {
  const std::vector<int> fields = {0, 2500, 5000, 7500, 10000};
  std::string hole = fieldsFile(fields, "279.01");
  hole.replace(hole.find(",279.01,2500,"), 13, ",279.30,2500,");
  RunSetup setup;
  setup.files = {{"KORVENAL.inp",
                  "0.01\r\n2 1\r\n0.25 1\r\n277\r\niso_277K.dat\r\n279\r\niso_279K.dat\r\n281\r\n"
                  "iso_281K.dat\r\n"},
                 {"iso_277K.dat", fieldsFile(fields, "277.01")},
                 {"iso_279K.dat", hole},
                 {"iso_281K.dat", fieldsFile(fields, "281.01")}};
  const RunResult result = runCheck(setup);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(
      result.out,
      "iso_279K.dat: 1 of the 5 rows within 0.5 of the nominal temperature 279 lie outside korvenal's 0.25 "
      "window (4 inside): the file's rows lie at 279 (5 rows)\r\n"
      "iso_279K.dat:6: a hole in the branch: this row, between the branch's rows on lines 5 and 7, is "
      "dropped for its temperature 279.3, more than 0.25 from the nominal temperature 279; the table "
      "integrates straight from 0 T to 0.5 T\r\n" +
          keptFacts(1, "277", "iso_277K.dat", 5, "0 to 1") +
          "isotherm 2 at 279 (iso_279K.dat): 5 rows read, 4 kept, 1 dropped (0 faulty, 1 at other "
          "temperatures); largest temperature deviation kept 0.0100098; 4 branch points, field 0 to 1 T\r\n" +
          keptFacts(3, "281", "iso_281K.dat", 5, "0 to 1") + MassLine1 + "2 findings\r\n");
}

// The median step, exactly: fields that floats hold exactly.
TEST(CheckCampaignFindings, MedianStep) {
  const auto isotherm = [](std::initializer_list<float> fields) {
    Isotherm points;
    for (const float field : fields) points.points[points.count++] = {field, 0.0f};
    return points;
  };
  EXPECT_EQ(check::medianStep(isotherm({0.0f, 0.25f, 0.5f, 1.0f})), 0.25);  // 0.25 0.25 0.5
  EXPECT_EQ(check::medianStep(isotherm({0.0f, 0.125f, 0.375f, 0.75f, 1.25f})),
            0.3125);                                                 // mean of 0.25, 0.375
  EXPECT_EQ(check::medianStep(isotherm({2.0f, 1.0f, 0.5f})), 0.75);  // steps in magnitude
  EXPECT_EQ(check::medianStep(isotherm({1.0f})), 0.0);
}

TEST(CheckCampaignFindings, NoteRows) {
  EXPECT_TRUE(check::isNoteRow("Sample centred,,,,,,"));
  EXPECT_TRUE(check::isNoteRow("Note: field set,84600,300,0,1,2,3,text beyond the seventh"));
  EXPECT_TRUE(check::isNoteRow("Note"));
  EXPECT_FALSE(check::isNoteRow(",12.5,abc,0,1,2,3"));  // no text in the first column
  EXPECT_FALSE(check::isNoteRow("12,5"));               // a number first
  EXPECT_FALSE(check::isNoteRow("Note,84600,3x0"));     // a faulty number among the seven
}

// Permission cases (a table that cannot be written, a data file that cannot
// be read) run as user nobody when the tests run as root (root may write
// anything); they are skipped, with the reason, where that cannot be done or
// the file system ignores permissions. korvenal itself is run on the same
// files, to see that the check says what korvenal does.
class TableCannotBeWritten : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const auto skip = asUnprivileged(setup)) GTEST_SKIP() << *skip;
  }
  RunSetup setup = cleanRun();
};

TEST_F(TableCannotBeWritten, AReadOnlyFolderWithoutATable) {
  setup.readOnlyDirectory = true;
  const RunResult result = runCheck(setup);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(
      result.out,
      "KORVENAL.dat: this folder is not writable for you, so no table can be made in it: korvenal would go "
      "through every pause and only then, at the table, end with F6414 (access to the file denied)\r\n" +
          CleanFacts + "1 finding\r\n");
  const RunResult run = runTool(setup);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(
      run.err.ends_with("run-time error F6414: OPEN(KORVENAL.dat)\r\n- access to the file denied\r\n"))
      << run.err;
}

TEST_F(TableCannotBeWritten, AReadOnlyTable) {
  setup.files["KORVENAL.dat"] = "old table\r\n";
  setup.readOnly = {"KORVENAL.dat"};
  const RunResult result = runCheck(setup);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(
      result.out,
      "KORVENAL.dat: the table there is not writable for you: korvenal would go through every pause and "
      "only then, at the table, end with F6421 (write refused: no write access or file locked)\r\n" +
          CleanFacts + "1 finding\r\n");
  const RunResult run = runTool(setup);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(
      run.err.ends_with("run-time error F6421: WRITE(KORVENAL.dat)\r\n- write refused: no write access or "
                        "file locked\r\n"))
      << run.err;
}

// A data file korvenal cannot open for reading either.
TEST_F(TableCannotBeWritten, AnUnreadableDataFile) {
  setup.unreadable = {"a.dat"};
  const RunResult result = runCheck(setup);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "KORVENAL.inp:5: \"a.dat\" cannot be read, so korvenal's run will end here\r\n"
            "isotherm 1 at 300 (a.dat): not read\r\n" +
                FactsB + MassLine1 + "1 finding\r\n");
  const RunResult run = runTool(setup);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.ends_with("run-time error F6414: OPEN(a.dat)\r\n- access to the file denied\r\n"))
      << run.err;
}

// korvenal rewrites an existing table in place: a read-only folder is fine.
TEST_F(TableCannotBeWritten, AWritableTableInAReadOnlyFolderIsClean) {
  setup.files["KORVENAL.dat"] = "old table\r\n";
  setup.readOnlyDirectory = true;
  expectClean(setup, CleanFacts);
  const RunResult run = runTool(setup);
  EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace
}  // namespace korvenal::testing

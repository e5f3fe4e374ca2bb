// korvenal-import from outside: small exports, each with the summary, the
// exit status and every file it leaves, byte for byte; the inputs it cannot
// convert, each with its message and nothing left in DIR; --split and
// --force; --help, --version and usage errors.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "import/import_exports.h"

namespace korvenal::testing {
namespace {

// One row of the SmallExports table: a label printed beside any failed expectation, the input
// files, the command line, the whole expected standard output, and the files expected under out,
// all compared byte for byte.
struct Case {
  const char* what;
  Files inputs;
  std::vector<std::string> arguments;
  std::string summary;
  Files written;
};

// Each export, its summary and every file written, byte for byte.
TEST(ImportRun, SmallExports) {
  // All three cases must succeed with nothing on standard error. In the second, the field column
  // is in tesla, so 3 T is written as 30000 Oe. In the third, the moment is in A m2, so 0.003 A m2
  // becomes 3 emu and -0.0001 becomes -0.1 (1 A m2 = 1000 emu). The second and third each hold one
  // isotherm, so their summaries carry the one-isotherm note and their controls list a single
  // temperature.
  const Case cases[] = {
      {"two isotherms in one comma-separated file, CR LF, the mass in mg",
       {{"run.dat", TwoIsotherms}},
       {"run.dat", "--out", "out"},
       TwoIsothermsSummary + next("out"),
       TwoIsothermsWritten},

      {"tab-separated, LF, the DC columns, no line end at the end, the field in T, the falling branch",
       {{"run.tsv",
         "[Header]\nINFO\t20.0\tSAMPLE_MASS\n[Data]\n"
         "Comment\tTemperature (K)\tMagnetic Field (T)\tMoment (emu)\tDC Moment Free Ctr (emu)\t"
         "DC Moment Err Free Ctr (emu)\n"
         "\t250.00\t3\t\t0.30\t0.001\n"
         "\t250.01\t2\t\t0.25\t0.001\n"
         "\t249.99\t1\t\t0.15\t0.001\n"
         "\t250.02\t0.5\t\t0.08\t\n"
         "\t250.00\t0\t\t0.001\t0.001"}},
       {"run.tsv", "--out=out", "--mass", "0.02", "--branch", "falling", "--fields", "0.5,1"},
       "run.tsv: 5 rows read, 5 measurements, 0 notes, 0 settling rows\n"
       "  temperature from \"Temperature (K)\", field from \"Magnetic Field (T)\", moment from \"DC Moment "
       "Free Ctr "
       "(emu)\" (\"Moment (emu)\" is empty on every row), error from \"DC Moment Err Free Ctr (emu)\"\n"
       "  isotherm at 250 K, lines 5 to 9: 5 rows, spread 0.010 K rms (249.990 to 250.020); 1 segment: 3.000 "
       "to "
       "0.000 T\n"
       "    branch: segment 1 (falling), 5 rows, 5 points, 3.000 to 0.000 T\n"
       "mass 0.02 g, from --mass\n"
       "table fields 0.5 1 T (--fields)\n"
       "sweep direction -1: korvenal keeps the falling branches and puts each in rising order itself\n"
       "note: one isotherm only: korvenal's table needs two neighbouring temperatures\n"
       "wrote out: KORVENAL.inp and 1 data file, 250 to 250 K\n" +
           next("out"),
       {{"out/KORVENAL.inp", crlf({"0.02", "2 -1", "0.5 1", "250", "T250.00K.dat"})},
        {"out/T250.00K.dat",
         crlf({"; korvenal-import: the isotherm at 250 K from run.tsv, lines 5 to 9, segment 1 (falling)",
               "INFO,HARMONICS,1", "INFO,MASS(mg),    20.0000000,sample mass", WrittenColumns,
               ",,250,30000,,,0.3,0.001", ",,250.01,20000,,,0.25,0.001", ",,249.99,10000,,,0.15,0.001",
               ",,250.02,5000,,,0.08", ",,250,0,,,0.001,0.001"})}}},

      {"older names, the mass in grams, the moment in A m2, a full loop, --segment 5",
       {{"old.dat", crlf({"[Header]", "INFO, WEIGHT, 0.0250", "[Data]",
                          "Comment,Time Stamp (sec),Temperature (K),Field (Oe),Long Moment (A m2)",
                          ",1,10.00,0,0", ",2,10.00,5000,0.002", ",3,10.00,10000,0.003", ",4,10.00,0,0.0001",
                          ",5,10.00,-10000,-0.003", ",6,10.00,0,-0.0001", ",7,10.00,10000,0.003"})}},
       {"old.dat", "--out", "out", "--segment", "5"},
       "old.dat: 7 rows read, 7 measurements, 0 notes, 0 settling rows\n"
       "  temperature from \"Temperature (K)\", field from \"Field (Oe)\", moment from \"Long Moment (A "
       "m2)\", no "
       "error column\n"
       "  isotherm at 10 K, lines 5 to 11: 7 rows, spread 0.000 K rms (10.000 to 10.000); 5 segments: 0.000 "
       "to "
       "1.000 T, 1.000 to 0.000 T, 0.000 to -1.000 T, -1.000 to 0.000 T, 0.000 to 1.000 T\n"
       "    branch: segment 5 (rising), 2 rows, 2 points, 0.000 to 1.000 T\n"
       "mass 0.025 g (25 mg), from the WEIGHT record of old.dat, line 2\n"
       "table fields 0.5 1 T (0.5 T and every whole tesla every branch reaches within 0.01 T; the lowest "
       "branch "
       "top is 1.000 T)\n"
       "sweep direction 1: korvenal keeps the rising branches\n"
       "note: one isotherm only: korvenal's table needs two neighbouring temperatures\n"
       "wrote out: KORVENAL.inp and 1 data file, 10 to 10 K\n" +
           next("out"),
       {{"out/KORVENAL.inp", crlf({"0.025", "2 1", "0.5 1", "10", "T10.00K.dat"})},
        {"out/T10.00K.dat",
         crlf({"; korvenal-import: the isotherm at 10 K from old.dat, lines 5 to 11, segment 5 (rising)",
               "INFO,HARMONICS,1", "INFO,MASS(mg),    25.0000000,sample mass",
               "Comment,Time Stamp (sec),Temperature (K),Magnetic Field (Oe),Set Point (K),Field Rate (Oe/s),"
               "Moment (emu)",
               ",,10,0,,,-0.1", ",,10,10000,,,3"})}}},
  };
  // Each case runs in a fresh RunSetup, so nothing written by one case can reach the next.
  for (const Case& c : cases) {
    RunSetup setup;
    setup.files = c.inputs;
    setup.arguments = c.arguments;
    const RunResult result = runImportTool(setup);
    EXPECT_EQ(result.err, "") << c.what;
    EXPECT_EQ(result.status, 0) << c.what;
    EXPECT_EQ(result.out, c.summary) << c.what;
    // result.files holds every file in the run's directory afterwards, so the inputs must come
    // through unchanged beside the files written into out.
    EXPECT_EQ(result.files, withInputs(c.inputs, c.written)) << c.what;
    // Only out itself may exist afterwards: no part folders, and no folder left beside it.
    EXPECT_EQ(result.folders, Folders{"out"}) << c.what;
  }
}

// The imported folder is korvenal's input as it should be: korvenal-check
// finds nothing in it.
TEST(ImportRun, TheCheckerFindsNothing) {
  // The import runs in a real scratch directory so that korvenal-check, a separate native program,
  // can then read the folder it wrote.
  const ScratchDirectory directory;
  RunSetup import;
  import.directory = directory.path();
  import.files = {{ "run.dat", TwoIsotherms }};
  import.arguments = {"run.dat", "--out", "out"};
  // ASSERT stops the test here if the import failed, since checking a folder that was never
  // written would only add a second, misleading failure.
  ASSERT_EQ(runImportTool(import).status, 0);
  // korvenal-check runs with out as its working directory, so it reads the KORVENAL.inp and data
  // files written there.
  const RunResult checked = runNativeIn(directory.path() + "/out", KORVENAL_CHECK_EXE);
  EXPECT_EQ(checked.status, 0) << checked.out;
  // The checker's report ends in CR LF, so the expected ending includes "\r\n".
  EXPECT_TRUE(checked.out.ends_with("no findings\r\n")) << checked.out;
}

// 300.00 K (lines 5 to 9), 302.00 K (10 to 14), 300.04 K (15 to 19): the
// third repeats the first (0.04 K apart, within 0.05 K).
const std::string Repeated = exportOf({fiveRows("300.00"), fiveRows("302.00"), fiveRows("300.04")});

// Builds the data file expected for one isotherm of fiveRows in run.dat: only the rising segment
// at 0, 1 and 2 T, with the mass fixed at 19.8 mg. `nominal` is the temperature text used in the
// comment line. `temperature` is the text repeated in each row.
std::string branchFile(const std::string& nominal, const std::string& lines, const std::string& temperature) {
  // The first line names the nominal temperature and the input lines, so a written branch file can
  // be traced back to its rows of run.dat.
  return crlf({"; korvenal-import: the isotherm at " + nominal + " K from run.dat, lines " + lines +
                   ", segment 1 (rising)",
               "INFO,HARMONICS,1", "INFO,MASS(mg),    19.8000000,sample mass",
               "Comment,Time Stamp (sec),Temperature (K),Magnetic Field (Oe),Set Point (K),Field Rate (Oe/s),"
               "Moment (emu)",
               ",," + temperature + ",0,,,0", ",," + temperature + ",10000,,,1",
               ",," + temperature + ",20000,,,2"});
}

// Repeated holds 300.00, 302.00 and 300.04 K. --repeat first keeps the 300.00 K isotherm; --repeat
// last keeps the 300.04 K one. Both runs write two data files.
TEST(ImportRun, RepeatedTemperatures) {
  // head, isotherm, branch and tail are the summary pieces both runs share. The runs differ only
  // in where the "not kept" line stands and in the range on the wrote line.
  const std::string head =
      "run.dat: 15 rows read, 15 measurements, 0 notes, 0 settling rows\n"
      "  temperature from \"Temperature (K)\", field from \"Magnetic Field (Oe)\", moment from \"Moment "
      "(emu)\", no "
      "error column\n";
  // Formats the summary line of one fiveRows isotherm. The spread is 0.000 K because all five rows
  // hold one temperature. There are two segments because the sweep rises to 2 T and falls back to
  // 0.
  const auto isotherm = [](const std::string& nominal, const std::string& lines, const std::string& t) {
    return "  isotherm at " + nominal + " K, lines " + lines + ": 5 rows, spread 0.000 K rms (" + t + " to " +
           t + "); 2 segments: 0.000 to 2.000 T, 2.000 to 0.000 T\n";
  };
  // The branch kept is the rising segment of three rows; the two falling rows after the top are
  // not written.
  const std::string branch = "    branch: segment 1 (rising), 3 rows, 3 points, 0.000 to 2.000 T\n";
  // The table fields are 0.5 1 2 T because the lowest branch top is exactly 2.000 T.
  const std::string tail =
      "mass 0.0198 g (19.8 mg), from the SAMPLE_MASS record of run.dat, line 2\n"
      "table fields 0.5 1 2 T (0.5 T and every whole tesla every branch reaches within 0.01 T; the lowest "
      "branch "
      "top is 2.000 T)\n"
      "sweep direction 1: korvenal keeps the rising branches\n";

  RunSetup setup;
  setup.files = {{"run.dat", Repeated}};
  // With --repeat first, the later isotherm at 300.04 K is the one dropped.
  setup.arguments = {"run.dat", "--out", "out", "--repeat", "first"};
  RunResult result = runImportTool(setup);
  EXPECT_EQ(result.status, 0) << result.err;
  // The dropped isotherm still gets its own summary line, but a "not kept" line stands where its
  // branch line would be.
  EXPECT_EQ(result.out,
            head + isotherm("300", "5 to 9", "300.000") + branch + isotherm("302", "10 to 14", "302.000") +
                branch + isotherm("300.04", "15 to 19", "300.040") +
                "    not kept: it repeats the isotherm at 300 K, lines 5 to 9 of run.dat, and --repeat "
                "first keeps that one\n" +
                tail + "wrote out: KORVENAL.inp and 2 data files, 300 to 302 K\n" + next("out"));
  // The "3 1" line gives the field count and the sweep direction. The temperatures follow in
  // ascending order, each with its data file name, so 302 comes after 300.
  EXPECT_EQ(result.files,
            withInputs(setup.files, {{"out/KORVENAL.inp", crlf({"0.0198", "3 1", "0.5 1 2", "300",
                                                                "T300.00K.dat", "302", "T302.00K.dat"})},
                                     {"out/T300.00K.dat", branchFile("300", "5 to 9", "300")},
                                     {"out/T302.00K.dat", branchFile("302", "10 to 14", "302")}}));

  // With --repeat last, the first 300 K isotherm is dropped. Its "not kept" line names the later
  // isotherm that replaces it.
  setup.arguments = {"run.dat", "--out", "out", "--repeat", "last"};
  result = runImportTool(setup);
  EXPECT_EQ(result.status, 0) << result.err;
  // The range on the wrote line now starts at 300.04 K, the temperature of the isotherm kept.
  EXPECT_EQ(result.out,
            head + isotherm("300", "5 to 9", "300.000") +
                "    not kept: the isotherm at 300.04 K, lines 15 to 19 of run.dat repeats it, and "
                "--repeat last keeps that one\n" +
                isotherm("302", "10 to 14", "302.000") + branch + isotherm("300.04", "15 to 19", "300.040") +
                branch + tail + "wrote out: KORVENAL.inp and 2 data files, 300.04 to 302 K\n" + next("out"));
  // The kept isotherm's file is named after its own temperature, T300.04K.dat, and its rows keep
  // 300.04.
  EXPECT_EQ(result.files,
            withInputs(setup.files, {{"out/KORVENAL.inp", crlf({"0.0198", "3 1", "0.5 1 2", "300.04",
                                                                "T300.04K.dat", "302", "T302.00K.dat"})},
                                     {"out/T300.04K.dat", branchFile("300.04", "15 to 19", "300.04")},
                                     {"out/T302.00K.dat", branchFile("302", "10 to 14", "302")}}));
}

// However small the tolerance, two isotherms 0.001 K apart (whose data
// files would both be named T300.00K.dat) are a repeat, never two files of
// one name.
TEST(ImportRun, OneNominalTemperatureIsARepeatWhateverTheTolerance) {
  RunSetup setup;
  setup.files = {{"run.dat", exportOf({fiveRows("300.000"), fiveRows("302.00"), fiveRows("300.001")})}};
  // A tolerance of 1e-10 K would by itself let 300.000 and 300.001 K pass as two isotherms, whose
  // files would share the name T300.00K.dat.
  setup.arguments = {"run.dat", "--out", "out", "--tolerance", "1e-10"};
  const RunResult result = runImportTool(setup);
  EXPECT_EQ(result.status, 1);
  // The message names the rule actually applied, the larger of 0.05 K and three times the rows'
  // scatter, not the tolerance given on the command line.
  EXPECT_EQ(
      result.err,
      "run.dat:15: the isotherm at 300.001 K, lines 15 to 19 repeats the isotherm at 300 K, lines 5 to 9 of "
      "run.dat: their temperatures lie no further apart than the larger of 0.05 K and three times their "
      "rows' scatter; give --repeat first or --repeat last to keep one of them\n");
  // The refusal leaves only the input, and no folder at all.
  EXPECT_EQ(result.files, setup.files);
  EXPECT_TRUE(result.folders.empty());
  // The same arguments plus --repeat last turn the refusal into a successful run.
  setup.arguments.insert(setup.arguments.end(), {"--repeat", "last"});
  EXPECT_EQ(runImportTool(setup).status, 0);
}

// A field of 1e34 T is shown with all its digits (the exact value of the
// double 1e34), never cut to a number a thousand times too small.
TEST(ImportRun, HugeFieldsAreShownWhole) {
  RunSetup setup;
  // The field column is in tesla. The sweep falls from 1e34 T to 0 and rises back, which gives the
  // two segments matched below.
  setup.files = {{"run.dat", crlf({"[Header]", "INFO,19.8,SAMPLE_MASS", "[Data]",
                                   "Comment,Temperature (K),Magnetic Field (T),Moment (emu)", ",300,1e34,2",
                                   ",300,5e33,1", ",300,0,0", ",300,5e33,1.1", ",300,1e34,2.1"})}};
  // --branch falling keeps the segment that falls from 1e34 T; the test itself checks only the
  // segment list in the summary.
  setup.arguments = {"run.dat", "--out", "out", "--branch", "falling"};
  const RunResult result = runImportTool(setup);
  EXPECT_EQ(result.status, 0) << result.err;
  // Fields are printed in tesla with three decimals. For 1e34 this is the exact decimal value of
  // the nearest double, 34 integer digits long.
  const std::string huge = "9999999999999999455752309870428160.000";
  EXPECT_NE(result.out.find("; 2 segments: " + huge + " to 0.000 T, 0.000 to " + huge + " T\n"),
            std::string::npos)
      << result.out;
}

// An empty folder given as DIR stays that folder: its permissions (here
// private, with the set-group-ID bit) are kept, not replaced by a new
// folder's.
TEST(ImportRun, AnEmptyFolderKeepsItsPermissions) {
  // The case rests on mode bits and the set-group-ID bit, which chmod sets only on POSIX systems.
  if (testingWindowsImport()) GTEST_SKIP() << "permission bits are a POSIX case";
  const ScratchDirectory directory;
  // mkdir's mode is masked by the process umask, so the chmod that follows sets 02700 exactly,
  // set-group-ID included.
  ASSERT_EQ(mkdir((directory.path() + "/out").c_str(), 0700), 0);
  ASSERT_EQ(chmod((directory.path() + "/out").c_str(), 02700), 0);
  RunSetup setup;
  setup.directory = directory.path();
  setup.files = {{"run.dat", TwoIsotherms}};
  setup.arguments = {"run.dat", "--out", "out"};
  const RunResult result = runImportTool(setup);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.files, withInputs(setup.files, TwoIsothermsWritten));
  // The struct is value-initialised, so its fields are zero if stat fails before the ASSERT stops
  // the test.
  struct stat info {};
  ASSERT_EQ(stat((directory.path() + "/out").c_str(), &info), 0);
  // Masking with 07777 drops the file-type bits of st_mode. What is left is the permission bits
  // together with set-user-ID, set-group-ID and sticky.
  EXPECT_EQ(info.st_mode & 07777, 02700u);
}

// Demagnetisation: N 0.25, 5 g/cm3, 0.02 g, so H_int = H - 250 pi m (m in
// emu): 0 Oe at 2 emu lies at -1570.8 Oe and is left out; 2000 Oe at 2 emu
// gives 429.20367 Oe, 10000 Oe at 2.2 emu 8272.124, 20000 at 2.4 18115.045,
// 30000 Oe at 2.5 emu 28036.504 Oe (correction 625 pi Oe, 0.196 T). The grid
// starts at 429.20367 Oe, each step half the measured step around it:
// 7842.92 / 2 = 3921.46 -> 4350.664 (2 + 0.5 x 0.2 = 2.1 emu), 8272.124;
// 9842.92 / 2 -> 13193.584 (2.3 emu), 18115.045; 9921.46 / 2 -> 23075.773
// (2.45 emu), and the top: 7 fields, 3 of them interpolated.
TEST(ImportRun, DemagnetisationCorrected) {
  // The SAMPLE_MASS record of 20 mg gives 0.02 g. At 5 g/cm3 that is a volume of 0.004 cm3, so 4
  // pi N m / V = 4 pi x 0.25 x 250 m = 250 pi m Oe.
  RunSetup setup;
  setup.files = {{"run.dat", exportOf({{",300,0,2.0", ",300,2000,2.0", ",300,10000,2.2", ",300,20000,2.4",
                                        ",300,30000,2.5"}},
                                      "INFO,20,SAMPLE_MASS")}};
  // --demag and --density together turn on the correction; the table fields are then read against
  // internal fields.
  setup.arguments = {"run.dat", "--out", "out", "--demag", "0.25", "--density", "5"};
  const RunResult result = runImportTool(setup);
  // Standard error is checked apart from the status so that an unexpected warning shows up in its
  // own failed expectation.
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  // The 0 Oe row falls below zero internal field and is left out, which leaves four points. The
  // lowest of them, 429.20367 Oe, is the 0.043 T shown. The table fields stay 0.5 1 2 because the
  // corrected top is 2.804 T.
  EXPECT_EQ(
      result.out,
      "run.dat: 5 rows read, 5 measurements, 0 notes, 0 settling rows\n"
      "  temperature from \"Temperature (K)\", field from \"Magnetic Field (Oe)\", moment from \"Moment "
      "(emu)\", "
      "no error column\n"
      "  isotherm at 300 K, lines 5 to 9: 5 rows, spread 0.000 K rms (300.000 to 300.000); 1 segment: 0.000 "
      "to "
      "3.000 T\n"
      "    branch: segment 1 (rising), 5 rows, 1 at or below zero internal field left out, 4 points, 0.043 "
      "to 2.804 T; largest correction 0.196 T, 3 points interpolated onto the grid\n"
      "mass 0.02 g (20 mg), from the SAMPLE_MASS record of run.dat, line 2\n"
      "table fields 0.5 1 2 T (0.5 T and every whole tesla every branch reaches within 0.01 T; the lowest "
      "branch top is 2.804 T)\n"
      "sweep direction 1: korvenal keeps the rising branches\n"
      "demagnetisation: N 0.25, density 5 g/cm3; largest correction 0.196 T\n"
      "integrals from 0.0429 T internal field: the lowest every isotherm reaches; one grid of 7 internal "
      "fields up to 2.8037 T (the lowest top), 3 points interpolated\n"
      "note: one isotherm only: korvenal's table needs two neighbouring temperatures\n"
      "wrote out: KORVENAL.inp and 1 data file, 300 to 300 K\n" +
          next("out"));
  // The column is renamed "Internal Field (Oe)" and seven rows are written: four measured and
  // three interpolated. The interpolated moments are held in single precision, so 2.1 shows as
  // 2.1000001.
  EXPECT_EQ(
      result.files,
      withInputs(setup.files,
                 {{"out/KORVENAL.inp", crlf({"0.02", "3 1", "0.5 1 2", "300", "T300.00K.dat"})},
                  {"out/T300.00K.dat",
                   crlf({"; korvenal-import: the isotherm at 300 K from run.dat, lines 5 to 9, segment 1 "
                         "(rising)",
                         "; fields corrected for demagnetisation: N 0.25, density 5 g/cm3",
                         "INFO,HARMONICS,1", "INFO,MASS(mg),    20.0000000,sample mass",
                         "Comment,Time Stamp (sec),Temperature (K),Internal Field (Oe),Set Point (K),Field "
                         "Rate (Oe/s),Moment (emu)",
                         ",,300,429.20367,,,2", ",,300,4350.664,,,2.1000001", ",,300,8272.124,,,2.2",
                         ",,300,13193.584,,,2.3", ",,300,18115.045,,,2.4", ",,300,23075.773,,,2.45",
                         ",,300,28036.504,,,2.5"})}}));
}

// The default fields go up to the highest whole tesla every branch reaches
// within 0.01 T: a top reading of 49999.7 Oe reaches 5 T, one of 49899 Oe
// (4.9899 T) only 4 T; a top of 25 T stops at 20 fields.
TEST(ImportRun, DefaultFieldsReachWithinAHundredthOfATesla) {
  // Each case gives the top field in Oe as written in the export, the control's
  // count-and-direction line, its field line, and the summary line expected.
  const struct {
    const char* top;
    const char* count;
    const char* fields;
    const char* line;
  } cases[] = {
      {"49999.7", "6 1", "0.5 1 2 3 4 5",
       "table fields 0.5 1 2 3 4 5 T (0.5 T and every whole tesla every branch reaches "
       "within 0.01 T; the lowest branch top is 5.000 T)\n"},
      {"49899", "5 1", "0.5 1 2 3 4",
       "table fields 0.5 1 2 3 4 T (0.5 T and every whole tesla every branch reaches within "
       "0.01 T; the lowest branch top is 4.990 T)\n"},
      {"250000", "20 1", "0.5 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19",
       "table fields 0.5 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 T (0.5 T and every whole tesla "
       "every branch "
       "reaches within 0.01 T; the lowest branch top is 25.000 T; korvenal takes at most 20 fields)\n"},
  };
  // Two isotherms, 300 and 302 K, each sweeping 0, 2.5 T, top, 2.5 T, 0, so the table needs no
  // one-isotherm note and both reach the same top.
  for (const auto& c : cases) {
    const std::string top = c.top;
    RunSetup setup;
    setup.files = {
        {"run.dat",
         exportOf({{",300,0,0", ",300,25000,1", ",300," + top + ",2", ",300,25000,1.1", ",300,0,0"},
                   {",302,0,0", ",302,25000,1", ",302," + top + ",2", ",302,25000,1.1", ",302,0,0"}})}};
    // No --fields is given, so the fields come from the default rule under test.
    setup.arguments = {"run.dat", "--out", "out"};
    const RunResult result = runImportTool(setup);
    ASSERT_EQ(result.status, 0) << result.err;
    // 49999.7 Oe is 4.99997 T, within 0.01 T of 5 T. 49899 Oe is 4.9899 T, 0.0101 T short of 5 T,
    // so it stops at 4 T. 25 T would give 26 fields but is cut to 20.
    EXPECT_NE(result.out.find(c.line), std::string::npos) << result.out;
    // at() throws if the control file was not written, which fails the test instead of comparing
    // with an empty string.
    const std::string control = result.files.at("out/KORVENAL.inp");
    // The control up to the first temperature line, "300", holds the mass, the count with the
    // sweep direction, and the field list.
    EXPECT_EQ(control.substr(0, control.find("300\r\n")), crlf({"0.0198", c.count, c.fields}));
  }
}

// A branch of 150 points, 0 to 1.49 T every 0.01 T: 100 are written, the
// first and the last among them; near the top the targets 1.49 (k/99)^2 lie
// 0.03 T apart (k = 98: 1.46005 T, point 146), the largest gap left.
TEST(ImportRun, LongBranchThinned) {
  std::vector<std::string> rows;
  // Row k has a field of 100 k Oe (0.01 k T) and a moment of k emu, so each written moment is the
  // index of the row it came from.
  for (int k = 0; k < 150; ++k) rows.push_back(",300," + std::to_string(100 * k) + "," + std::to_string(k));
  RunSetup setup;
  setup.files = {{"run.dat", exportOf({rows})}};
  // No --fields: the thinning applies to the branch whatever table fields are chosen.
  setup.arguments = {"run.dat", "--out", "out"};
  const RunResult result = runImportTool(setup);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find(
                "    branch: segment 1 (rising), 150 rows, 150 points thinned to 100, largest field gap "
                "0.030 T, 0.000 to 1.490 T\n"),
            std::string::npos)
      << result.out;
  const std::string file = result.files.at("out/T300.00K.dat");
  // Four header lines (the comment line, HARMONICS, MASS and the column names) plus 100 data
  // lines, each ending in '\n'.
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 4 + 100);  // four header lines
  // The first two points written are rows 0 and 1, right after the column-name line.
  EXPECT_NE(file.find("Moment (emu)\r\n,,300,0,,,0\r\n,,300,100,,,1\r\n"), std::string::npos);
  // The last two are row 146, the target for k = 98, and row 149, the top. The 0.03 T between them
  // is the gap the summary reports.
  EXPECT_TRUE(file.ends_with(",,300,14600,,,146\r\n,,300,14900,,,149\r\n")) << file.substr(file.size() - 200);
}

// A failing case needs no expected files: every one must leave exactly its inputs.
struct Failing {
  const char* what;
  Files inputs;
  std::vector<std::string> arguments;
  std::string message;
};

// Inputs that cannot be converted: status 1, one line on standard error, no
// output, and nothing left: neither DIR nor the folder written beside it.
TEST(ImportRun, InputsThatCannotBeConverted) {
  // The column line shared by the cases that write their data rows by hand.
  const std::string header = "Comment,Temperature (K),Magnetic Field (Oe),Moment (emu)";
  std::vector<std::vector<std::string>> many;
  for (int t = 300; t <= 400; ++t) many.push_back(fiveRows(std::to_string(t)));
  // Each message is the whole of standard error. A mass of 1e40 mg lies beyond the largest
  // single-precision value, about 3.4e38. The byte 0xB5 is shown escaped as \xB5. The over-long
  // value is cut after 40 bytes and marked with "...".
  const Failing cases[] = {
      {"no mass",
       {{"run.dat", exportOf({fiveRows("300")}, "TITLE,no mass")}},
       {"run.dat", "--out", "out"},
       "run.dat:3: no SAMPLE_MASS or WEIGHT record in the header: give the sample mass with --mass GRAMS\n"},
      {"a zero mass",
       {{"run.dat", exportOf({fiveRows("300")}, "INFO,0,SAMPLE_MASS")}},
       {"run.dat", "--out", "out"},
       "run.dat:2: the SAMPLE_MASS record gives 0 mg: give the sample mass with --mass GRAMS\n"},
      {"a mass that is no number",
       {{"run.dat", exportOf({fiveRows("300")}, "INFO,19.8 mg,SAMPLE_MASS")}},
       {"run.dat", "--out", "out"},
       "run.dat:2: the SAMPLE_MASS record holds \"19.8 mg\", not a number of milligrams: give the sample "
       "mass with "
       "--mass GRAMS\n"},
      {"a mass in milligrams beyond single precision",
       {{"run.dat", exportOf({fiveRows("300")}, "INFO,1e40,SAMPLE_MASS")}},
       {"run.dat", "--out", "out"},
       "run.dat:2: the SAMPLE_MASS record gives 1e40 mg: give the sample mass with --mass GRAMS\n"},
      {"a mass below 0.1 mg",
       {{"run.dat", exportOf({fiveRows("300")}, "INFO,0.05,SAMPLE_MASS")}},
       {"run.dat", "--out", "out"},
       "run.dat:2: the SAMPLE_MASS record gives 0.05 mg, below 0.1 mg: korvenal takes a control-file mass "
       "that "
       "small as \"look in the data files\": give the sample mass with --mass GRAMS\n"},
      {"no temperature column",
       {{"run.dat", crlf({"[Header]", "INFO,19.8,SAMPLE_MASS", "[Data]",
                          "Comment,Temp (K),Magnetic Field (Oe),Moment (emu)", ",300,0,0"})}},
       {"run.dat", "--out", "out"},
       "run.dat:4: no temperature column: none is named \"Temperature (K)\"; name it with "
       "--temperature-column (the column names split at commas into 4)\n"},
      {"a unit that is not converted",
       {{"run.dat", crlf({"[Header]", "INFO,19.8,SAMPLE_MASS", "[Data]",
                          "Comment,Temperature (K),Magnetic Field (G),Moment (emu)", ",300,0,0"})}},
       {"run.dat", "--out", "out"},
       "run.dat:4: column \"Magnetic Field (G)\" gives the field in \"G\", a unit korvenal-import does not "
       "convert: "
       "the field must be in Oe, kOe, T or mT\n"},
      {"an unreadable number in a needed column",
       {{"run.dat",
         crlf({"[Header]", "INFO,19.8,SAMPLE_MASS", "[Data]", header, ",300,0,0", ",300,10000,1.5.2"})}},
       {"run.dat", "--out", "out"},
       "run.dat:6: column \"Moment (emu)\" holds \"1.5.2\", not a number\n"},
      {"a repeated temperature",
       {{"run.dat", Repeated}},
       {"run.dat", "--out", "out"},
       "run.dat:15: the isotherm at 300.04 K, lines 15 to 19 repeats the isotherm at 300 K, lines 5 to 9 of "
       "run.dat: their temperatures lie no further apart than the larger of 0.05 K and three times their "
       "rows' scatter; give --repeat first or --repeat last to keep one of them\n"},
      {"more than 100 isotherms",
       {{"run.dat", exportOf(many)}},
       {"run.dat", "--out", "out"},
       "run.dat:505: isotherm 101 (at 400 K) begins here: korvenal reads at most 100 from one control "
       "file; "
       "--split writes DIR/part1, DIR/part2, ... of at most 100 each, neighbouring parts sharing one "
       "isotherm\n"},
      {"no [Data] line",
       {{"run.dat", crlf({"[Header]", "INFO,19.8,SAMPLE_MASS", header, ",300,0,0"})}},
       {"run.dat", "--out", "out"},
       "run.dat:4: no [Data] line: this is not an export of the [Header] and [Data] layout\n"},
      {"no isotherm: the field never moves",
       {{"run.dat", exportOf({{",300,0,0", ",300,0,0", ",300,50,0", ",300,0,0", ",300,0,0"}})}},
       {"run.dat", "--out", "out"},
       "run.dat: no isotherm found: no 5 or more rows in a row within 0.25 K of one temperature whose field "
       "moves "
       "by more than 0.01 T\n"},
      {"no rising branch",
       {{"run.dat",
         exportOf({{",300,20000,2", ",300,15000,1.5", ",300,10000,1", ",300,5000,0.5", ",300,0,0"}})}},
       {"run.dat", "--out", "out"},
       "run.dat:5: the isotherm at 300 K, lines 5 to 9 has no segment that rises from a field below 0.01 "
       "T: its "
       "segments are 2.000 to 0.000 T; choose one with --branch or --segment K\n"},
      {"a FILE that does not exist", {}, {"nothere.dat", "--out", "out"}, "nothere.dat: no such file\n"},
      {"a FILE that does not exist, and the names of its folder closest to it",
       {{"run.dat", ""}, {"run.data", ""}, {"other.dat", ""}},
       {"run.dta", "--out", "out"},
       "run.dta: no such file; did you mean run.data or run.dat?\n"},  // one edit, then two
      {"a moment column empty on every row",
       {{"run.dat", crlf({"[Header]", "INFO,19.8,SAMPLE_MASS", "[Data]", header, ",300,0,", ",300,10000,",
                          ",300,20000,"})}},
       {"run.dat", "--out", "out"},
       "run.dat: no moment: \"Moment (emu)\" holds no number on any of the 3 rows with a temperature and a "
       "field; name the moment's column with --moment-column\n"},
      {"a long FILE name, shown whole",
       {{"an_export_of_the_campaign_of_2026_sample_B7_gadolinium_low_fields.dat",
         exportOf({fiveRows("300")}, "TITLE,no mass")}},
       {"an_export_of_the_campaign_of_2026_sample_B7_gadolinium_low_fields.dat", "--out", "out"},
       "an_export_of_the_campaign_of_2026_sample_B7_gadolinium_low_fields.dat:3: no SAMPLE_MASS or WEIGHT "
       "record in the header: give the sample mass with --mass GRAMS\n"},
      {"a column name outside ASCII",
       {{"run.dat", crlf({"[Header]", "INFO,19.8,SAMPLE_MASS", "[Data]",
                          "Comment,Temperature (K),Magnetic Field (Oe),Moment (\xb5"
                          "emu)",
                          ",300,0,0"})}},
       {"run.dat", "--out", "out"},
       "run.dat:4: column \"Moment (\\xB5emu)\" gives the moment in \"\\xB5emu\", a unit "
       "korvenal-import does not convert: the moment must be in emu or A m2\n"},
      {"a long value, cut at 40 bytes",
       {{"run.dat", crlf({"[Header]", "INFO,19.8,SAMPLE_MASS", "[Data]", header, ",300,0,0",
                          ",300,10000,1.5.0000000001111111111222222222233333333334444444444"})}},
       {"run.dat", "--out", "out"},
       "run.dat:6: column \"Moment (emu)\" holds \"1.5.000000000111111111122222222223333333...\", not a "
       "number\n"},
      {"two files of different samples",
       {{"a.dat", exportOf({fiveRows("300")})},
        {"b.dat", exportOf({fiveRows("302")}, "INFO,20.1,SAMPLE_MASS")}},
       {"a.dat", "b.dat", "--out", "out"},
       "b.dat:2: the SAMPLE_MASS record gives 20.1 mg, but the SAMPLE_MASS record of a.dat, line 2 gives "
       "0.0198 g: "
       "the isotherms of one table come from one sample; give the mass with --mass GRAMS\n"},
  };
  for (const Failing& c : cases) {
    // Each case runs twice: without out, and with an empty out that exists already. A refusal must
    // leave out as it found it, neither removed nor filled.
    for (const bool outExists : {false, true}) {
      RunSetup setup;
      setup.files = c.inputs;
      setup.arguments = c.arguments;
      if (outExists) setup.folders = {"out"};
      // A fresh setup for each run, so the second run cannot see files the first might have left.
      const RunResult result = runImportTool(setup);
      EXPECT_EQ(result.status, 1) << c.what;
      EXPECT_EQ(result.err, c.message) << c.what;
      EXPECT_EQ(result.out, "") << c.what;
      // Files equal to the inputs means nothing was written into out or into a folder beside it.
      EXPECT_EQ(result.files, c.inputs) << c.what;
      // With outExists, out must survive as an empty folder. Without it, no folder at all may
      // appear.
      EXPECT_EQ(result.folders, outExists ? Folders{"out"} : Folders{}) << c.what;
    }
  }
}

// A folder name longer than a value is shown whole, so that the "next" line
// can be pasted.
TEST(ImportRun, LongFolderNameShownWhole) {
  // Two levels: only the first exists beforehand, so the import makes the last one itself.
  const std::string out = "a_rather_long_folder_name_for_the_campaign_of_2026/sample_B7_gadolinium";
  RunSetup setup;
  setup.folders = {"a_rather_long_folder_name_for_the_campaign_of_2026"};
  setup.files = {{"run.dat", TwoIsotherms}};
  setup.arguments = {"run.dat", "--out", out};
  const RunResult result = runImportTool(setup);
  EXPECT_EQ(result.status, 0) << result.err;
  const std::string wroteOut = "wrote out: KORVENAL.inp and 2 data files, 300 to 302 K\n";
  // Guards the substr below: if the shared summary did not end with this line, cutting off that
  // many bytes would remove other text instead.
  ASSERT_TRUE(TwoIsothermsSummary.ends_with(wroteOut));
  // The whole folder name replaces "out" on the wrote line and is passed unchanged to next.
  EXPECT_EQ(result.out, TwoIsothermsSummary.substr(0, TwoIsothermsSummary.size() - wroteOut.size()) +
                            "wrote a_rather_long_folder_name_for_the_campaign_of_2026/sample_B7_gadolinium: "
                            "KORVENAL.inp and 2 data files, 300 to 302 K\n" +
                            next(out));
}

TEST(ImportRun, WhereItWillNotWrite) {
  // out holds a file that is not the import's, so without --force the import must refuse.
  const Files inputs = {{"run.dat", TwoIsotherms}, {"out/notes.txt", "mine\n"}};
  RunSetup setup;
  setup.folders = {"out"};
  setup.files = inputs;
  // The trailing slash is dropped from the name in the message, which says "out".
  setup.arguments = {"run.dat", "--out", "out/"};
  RunResult result = runImportTool(setup);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "out: the folder holds files already; give --force to write into it\n");
  EXPECT_EQ(result.files, inputs);
  // The refused folder stays, with notes.txt untouched.
  EXPECT_EQ(result.folders, Folders{"out"});

  setup.folders = {};
  // A regular file named out stands where the folder should be. It is refused, and the file is
  // left as it was.
  setup.files = {{"run.dat", TwoIsotherms}, {"out", "a file"}};
  result = runImportTool(setup);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "out: exists and is not a folder\n");
  EXPECT_EQ(result.files, setup.files);

  setup.files = {{"run.dat", TwoIsotherms}};
  setup.folders = {"in"};
  // The FILE given is a folder. It is refused before any output folder is made, so only "in"
  // remains.
  setup.arguments = {"in", "--out", "out"};
  result = runImportTool(setup);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "in: is a folder, not an export\n");
  EXPECT_EQ(result.folders, Folders{"in"});
}

// The folder beside DIR cannot be made: the parent is not writable for the
// user who runs the import.
TEST(ImportRun, ParentFolderNotWritable) {
  // The case relies on POSIX folder permissions, which Windows does not use.
  if (testingWindowsImport()) GTEST_SKIP() << "permission bits are a POSIX case";
  // Root is needed to run the import as user nobody. Root itself would not be stopped by the
  // locked folder's mode.
  if (getuid() != 0) GTEST_SKIP() << "needs root to run the case as user nobody";
  const ScratchDirectory directory;
  RunSetup setup;
  setup.directory = directory.path();
  setup.files = {{"run.dat", TwoIsotherms}};
  setup.folders = {"locked"};
  setup.runAsUser = "nobody";
  setup.arguments = {"run.dat", "--out", "locked/out"};
  // locked gets mode 555, so nobody can read and enter it but cannot make entries in it.
  std::system(
      ("mkdir -p '" + directory.path() + "/locked' && chmod 555 '" + directory.path() + "/locked'").c_str());
  const RunResult result = runImportTool(setup);
  EXPECT_EQ(result.status, 1);
  // The import first tries to make a folder beside DIR, inside locked, and that is where the
  // system refuses.
  EXPECT_EQ(result.err, "locked/out: cannot make a folder beside it to write into: access denied\n");
  // Only locked remains: neither out nor a folder beside it was created.
  EXPECT_EQ(result.folders, Folders{"locked"});
}

TEST(ImportRun, ForceWritesIntoAFolderThatHoldsFiles) {
  const Files inputs = {
      {"run.dat", TwoIsotherms}, {"out/notes.txt", "mine\n"}, {"out/T300.00K.dat", "old\r\n"}};
  RunSetup setup;
  setup.folders = {"out"};
  setup.files = inputs;
  setup.arguments = {"run.dat", "--out", "out", "--force"};
  const RunResult result = runImportTool(setup);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, TwoIsothermsSummary + next("out"));
  // The expected files come from TwoIsothermsWritten, so the old "old\r\n" bytes must be gone.
  Files expected = withInputs({{"run.dat", TwoIsotherms}, {"out/notes.txt", "mine\n"}}, TwoIsothermsWritten);
  EXPECT_EQ(result.files, expected);
  EXPECT_EQ(result.folders, Folders{"out"});
}

// For real: --force into a shared folder with the sticky bit (mode 1777,
// root's) where user nobody owns the old files but root owns the old
// T302.00K.dat; the import runs as nobody. The system refuses to move root's
// file, and the folder keeps its old files, byte for byte.
TEST(ImportRun, ForceIntoAFolderWhereOneOldFileIsAnotherUsersKeepsTheOldFiles) {
  if (testingWindowsImport()) GTEST_SKIP() << "permission bits are a POSIX case";
  if (getuid() != 0) GTEST_SKIP() << "needs root to give the old files two owners and run as user nobody";
  // nobody's uid and gid are needed to give the old files to that user.
  const passwd* nobody = getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  // Outside the run's directory, which is made user nobody's: the folder
  // beside DIR is written by anyone, DIR itself is root's.
  const ScratchDirectory shared;
  // Mode 0777 lets nobody make the folder beside out inside shared.
  ASSERT_EQ(chmod(shared.path().c_str(), 0777), 0);
  const std::string out = shared.path() + "/out";
  ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
  // With the sticky bit set, only a file's owner or the folder's owner may rename or remove an
  // entry. nobody can therefore replace its own old files but not root's T302.00K.dat.
  ASSERT_EQ(chmod(out.c_str(), 01777), 0);
  const Files old = {{"out/KORVENAL.inp", "old control\r\n"},
                     {"out/T300.00K.dat", "old 300\r\n"},
                     {"out/T302.00K.dat", "old 302\r\n"}};
  // The test runs as root, so writeFile leaves every file root's. Every file except T302.00K.dat
  // is then handed to nobody.
  for (const auto& [name, bytes] : old) {
    const std::string path = shared.path() + "/" + name;
    testing::writeFile(path, bytes);
    if (!name.ends_with("T302.00K.dat")) {
      ASSERT_EQ(chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
  }
  RunSetup setup;
  setup.files = {{"run.dat", TwoIsotherms}};
  setup.runAsUser = "nobody";
  setup.arguments = {"run.dat", "--out", out, "--force"};
  const RunResult result = runImportTool(setup);
  // The run fails at the one file nobody may not replace.
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            out + "/T302.00K.dat: cannot be put in place: access denied; the folder is left as it was\n");
  const testing::DirectoryContents left = testing::contentsOf(shared.path());
  // KORVENAL.inp and T300.00K.dat, which nobody could replace, also still hold their old bytes. No
  // file of the new run remains in out.
  EXPECT_EQ(left.files, old);
  // Only out remains in shared: the folder the import wrote beside it is gone as well.
  EXPECT_EQ(left.folders, Folders{"out"});
}

// 101 isotherms of five rows, 300 K to 400 K: two parts of 100 and 2,
// sharing the isotherm at 399 K.
TEST(ImportRun, SplitIntoParts) {
  std::vector<std::vector<std::string>> isotherms;
  for (int t = 300; t <= 400; ++t) isotherms.push_back(fiveRows(std::to_string(t)));
  RunSetup setup;
  setup.files = {{"run.dat", exportOf(isotherms)}};
  setup.arguments = {"run.dat", "--split", "--out", "out"};
  const RunResult result = runImportTool(setup);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.folders, (Folders{"out", "out/part1", "out/part2"}));
  // Both parts' controls start with the same mass, count with sweep direction, and fields.
  std::string control1 = crlf({"0.0198", "3 1", "0.5 1 2"});
  std::string control2 = control1;
  Files expected = setup.files;
  for (int t = 300; t <= 400; ++t) {
    const std::string nominal = std::to_string(t);
    const std::string name = "T" + nominal + ".00K.dat";
    const int first = 5 + 5 * (t - 300);
    const std::string file =
        branchFile(nominal, std::to_string(first) + " to " + std::to_string(first + 4), std::to_string(t));
    // Part 1 takes 300 to 399 K, 100 isotherms. Part 2 takes 399 and 400 K, so the 399 K file is
    // written into both.
    if (t <= 399) {
      control1 += crlf({nominal, name});
      expected["out/part1/" + name] = file;
    }
    if (t >= 399) {
      control2 += crlf({nominal, name});
      expected["out/part2/" + name] = file;
    }
  }
  // The control files are added after the loop, once each part's list of temperatures is complete.
  expected["out/part1/KORVENAL.inp"] = control1;
  expected["out/part2/KORVENAL.inp"] = control2;
  EXPECT_EQ(result.files, expected);
  const std::string part1 = joined("out", "part1");
  const std::string part2 = joined("out", "part2");
  // Both wrote lines come first, then a next line for each part, in part order.
  EXPECT_TRUE(result.out.ends_with("wrote " + part1 + ": KORVENAL.inp and 100 data files, 300 to 399 K\n" +
                                   "wrote " + part2 + ": KORVENAL.inp and 2 data files, 399 to 400 K\n" +
                                   next(part1) + next(part2)))
      << result.out;
  // The 399 K isotherm, the one in both parts, has a branch line ending "in part1 and part2",
  // directly followed by the 400 K isotherm.
  EXPECT_NE(
      result.out.find("    branch: segment 1 (rising), 3 rows, 3 points, 0.000 to 2.000 T; in part1 and "
                      "part2\n  isotherm at 400 K"),
      std::string::npos)
      << result.out;
}

// The files are written, but a summary that cannot go out fails the run.
TEST(ImportRun, SummaryToAFullDevice) {
  // Writes to /dev/full fail with "no space left on device", so the summary cannot be written.
  if (testingWindowsImport()) GTEST_SKIP() << "/dev/full is a Linux device";
  RunSetup setup;
  setup.files = {{"run.dat", TwoIsotherms}};
  setup.arguments = {"run.dat", "--out", "out"};
  // Only standard output goes to the full device. Standard error still carries the message checked
  // below.
  setup.output = OutputTo::FullDevice;
  const RunResult result = runImportTool(setup);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "korvenal-import: the summary cannot be written to standard output\n");
  // The data files are in place already when the summary fails, so they stay written while the run
  // still exits 1.
  EXPECT_EQ(result.files, withInputs(setup.files, TwoIsothermsWritten));
}

TEST(ImportRun, HelpVersionAndUsage) {
  RunSetup setup;
  setup.arguments = {"--version"};
  RunResult result = runImportTool(setup);
  EXPECT_EQ(result.status, 0);
  // --version prints the KORVENAL_VERSION macro after the program's name, with nothing on standard
  // error.
  EXPECT_EQ(result.out, std::string("korvenal-import ") + KORVENAL_VERSION + "\n");
  EXPECT_EQ(result.err, "");

  setup.arguments = {"--help"};
  result = runImportTool(setup);
  EXPECT_EQ(result.status, 0);
  // The help text opens with the usage line and a blank line, and it must list --split.
  EXPECT_TRUE(result.out.starts_with("usage: korvenal-import [options] FILE... --out DIR\n\n")) << result.out;
  EXPECT_NE(result.out.find("  --split "), std::string::npos);
  EXPECT_EQ(result.err, "");

  setup.files = {{"run.dat", TwoIsotherms}};
  // Without --out the run is a usage error: status 2, unlike status 1 for inputs that cannot be
  // converted, and the usage line follows the message.
  setup.arguments = {"run.dat"};
  result = runImportTool(setup);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "korvenal-import: --out DIR is missing: the folder to write korvenal's files into\n"
            "usage: korvenal-import [options] FILE... --out DIR\n");
  // A usage error writes nothing: the input is untouched and no folder is made.
  EXPECT_EQ(result.files, setup.files);
  EXPECT_EQ(result.folders, Folders{});
}

}  // namespace
}  // namespace korvenal::testing

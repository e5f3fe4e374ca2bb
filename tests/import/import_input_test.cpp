// korvenal-import from outside, on what a new user's exports held: a mass
// in the wrong unit, an empty moment column, fields beyond the data, two
// columns of one name, lines ending in CR alone, and an earlier run's
// outputs in the folder written with --force. Each with its exact summary
// line or message, and nothing left where the import refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/import_exports.h"

namespace korvenal::testing {
namespace {

// An earlier run's table, report and critical-exponent files would describe
// other data: --force removes them, and says so; other files stay.
TEST(ImportRun, ForceRemovesEarlierOutputs) {
  RunSetup setup;
  setup.folders = {"out"};
  setup.files = {{"run.dat", TwoIsotherms},
                 {"out/KORVENAL.dat", "old table\r\n"},
                 {"out/KORVENAL.svg", "<svg/>\n"},
                 {"out/KORVENAL-order.csv", "old\r\n"},
                 {"out/KORVENAL-uncertainty.csv", "old\r\n"},
                 {"out/KORVENAL-map.svg", "<svg/>\n"},
                 {"out/KORVENAL.dat.bak", "mine\n"},
                 {"out/notes.txt", "mine\n"}};
  setup.arguments = {"run.dat", "--out", "out", "--force"};
  const RunResult result = runImportTool(setup);
  EXPECT_EQ(result.status, 0) << result.err;
  const std::string wrote = "wrote out: KORVENAL.inp";
  std::string summary = TwoIsothermsSummary;
  summary.insert(
      summary.find(wrote),
      "removed an earlier run's outputs, which describe other data: " + joined("out", "KORVENAL.dat") + " " +
          joined("out", "KORVENAL.svg") + " " + joined("out", "KORVENAL-order.csv") + " " +
          joined("out", "KORVENAL-uncertainty.csv") + " " + joined("out", "KORVENAL-map.svg") + "\n");
  EXPECT_EQ(result.out, summary + next("out"));
  EXPECT_EQ(
      result.files,
      withInputs({{"run.dat", TwoIsotherms}, {"out/KORVENAL.dat.bak", "mine\n"}, {"out/notes.txt", "mine\n"}},
                 TwoIsothermsWritten));
}

// Lines that end in CR alone are read as korvenal-report reads them.
TEST(ImportRun, CarriageReturnLineEnds) {
  std::string crOnly = TwoIsotherms;
  for (std::size_t at = crOnly.find("\r\n"); at != std::string::npos; at = crOnly.find("\r\n", at))
    crOnly.erase(at + 1, 1);
  RunSetup setup;
  setup.files = {{"run.dat", crOnly}};
  setup.arguments = {"run.dat", "--out", "out"};
  const RunResult result = runImportTool(setup);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, TwoIsothermsSummary + next("out"));
  EXPECT_EQ(result.files, withInputs(setup.files, TwoIsothermsWritten));
}

// Two columns of one name: refused, naming both positions, unless the
// column option gives the position to read.
TEST(ImportRun, TwoColumnsOfOneName) {
  const std::string twice =
      crlf({"[Header]", "INFO,19.8,SAMPLE_MASS", "[Data]",
            "Comment,Temperature (K),Magnetic Field (Oe),Moment (emu),Moment (emu)", ",300,0,9,0",
            ",300,10000,9,1", ",300,20000,9,2", ",300,10000,9,1.1", ",300,0,9,0.1"});
  RunSetup setup;
  setup.files = {{"run.dat", twice}};
  setup.arguments = {"run.dat", "--out", "out"};
  RunResult result = runImportTool(setup);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "run.dat:4: columns 4 and 5 are both named \"Moment (emu)\": give the one to read with "
            "--moment-column 4 or --moment-column 5\n");
  EXPECT_EQ(result.files, setup.files);

  setup.arguments = {"run.dat", "--out", "out", "--moment-column", "5", "--fields", "1"};
  result = runImportTool(setup);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.files.at("out/T300.00K.dat").find(",,300,20000,,,2\r\n"), std::string::npos);

  setup.arguments = {"run.dat", "--out", "out", "--moment-column", "6"};
  result = runImportTool(setup);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "run.dat:4: --moment-column 6: there is no column 6, the file has 5\n");
}

// The moment is the first of "Moment (emu)", "Long Moment (emu)" and "DC
// Moment Free Ctr (emu)" that holds numbers: an older export whose DC column
// is empty on every row is read from its long moment; the summary names the
// columns chosen, the error columns of both where rows come from both.
TEST(ImportRun, TheMomentColumnThatHoldsNumbers) {
  const std::string head =
      "Comment,Temperature (K),Field (Oe),DC Moment Free Ctr (emu),DC Moment Err Free Ctr "
      "(emu),Long Moment (emu)";
  RunSetup setup;
  setup.files = {{"old.dat", crlf({"[Header]", "INFO,19.8,SAMPLE_MASS", "[Data]", head, ",300,0,,,0",
                                   ",300,10000,,,1", ",300,20000,,,2", ",300,10000,,,1.1", ",300,0,,,0.1"})}};
  setup.arguments = {"old.dat", "--out", "out", "--fields", "1"};
  RunResult result = runImportTool(setup);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("  temperature from \"Temperature (K)\", field from \"Field (Oe)\", moment from "
                            "\"Long Moment (emu)\", no error column\n"),
            std::string::npos)
      << result.out;

  // All three, the first two empty on every row.
  setup.files = {{"three.dat", crlf({"[Header]", "INFO,19.8,SAMPLE_MASS", "[Data]",
                                     "Comment,Temperature (K),Field (Oe),Moment (emu),Long Moment (emu),DC "
                                     "Moment Free Ctr (emu),DC Moment Err Free Ctr (emu)",
                                     ",300,0,,,0,1e-6", ",300,10000,,,1,2e-6", ",300,20000,,,2,2e-6",
                                     ",300,10000,,,1.1,2e-6", ",300,0,,,0.1,1e-6"})}};
  setup.arguments = {"three.dat", "--out", "out", "--fields", "1"};
  result = runImportTool(setup);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("moment from \"DC Moment Free Ctr (emu)\" (\"Moment (emu)\" and \"Long Moment "
                            "(emu)\" are empty on every row), error from \"DC Moment Err Free Ctr (emu)\"\n"),
            std::string::npos)
      << result.out;

  setup.files = {{"mixed.dat", crlf({"[Header]", "INFO,19.8,SAMPLE_MASS", "[Data]",
                                     "Comment,Temperature (K),Field (Oe),Moment (emu),M. Std. Err. (emu),DC "
                                     "Moment Free Ctr (emu),DC Moment Err Free Ctr (emu)",
                                     ",300,0,0,1e-6,,", ",300,10000,,,1,2e-6", ",300,20000,2,2e-6,,",
                                     ",300,10000,1.1,2e-6,,", ",300,0,0.1,1e-6,,"})}};
  setup.arguments = {"mixed.dat", "--out", "out", "--fields", "1"};
  result = runImportTool(setup);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find(
                "moment from \"Moment (emu)\", and from \"DC Moment Free Ctr (emu)\" on 1 row where "
                "it is empty, error from \"M. Std. Err. (emu)\" and \"DC Moment Err Free Ctr (emu)\"\n"),
            std::string::npos)
      << result.out;
}

// A mass in the wrong unit: --mass 21.37 for a record of 21.37 mg is
// refused with what was probably meant, unless --mass-override keeps it;
// without a record a mass of 5 g or more is warned about, and the import
// goes on. A --mass within 1 % of the record is taken as it is.
TEST(ImportRun, MassInTheWrongUnit) {
  const std::string withRecord = exportOf({fiveRows("300"), fiveRows("302")}, "INFO,21.37,SAMPLE_MASS");
  const std::string withoutRecord = exportOf({fiveRows("300"), fiveRows("302")}, "TITLE,no mass");
  // A plain table holds no mass record either.
  std::vector<std::string> plainLines = {"T (K),H (Oe),M (emu)"};
  for (const char* temperature : {"300", "302"}) {
    for (const std::string& row : fiveRows(temperature)) plainLines.push_back(row.substr(1));
  }
  const std::string plainTable = crlf(plainLines);
  const struct {
    std::string file;
    std::vector<std::string> options;
    int status;
    std::string err;
    std::string massLine;
  } cases[] = {
      {withRecord,
       {"--mass", "21.37"},
       1,
       "run.dat:2: --mass 21.37 g differs by more than 1 % from the SAMPLE_MASS record, 21.37 mg (0.02137 "
       "g): "
       "did you mean --mass 0.02137? --mass-override keeps 21.37 g\n",
       ""},
      {withRecord, {"--mass", "21.37", "--mass-override"}, 0, "", "mass 21.37 g, from --mass\n"},
      {withRecord, {"--mass", "0.0215"}, 0, "", "mass 0.0215 g, from --mass\n"},  // 0.6 % off
      {withoutRecord,
       {"--mass", "21.37"},
       0,
       "korvenal-import: a sample of 21.37 g? masses are in grams\n",
       "mass 21.37 g, from --mass\n"},
      {withoutRecord, {"--mass", "4.99"}, 0, "", "mass 4.99 g, from --mass\n"},
      {plainTable,
       {"--mass", "21.37"},
       0,
       "korvenal-import: a sample of 21.37 g? masses are in grams\n",
       "mass 21.37 g, from --mass\n"},
  };
  for (const auto& c : cases) {
    RunSetup setup;
    setup.files = {{"run.dat", c.file}};
    setup.arguments = {"run.dat", "--out", "out"};
    setup.arguments.insert(setup.arguments.end(), c.options.begin(), c.options.end());
    const RunResult result = runImportTool(setup);
    EXPECT_EQ(result.status, c.status) << c.err;
    EXPECT_EQ(result.err, c.err);
    if (c.status == 0) {
      EXPECT_NE(result.out.find(c.massLine), std::string::npos) << result.out;
    } else {
      EXPECT_EQ(result.files, setup.files);
    }
  }
}

// Table fields that do not fit the data are usage errors, found once the
// data are read: beyond the lowest branch top (korvenal would repeat the
// value at the top), given twice, or with --demag below where the integrals
// start. Nothing is written.
TEST(ImportRun, FieldsThatDoNotFitTheData) {
  const std::string usage = "usage: korvenal-import [options] FILE... --out DIR\n";
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{"run.dat", "--out", "out", "--fields", "1,2,3"},
       "korvenal-import: --fields: 3 T lies beyond 2.000 T, the lowest branch top (the isotherm at 300 K, "
       "lines 6 to 10 of run.dat): korvenal would repeat the value at that top\n"},
      {{"run.dat", "--out", "out", "--fields", "2.0101"},
       "korvenal-import: --fields: 2.0101 T lies beyond 2.000 T, the lowest branch top (the isotherm at 300 "
       "K, lines 6 to 10 of run.dat): korvenal would repeat the value at that top\n"},
      {{"run.dat", "--out", "out", "--fields", "1,1,2"},
       "korvenal-import: --fields 1,1,2: 1 T is given twice\n"},
      // N 0.25, 5 g/cm3, 0.0198 g: H_int = H - 793.33 m; the rows at 1 T
      // reach 8810.0 Oe (1.5 emu, 300 K) and 9048.0 Oe (1.2 emu, 302 K), the
      // first above zero of each: the start is the larger.
      {{"run.dat", "--out", "out", "--fields", "0.5,1", "--demag", "0.25", "--density", "5"},
       "korvenal-import: --fields: 0.5 T lies below 0.9048 T, where the integrals start with --demag: the "
       "lowest internal field every isotherm reaches above zero\n"},
  };
  for (const auto& c : cases) {
    RunSetup setup;
    setup.files = {{"run.dat", TwoIsotherms}};
    setup.arguments = c.arguments;
    const RunResult result = runImportTool(setup);
    EXPECT_EQ(result.status, 2) << c.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err + usage);
    EXPECT_EQ(result.files, setup.files);
    EXPECT_EQ(result.folders, Folders{});
  }
}

}  // namespace
}  // namespace korvenal::testing

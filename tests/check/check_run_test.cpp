// korvenal-check from outside: the built checker in a fresh directory. Each
// finding has a small data set that must give it at its file and line, with
// exit status 1; each rule that keeps ordinary data clean has a data set that
// must give no finding. The checker must leave every file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "check_runs.h"

namespace korvenal::testing {
namespace {

// 100 entries at 200 to 299 and then `rest`, all reading one whole-campaign
// file with three rows per temperature. The 100th entry's name is on line 203.
RunSetup hundredEntriesThen(const std::string& rest) {
  std::string control = "0.01\r\n2 1\r\n1 2\r\n";
  // Rows for every temperature are gathered into the one file that all entries name.
  std::vector<std::string> rows;
  // The loop runs 101 times, but only 200 to 299 become entries. Rows are written for 300 as well,
  // so a `rest` that adds an entry at 300 naming all.dat, as the "more than 100 entries" case
  // does, names a temperature the file holds.
  for (int t = 200; t <= 300; ++t) {
    if (t < 300) control += std::to_string(t) + "\r\nall.dat\r\n";
    // Three rows per temperature, 303 in all, at fields 0, 10000 and 20000. The same string is
    // passed as both the second and the third argument of row.
    for (const char* field : {"0", "10000", "20000"}) rows.push_back(row(std::to_string(t), field, field));
  }
  RunSetup setup;
  // Only these two files exist in the run's directory, and every one of the 100 entries names the
  // same all.dat.
  setup.files = {{"KORVENAL.inp", control + rest}, {"all.dat", dataFile(rows)}};
  return setup;
}

// One data set per finding, with the checker's exact output. Without a mass
// line a data file's column header is its line 4 and its rows start at line
// 5; with one, the mass line is 4.
std::vector<FindingCase> findingCases() {
  // Seven titles with two moment columns: "Moment (emu)" is column 5 and "Moment Std. Err. (emu)"
  // is column 7. The expected finding says korvenal takes the moment from column 7 while this
  // header names the moment in column 5.
  const std::string titles =
      "Comment,Time Stamp (sec),Temperature (K),Magnetic Field (Oe),Moment (emu),Extra,"
      "Moment Std. Err. (emu)";
  // Starts from the clean two-isotherm run and swaps the file a.dat for a folder of that name, so
  // the entry naming a.dat gives the F6414 finding.
  RunSetup folder = cleanRun();
  folder.files.erase("a.dat");
  folder.folders = {"a.dat"};
  // The same run with a.dat gone entirely. b.dat is still there, which is why the expected finding
  // ends with "did you mean b.dat?".
  RunSetup missing = cleanRun();
  missing.files.erase("a.dat");
  const std::string noMassLine =
      "no line begins \"INFO,HARMONICS\", and the mass must come from this file (the control file gives less "
      "than 0.1 mg); korvenal's run will end here with F6501 (end of file) after line 8\r\n";
  // Middle part of an isotherm's fact line, reused for both isotherms of the sweep-sign-0 case,
  // where each reads and keeps 4 rows yet gets 0 branch points.
  const std::string oneRowFacts = "; largest temperature deviation kept 0.0100098; ";
  // clang-format off
  return {
      {"control file missing", RunSetup{},
       "KORVENAL.inp: the control file is missing: korvenal would create it empty, and its run would end at once "
       "with F6501 (end of file)\r\n",
       ""},
      {"control read fails", withControl("0.01\r\n4x 1\r\n1 2\r\n"),
       "KORVENAL.inp:2: korvenal's run will end here with F6101 (invalid integer value \"4x\")\r\n",
       ""},
      {"control ends after a temperature", withControl("0.01\r\n2 1\r\n1 2\r\n300\r\n"),
       "KORVENAL.inp:4: the control file ends after a temperature: korvenal's run will end here with F6501 (end "
       "of file) after line 4\r\n",
       MassLine1},
      {"line 2 holds one number", withControl("0.01\r\n2\r\n1 2\r\n300\r\na.dat\r\n"),
       "KORVENAL.inp:2: this line holds one number, but korvenal reads two here (the number of fields and the "
       "sweep direction): the second is taken from the next line\r\n"
       "KORVENAL.inp:4: line 2 asks for 2 fields, but line 4 holds 1: korvenal reads the fields on into the next "
       "lines\r\n"
       "KORVENAL.inp:5: korvenal's run will end here with F6103 (invalid real value \"a.dat\")\r\n",
       ""},
      // the count named where it stands, after a blank line and apart from the sweep direction
      {"count alone after a blank line", withControl("0.01\r\n\r\n3\r\n1\r\n0.5 1\r\n300\r\na.dat\r\n"),
       "KORVENAL.inp:3: this line holds one number, but korvenal reads two here (the number of fields and the "
       "sweep direction): the second is taken from the next line\r\n"
       "KORVENAL.inp:5: line 3 asks for 3 fields, but line 5 holds 2: korvenal reads the fields on through line "
       "6, so a temperature is read as a field\r\n"
       "KORVENAL.inp:7: korvenal's run will end here with F6103 (invalid real value \"a.dat\")\r\n",
       MassLine1},
      {"fields run into a temperature", withControl("0.01\r\n3 1\r\n1 2\r\n300\r\na.dat\r\n"),
       "KORVENAL.inp:3: line 2 asks for 3 fields, but line 3 holds 2: korvenal reads the fields on through line "
       "4, so a temperature is read as a field\r\n"
       "KORVENAL.inp:5: korvenal's run will end here with F6103 (invalid real value \"a.dat\")\r\n",
       MassLine1},
      {"more than 20 fields", withControl("0.01\r\n21 1\r\n1 2\r\n"),
       "KORVENAL.inp:2: korvenal's run will end here with F6100 (integer value out of range): at most 20 fields "
       "are allowed\r\n",
       ""},
      {"a repeat count gives more fields than asked",
       withControl("0.01\r\n2 1\r\n0.5 2*1\r\n300\r\na.dat\r\n302\r\nb.dat\r\n"),
       "KORVENAL.inp:3: this line holds 3 values, but korvenal reads 2 here (the table fields); the rest is "
       "ignored\r\n",
       CleanFacts},
      {"mass line holds two values",
       withControl("0.01 5\r\n2 1\r\n1 2\r\n300\r\na.dat\r\n302\r\nb.dat\r\n"),
       "KORVENAL.inp:1: this line holds 2 values, but korvenal reads 1 here (the mass); the rest is ignored\r\n",
       CleanFacts},
      {"field line holds more values",
       withControl("0.01\r\n2 1\r\n1 2 3\r\n300\r\na.dat\r\n302\r\nb.dat\r\n"),
       "KORVENAL.inp:3: this line holds 3 values, but korvenal reads 2 here (the table fields); the rest is "
       "ignored\r\n",
       CleanFacts},
      {"temperature line holds two values",
       withControl("0.01\r\n2 1\r\n1 2\r\n300 5\r\na.dat\r\n302\r\nb.dat\r\n"),
       "KORVENAL.inp:4: this line holds 2 values, but korvenal reads 1 here (the temperature); the rest is "
       "ignored\r\n",
       CleanFacts},
      {"decimal comma in a temperature",
       withControl("0.01\r\n2 1\r\n1 2\r\n300,01\r\na.dat\r\n302\r\nb.dat\r\n"),
       "KORVENAL.inp:4: a comma stands between two digits in \"300,01\": korvenal separates values at commas "
       "(the decimal mark is a point), so it does not read the temperature this line means\r\n",
       CleanFacts},
      {"decimal comma beside blanks",
       withControl("0.01\r\n2 1\r\n0,5 2\r\n300\r\na.dat\r\n302\r\nb.dat\r\n"),
       "KORVENAL.inp:3: a comma stands between two digits in \"0,5 2\": korvenal separates values at commas "
       "(the decimal mark is a point), so it does not read the table fields this line means\r\n"
       "KORVENAL.inp:3: table field 1 is 0 T: the table's fields must lie above 0\r\n"
       "KORVENAL.inp:3: table field 5 T lies more than 0.01 T above the highest kept field of 2 isotherm(s): "
       "300 (a.dat, up to 3 T), 302 (b.dat, up to 3 T); korvenal takes their value at that highest field, "
       "nothing is extrapolated\r\n",
       CleanFacts},
      {"table field of 0", withControl("0.01\r\n2 1\r\n0 2\r\n300\r\na.dat\r\n302\r\nb.dat\r\n"),
       "KORVENAL.inp:3: table field 1 is 0 T: the table's fields must lie above 0\r\n",
       CleanFacts},
      {"sweep sign 0", withControl("0.01\r\n2 0\r\n1 2\r\n300\r\na.dat\r\n302\r\nb.dat\r\n"),
       "KORVENAL.inp:2: the sweep direction is 0: korvenal keeps no point of any isotherm, and every table value "
       "is 0\r\n",
       "isotherm 1 at 300 (a.dat): 4 rows read, 4 kept, 0 dropped (0 faulty, 0 at other temperatures)" +
           oneRowFacts + "0 branch points\r\n"
       "isotherm 2 at 302 (b.dat): 4 rows read, 4 kept, 0 dropped (0 faulty, 0 at other temperatures)" +
           oneRowFacts + "0 branch points\r\n" + MassLine1},
      {"control mass below 0.1 mg",
       withControl("0.00005\r\n2 1\r\n1 2\r\n300\r\na.dat\r\n302\r\nb.dat\r\n"),
       "KORVENAL.inp:1: the mass 5e-05 g is below 0.1 mg: korvenal takes the mass from the first data file's "
       "mass line instead\r\n"
       "a.dat:8: " + noMassLine + "b.dat:8: " + noMassLine,
       "isotherm 1 at 300 (a.dat): not read\r\n"
       "isotherm 2 at 302 (b.dat): not read\r\n"
       "mass 5e-05 g, from the control file (line 1)\r\n"},
      {"mass 0 and no mass line", withControl("0\r\n2 1\r\n1 2\r\n300\r\na.dat\r\n302\r\nb.dat\r\n"),
       "a.dat:8: " + noMassLine + "b.dat:8: " + noMassLine,
       "isotherm 1 at 300 (a.dat): not read\r\n"
       "isotherm 2 at 302 (b.dat): not read\r\n"
       "mass 0 g, from the control file (line 1)\r\n"},
      {"mass below 0.1 mg in the file",
       withFile("a.dat", risingFile("300.01", "0.05"), "0\r\n2 1\r\n1 2\r\n300\r\na.dat\r\n302\r\nb.dat\r\n"),
       "a.dat:4: the mass is 0.05 mg, below 0.1 mg: korvenal reads the next data file's mass line as well, so "
       "the mass can change during the run\r\n"
       "b.dat:8: " + noMassLine,
       FactsA +
       "isotherm 2 at 302 (b.dat): not read\r\n"
       "mass 5e-05 g, from the mass line of a.dat (line 4)\r\n"},
      {"mass without a decimal point",
       withFile("a.dat", risingFile("300.01", "238000000"),
                "0\r\n2 1\r\n1 2\r\n300\r\na.dat\r\n302\r\nb.dat\r\n"),
       "a.dat:4: the mass \"238000000\" has no decimal point: korvenal reads it with 7 implied decimals, as 23.8 "
       "mg\r\n",
       FactsA + FactsB + "mass 0.0238 g, from the mass line of a.dat (line 4)\r\n"},
      {"equal neighbouring temperatures",
       withFile("b.dat", risingFile("300.01"), "0.01\r\n2 1\r\n1 2\r\n300\r\na.dat\r\n300\r\nb.dat\r\n"),
       "KORVENAL.inp:6: the temperature 300 equals the previous entry's: korvenal's run will end with a "
       "division by zero (M6103 (divide by zero), or M6101 (invalid)) at that row of the table\r\n",
       FactsA +
       "isotherm 2 at 300 (b.dat): 4 rows read, 4 kept, 0 dropped (0 faulty, 0 at other temperatures); largest "
       "temperature deviation kept 0.0100098; 4 branch points, field 0 to 3 T\r\n" + MassLine1},
      {"more than 100 entries", hundredEntriesThen("300\r\nall.dat\r\n"),
       "KORVENAL.inp:204: more than 100 entries: korvenal reads the first 100 and ignores this line and the "
       "rest\r\n",
       std::nullopt},
      // korvenal never reads the line after its 100th entry, whatever it holds
      {"text after 100 entries", hundredEntriesThen("\r\n \t\r\nend of list\r\n"),
       "KORVENAL.inp:206: more than 100 entries: korvenal reads the first 100 and ignores this line and the "
       "rest\r\n",
       std::nullopt},
      {"name longer than 50 characters",
       withControl("0.01\r\n2 1\r\n1 2\r\n300\r\na.dat" + blanks(45) + "xyz\r\n302\r\nb.dat\r\n"),
       "KORVENAL.inp:5: the name is longer than 50 characters: korvenal uses \"a.dat" + blanks(35) +
           "...\"\r\n",
       CleanFacts},
      {"blank name, no argument left", withControl("0.01\r\n2 1\r\n1 2\r\n300\r\n\r\n302\r\nb.dat\r\n"),
       "KORVENAL.inp:5: the name is blank and no command-line argument is left for it: korvenal would ask for "
       "it on the console\r\n",
       "isotherm 1 at 300: not read\r\n" + FactsB + MassLine1},
      {"missing data file", missing,
       "KORVENAL.inp:5: no file \"a.dat\": korvenal would create it empty, and its run would end with F6501 "
       "(end of file) at the first read of it; did you mean b.dat?\r\n",
       "isotherm 1 at 300 (a.dat): not read\r\n" + FactsB + MassLine1},
      {"data file is a folder", folder,
       "KORVENAL.inp:5: \"a.dat\" is a folder: korvenal's run will end here with F6414 (access to the file "
       "denied)\r\n",
       "isotherm 1 at 300 (a.dat): not read\r\n" + FactsB + MassLine1},
      {"data file is the control file", withControl("0.01\r\n2 1\r\n1 2\r\n300\r\nKORVENAL.inp\r\n"),
       "KORVENAL.inp:5: \"KORVENAL.inp\" is the control file: korvenal's run will end here with F6413 (file "
       "already connected to another unit)\r\n",
       "isotherm 1 at 300 (KORVENAL.inp): not read\r\n" + MassLine1},
      {"reserved device name", withControl("0.01\r\n2 1\r\n1 2\r\n300\r\nnul.dat\r\n302\r\nb.dat\r\n"),
       "KORVENAL.inp:5: \"nul.dat\" is a reserved device name: korvenal would read the data from that device; "
       "not opened\r\n",
       "isotherm 1 at 300 (nul.dat): not read\r\n" + FactsB + MassLine1},
      {"moment not in column 7",
       withFile("a.dat", crlfLines({"[Header]", "TITLE,x", "[Data]", titles, ",1,300.01,0,0,5,0.1",
                                    ",1,300.01,10000,10,5,0.1", ",1,300.01,20000,20,5,0.1",
                                    ",1,300.01,30000,30,5,0.1"})),
       "a.dat:4: the column header: korvenal takes the temperature from column 3 (\"Temperature (K)\"), the "
       "field from column 4 (\"Magnetic Field (Oe)\") and the moment from column 7 (\"Moment Std. Err. "
       "(emu)\"); this header names the temperature in column 3, the field in (Oe) in column 4 and the moment "
       "in (emu) in column 5\r\n",
       CleanFacts},
      {"faulty row",
       withFile("a.dat",
                dataFile({row("300.01", "0", "0"), ",12.5,abc,10000,1.5,2.5,10", row("300.01", "10000", "10"),
                          row("300.01", "20000", "20"), row("300.01", "30000", "30")})),
       "a.dat:6: 1 row(s) dropped as faulty or incomplete (a value that is not a number, or no temperature, "
       "field or moment): line 6\r\n"
       "a.dat:6: a hole in the branch: this row, between the branch's rows on lines 5 and 7, is dropped as "
       "faulty; the table integrates straight from 0 T to 1 T\r\n",
       "isotherm 1 at 300 (a.dat): 5 rows read, 4 kept, 1 dropped (1 faulty, 0 at other temperatures); largest "
       "temperature deviation kept 0.0100098; 4 branch points, field 0 to 3 T\r\n" + FactsB + MassLine1},
      {"row over two lines",
       withFile("a.dat", dataFile({row("300.01", "0", "0"), ",12.5,300.01,10000,1.5", "2.5,10,7,8,9",
                                   row("300.01", "20000", "20"), row("300.01", "30000", "30")})),
       "a.dat:6: 1 row(s) with fewer than 7 values, completed from the next line: line 6\r\n",
       CleanFacts},
      {"fewer than 2 rows in the window", withFile("a.dat", risingFile("301")),
       "a.dat: 0 row(s) lie within 0.25 of the nominal temperature 300 (korvenal keeps only those): the file's "
       "rows lie at 301 (4 rows)\r\n",
       "isotherm 1 at 300 (a.dat): 4 rows read, 0 kept, 4 dropped (0 faulty, 4 at other temperatures); 0 "
       "branch points\r\n" + FactsB + MassLine1},
      {"many near rows outside the window",
       withFile("a.dat",
                dataFile({row("300.01", "0", "0"), row("300.01", "10000", "10"), row("300.30", "15000", "15"),
                          row("300.01", "20000", "20"), row("300.01", "30000", "30")})),
       "a.dat: 1 of the 5 rows within 0.5 of the nominal temperature 300 lie outside korvenal's 0.25 window (4 "
       "inside): the file's rows lie at 300 (5 rows)\r\n"
       "a.dat:7: a hole in the branch: this row, between the branch's rows on lines 6 and 8, is dropped for "
       "its temperature 300.3, more than 0.25 from the nominal temperature 300; the table integrates straight "
       "from 1 T to 2 T\r\n",
       "isotherm 1 at 300 (a.dat): 5 rows read, 4 kept, 1 dropped (0 faulty, 1 at other temperatures); largest "
       "temperature deviation kept 0.0100098; 4 branch points, field 0 to 3 T\r\n" + FactsB + MassLine1},
      {"100-row limit cuts the branch", oneEntry(fieldsFile(steps(0, 14900, 100))),
       "a.dat:104: korvenal keeps only the first 100 rows at this temperature, the last on this line (highest "
       "field reached 0.99 T); the row on line 105 and maybe more would still have been taken into the "
       "branch\r\n",
       "isotherm 1 at 300 (a.dat): 100 rows read, 100 kept, 0 dropped (0 faulty, 0 at other temperatures); "
       "largest temperature deviation kept 0.0100098; 100 branch points, field 0 to 0.99 T\r\n" + MassLine1},
      {"falling branch of a file starting at zero",
       oneEntry(fieldsFile({0, 10000, 20000, 10000, 0}), "0.01\r\n1 -1\r\n0.5\r\n"),
       "a.dat:5: the isotherm as korvenal orders it does not run one way in field: 0 T follows 1 T; korvenal "
       "keeps the file's first row (this line) ahead of the rows reached in the sweep direction, whichever "
       "branch it belongs to\r\n",
       "isotherm 1 at 300 (a.dat): 5 rows read, 5 kept, 0 dropped (0 faulty, 0 at other temperatures); largest "
       "temperature deviation kept 0.0100098; 3 branch points, field 0 to 1 T\r\n" + MassLine1},
      {"second rising sweep of a loop", oneEntry(fieldsFile({0, 10000, 20000, 10000, 0, 10000, 20000})),
       "a.dat:10: the isotherm as korvenal orders it does not run one way in field: 1 T follows 2 T (this "
       "line): a second sweep in the same direction\r\n",
       "isotherm 1 at 300 (a.dat): 7 rows read, 7 kept, 0 dropped (0 faulty, 0 at other temperatures); largest "
       "temperature deviation kept 0.0100098; 5 branch points, field 0 to 2 T\r\n" + MassLine1},
      {"fewer than two points", oneEntry(fieldsFile({0, 10000, 20000}), "0.01\r\n1 -1\r\n0.5\r\n"),
       "a.dat: no field step of the kept rows goes in the sweep direction -1: the isotherm has no points\r\n",
       "isotherm 1 at 300 (a.dat): 3 rows read, 3 kept, 0 dropped (0 faulty, 0 at other temperatures); largest "
       "temperature deviation kept 0.0100098; 0 branch points\r\n" + MassLine1},
      {"isotherm starts above 0.01 T", oneEntry(fieldsFile({10000, 20000, 30000}), "0.01\r\n1 1\r\n2\r\n"),
       "a.dat:5: the isotherm starts at 1 T, above 0.01 T: the table integrates from that field, not from "
       "zero\r\n",
       "isotherm 1 at 300 (a.dat): 3 rows read, 3 kept, 0 dropped (0 faulty, 0 at other temperatures); largest "
       "temperature deviation kept 0.0100098; 3 branch points, field 1 to 3 T\r\n" + MassLine1},
      // a branch of negative fields: its start lies below zero, and korvenal
      // integrates it to its last point
      {"negative branch starts away from zero",
       oneEntry(fieldsFile({-10000, -20000, -30000}), "0.01\r\n1 -1\r\n1\r\n"),
       "a.dat:5: the isotherm starts at -1 T, more than 0.01 T from zero: the table integrates from that field, "
       "not from zero\r\n"
       "KORVENAL.inp:3: table field 1 T lies more than 0.01 T above the highest kept field of 1 isotherm(s): "
       "300 (a.dat, up to -3 T); korvenal takes their value at that highest field, nothing is extrapolated\r\n",
       "isotherm 1 at 300 (a.dat): 3 rows read, 3 kept, 0 dropped (0 faulty, 0 at other temperatures); largest "
       "temperature deviation kept 0.0100098; 3 branch points, field -3 to -1 T\r\n" + MassLine1},
      {"table field above the highest field",
       withControl("0.01\r\n2 1\r\n1 5\r\n300\r\na.dat\r\n302\r\nb.dat\r\n"),
       "KORVENAL.inp:3: table field 5 T lies more than 0.01 T above the highest kept field of 2 isotherm(s): "
       "300 (a.dat, up to 3 T), 302 (b.dat, up to 3 T); korvenal takes their value at that highest field, "
       "nothing is extrapolated\r\n",
       CleanFacts},
  };
  // clang-format on
}

// A whole export of the newer layout handed over as a data file: korvenal
// finds no "Comment,Time S" line in it, and the check says what the file is
// and how to convert it. (A byte order mark may come first.)
TEST(CheckFindings, AnExportOfTheNewerLayoutIsNamedWithItsConversion) {
  const std::string export_ =
      "\xEF\xBB\xBF[Header]\r\nINFO,19.8,SAMPLE_MASS\r\n[Data]\r\n"
      "Comment,Temperature (K),Magnetic Field (Oe),Moment (emu)\r\n,300,0,1e-3\r\n";
  expectFindings(
      {"export as a data file", oneEntry(export_),
       "a.dat:1: this is a magnetometer export of the [Header] / [Data] layout, not a data file of "
       "korvenal's: korvenal-import a.dat --out DIR makes korvenal's data files and control file from "
       "it in the folder DIR\r\n"
       "a.dat:5: no line begins \"Comment,Time S\"; korvenal's run will end here with F6501 (end of "
       "file) after line 5\r\n",
       "isotherm 1 at 300 (a.dat): not read\r\nmass 0.01 g, from the control file (line 1)\r\n"});
}

// A mass line whose number is faulty is said as such, with the value
// korvenal's report will show (the marker line before it was found).
TEST(CheckFindings, AFaultyMassNumberIsTheMassLines) {
  expectFindings(
      {"faulty mass number", oneEntry(dataFile({}, "1x5"), "0\r\n2 1\r\n0.5 0.9\r\n"),
       "a.dat:4: the mass line: korvenal's run will end here with F6103 (invalid real value \"1x5\")\r\n",
       "isotherm 1 at 300 (a.dat): not read\r\nmass 0 g, from the control file (line 1)\r\n"});
}

// Each FindingCase carries a name, a setup, the exact findings and the expected fact lines
// (std::nullopt in the two cases past 100 entries); every case from findingCases goes through
// expectFindings in turn.
TEST(CheckFindings, EachDataSetGivesExactlyItsFindings) {
  for (const FindingCase& c : findingCases()) expectFindings(c);
}

// The rules that keep ordinary data clean: each of these is no finding.
TEST(CheckFindings, OrdinaryDataSetsAreClean) {
  // Lower-case titles, and the moment titled "M-DC (emu)" in column 7. The run being clean shows
  // that titles are matched regardless of case and that a column-7 moment under another title is
  // no finding.
  const std::string caseTitles =
      "Comment,Time Stamp (sec),temperature (k),magnetic field (oe),a,b,M-DC (emu)";
  // Each pair is a case name and a run that must give status 0 and end with "no findings". Rows at
  // other temperatures before the first or after the last kept row make no hole, and blank lines
  // after 100 entries do not count as the extra line the 101st-entry finding names.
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
      // rows dropped before the first or after the last kept row are no hole
      {"other isotherms far off in the same file",
       withFile("a.dat", dataFile({row("305", "0", "0"), row("300.01", "0", "0"),
                                   row("300.01", "10000", "10"), row("300.01", "20000", "20"),
                                   row("300.01", "30000", "30"), row("305", "10000", "10")}))},
      {"blank lines after 100 entries", hundredEntriesThen("\r\n  \r\n\r\n")},
      {"the falling half of a 0-5-0 file", oneEntry(fieldsFile({0, 10000, 20000, 30000, 20000, 10000, 0}))},
      {"rows past the limit on the falling half", oneEntry(fieldsFile([] {
         // Rises from 0 in 100 Oe steps up to 9900 Oe, then falls from 9800 Oe back to 0. That is
         // more than 100 rows, but the ones past the limit all lie on the falling half, which a
         // rising sweep does not take, so no 100-row finding arises.
         std::vector<int> fields = steps(0, 9900, 100);
         for (const int f : steps(9800, 0, -100)) fields.push_back(f);
         return fields;
       }()))},
  };
  for (const auto& [what, setup] : cases) {
    // Names the case in any failure message from the two expectations below.
    SCOPED_TRACE(what);
    const RunResult result = runCheck(setup);
    // Streaming result.out prints the whole report when the expectation fails.
    EXPECT_EQ(result.status, 0) << result.out;
    // Only the ending is fixed, because the fact lines before "no findings" differ from case to
    // case.
    EXPECT_TRUE(result.out.ends_with("no findings\r\n")) << result.out;
  }
}

TEST(CheckFindings, BlankNameTakesTheArgumentLikeKorvenal) {
  RunSetup setup = withControl("0.01\r\n2 1\r\n1 2\r\n300\r\n\r\n302\r\nb.dat\r\n");
  setup.arguments = {"a.dat"};
  const RunResult result = runCheck(setup);
  // Status 0 here, unlike the finding in "blank name, no argument left", shows that the argument
  // was used for the name.
  EXPECT_EQ(result.status, 0) << result.out;
}

// Gathers the regular files directly in the source tree's examples folder, keyed by file name
// alone; subfolders are skipped and not descended into.
Files exampleFiles() {
  Files files;
  // KORVENAL_SOURCE_DIR must expand to a string literal, because it is joined to "/examples" by
  // literal concatenation.
  for (const auto& entry : std::filesystem::directory_iterator(KORVENAL_SOURCE_DIR "/examples")) {
    if (!entry.is_regular_file()) continue;
    // A file for which readFile gives no value becomes an empty file rather than failing the test
    // here.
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

// The branch points the check gives per isotherm ("N branch points").
std::vector<int> branchPointCounts(const std::string& text) {
  // Captures the digits between "; " and " branch points". An isotherm reported as "not read" has
  // no such text and adds no number, so the vector can be shorter than the number of entries.
  static const std::regex count("; ([0-9]+) branch points");
  std::vector<int> counts;
  // Matches come in text order, one per isotherm fact line, so the counts follow the order of the
  // entries.
  for (auto it = std::sregex_iterator(text.begin(), text.end(), count); it != std::sregex_iterator(); ++it)
    counts.push_back(std::stoi((*it)[1].str()));
  return counts;
}

// The points per isotherm counted by hand off the files, rising sweep.
TEST(CheckCounts, BranchPointsCountedByHand) {
  // Three entries at 300, 302 and 304, with two table fields 0.5 and 1 T and sweep direction 1.
  RunSetup mixed;
  mixed.files = {
      {"KORVENAL.inp", "0.01\r\n2 1\r\n0.5 1\r\n300\r\na.dat\r\n302\r\nb.dat\r\n304\r\nc.dat\r\n"},
      // 0 1 2 1 0 1 2 T: the rising steps take rows 1, 2, 3, 6 and 7
      {"a.dat", fieldsFile({0, 10000, 20000, 10000, 0, 10000, 20000})},
      // kept 0, 0.5, 2, 1 T (a faulty row, one 0.3 K off): 0, 0.5, 2
      {"b.dat", dataFile({row("302", "0", "0"), ",1,abc,2,3", row("302", "5000", "5"),
                          row("302.3", "6000", "6"), row("302", "20000", "20"), row("302", "10000", "10")})},
      // rows at 300.01 K for the entry at 304: none kept
      {"c.dat", fieldsFile(steps(0, 14900, 100))}};
  // a.dat gives 5, as its comment traces. In b.dat the "abc" row is faulty and 302.3 lies 0.3 from
  // 302, beyond the 0.25 window; the rising steps of what is left give 0, 0.5, 2, which is 3.
  // c.dat's rows at 300.01 lie 3.99 from 304, so it gives 0.
  EXPECT_EQ(branchPointCounts(runCheck(mixed).out), (std::vector<int>{5, 3, 0}));

  // Each of the example's 51 files sweeps 0, 100, 200, 500, 1000, 1500,
  // 2000, 2500 Oe, then 5000 to 50000 Oe by 2500 (27 rows), and back down;
  // every row lies within 0.25 K of its entry: 27 rising points each.
  RunSetup example;
  // 27 = 8 low fields (0 to 2500 Oe) plus 19 from 5000 to 50000 Oe by 2500, since (50000 - 5000) /
  // 2500 + 1 = 19.
  example.files = exampleFiles();
  // std::vector<int>(51, 27) is 51 counts of 27, one per example file in entry order.
  EXPECT_EQ(branchPointCounts(runCheck(example).out), std::vector<int>(51, 27));
}

// An option alone shows the usage or the version. Every other argument that
// begins with "-" is a usage error: status 2, the usage on standard error,
// nothing read or written.
TEST(CheckCommandLine, HelpVersionAndUsageErrors) {
  // --help alone exits 0 with the usage on standard output; only the usage's first line is fixed
  // here.
  RunSetup help;
  help.arguments = {"--help"};
  const RunResult helped = runCheck(help);
  EXPECT_EQ(helped.status, 0);
  EXPECT_TRUE(helped.out.starts_with("Usage: korvenal-check [NAME...]\r\n")) << helped.out;

  // The version line must be exactly the program name, a blank, the KORVENAL_VERSION macro and
  // CRLF.
  RunSetup version;
  version.arguments = {"--version"};
  const RunResult versioned = runCheck(version);
  EXPECT_EQ(versioned.status, 0);
  EXPECT_EQ(versioned.out, std::string("korvenal-check ") + KORVENAL_VERSION + "\r\n");

  // The full usage text, compared byte for byte below for -h and /?. Every line ends in CRLF, like
  // the reports.
  const std::string usage =
      "Usage: korvenal-check [NAME...]\r\n"
      "Reads KORVENAL.inp and the data files it names, in the current directory, as korvenal\r\n"
      "reads them, and tells what a run will do with them: findings first, one per line as\r\n"
      "file:line: message, then the rows and points kept per isotherm and the mass.\r\n"
      "Give the same NAMEs as to korvenal (they fill blank data file names, in order); a NAME\r\n"
      "that begins with - is given as ./-name.\r\n"
      "No file is created, changed or deleted.\r\n"
      "\r\n"
      "  -h, --help, /?   show this text and exit\r\n"
      "  --version        show the version and exit\r\n"
      "\r\n"
      "Exit status: 0 no finding, 1 findings, 2 usage error.\r\n";
  // One refused command line: the arguments given, and the text the error line must name as the
  // checker shows it.
  struct Case {
    std::vector<std::string> arguments;
    std::string refused;
  };
  // The first unknown option is the one named, even when --help follows it. ESC shows as \x1B and
  // tab as \x09. A 51-byte option is cut to its first 40 bytes ("-" and 39 y) followed by "...". A
  // lone "-" and "-?" are refused too.
  const Case cases[] = {
      {{"--frobnicate"}, "--frobnicate"},
      {{"-v"}, "-v"},
      {{"--hepl"}, "--hepl"},
      {{"-?"}, "-?"},
      {{"-"}, "-"},
      {{"a.dat", "-x"}, "-x"},
      {{"a.dat", "-x", "--help"}, "-x"},
      // shown as korvenal shows it: cut at 40 bytes, other bytes as \xHH
      {{"-\x1b[31mred"}, "-\\x1B[31mred"},
      {{"-" + std::string(50, 'y')}, "-" + std::string(39, 'y') + "..."},
      {{"a.dat", "-x\tz"}, "-x\\x09z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refused);
    // Starts from the clean run so that the directory holds real files, letting the last
    // expectation show that a usage error leaves them as they were.
    RunSetup setup = cleanRun();
    setup.program = checkExecutable();
    setup.arguments = c.arguments;
    const RunResult result = runTool(setup);
    // Status 2 with nothing on standard output: the error and the usage line go to standard error
    // only.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    // Exactly two lines: the refused text after "unknown option", then only the usage's first
    // line, not the whole text that -h prints.
    EXPECT_EQ(result.err,
              "korvenal-check: unknown option " + c.refused + "\r\nUsage: korvenal-check [NAME...]\r\n");
    // Comparing the whole file map shows that nothing was created, changed or deleted.
    EXPECT_EQ(result.files, setup.files);
  }
  // No files at all, so the usage is shown without any KORVENAL.inp in the directory.
  RunSetup helpAlone;
  helpAlone.program = checkExecutable();
  // "/?" is the usage too, as for korvenal
  for (const char* word : {"-h", "/?"}) {
    helpAlone.arguments = {word};
    // -h and /? must both print the same full usage text built above.
    EXPECT_EQ(runTool(helpAlone).out, usage) << word;
  }
  // A name that begins with "-" is given with its folder.
  RunSetup dashed = withControl("0.01\r\n2 1\r\n1 2\r\n300\r\n\r\n302\r\nb.dat\r\n");
  dashed.files["-a.dat"] = dashed.files["a.dat"];
  dashed.files.erase("a.dat");
  dashed.arguments = {"./-a.dat"};
  // The fact line names the isotherm as given on the command line, "./-a.dat", with 4 rows read
  // and kept and 4 branch points.
  expectClean(dashed,
              "isotherm 1 at 300 (./-a.dat): 4 rows read, 4 kept, 0 dropped (0 faulty, 0 at other "
              "temperatures); largest temperature deviation kept 0.0100098; 4 branch points, field 0 to 3 "
              "T\r\n" +
                  FactsB + MassLine1);
}

// A report that cannot be written is a failure, whether it holds findings
// or not, said in one line on standard error.
TEST(CheckCommandLine, ReportThatCannotBeWrittenFails) {
  // /dev/full can be opened, but every write to it fails for lack of space, so standard output
  // sent there cannot be written; machines without it skip the test.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
  RunSetup clean = cleanRun();
  // The third control line holds 3 values for 2 fields, so this run has a finding, unlike the
  // clean one.
  RunSetup findings = withControl("0.01\r\n2 1\r\n1 2 3\r\n300\r\na.dat\r\n302\r\nb.dat\r\n");
  // Pointers let the loop set the program and output on each setup itself, so setup->files below
  // is the map the run started from.
  for (RunSetup* setup : {&clean, &findings}) {
    setup->program = checkExecutable();
    setup->output = OutputTo::FullDevice;
    const RunResult result = runTool(*setup);
    // Both runs exit 1, the clean one included, so a report that cannot be written never ends with
    // status 0.
    EXPECT_EQ(result.status, 1);
    // One line on standard error, the same whether the report held findings or not.
    EXPECT_EQ(result.err, "korvenal-check: the report cannot be written to standard output\r\n");
    // Even a failed run must leave every file as it was.
    EXPECT_EQ(result.files, setup->files);
  }
}

}  // namespace
}  // namespace korvenal::testing

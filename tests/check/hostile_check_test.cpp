// korvenal-check on hostile files: 100 MB of line ends for a control file,
// 100 MB of rows that korvenal reads to the end, a line of 100 MB without a
// line end, a column header of 100 MB. Each check ends with its exact
// findings and never holds a file whole: its peak memory, measured on the
// children this test process waits for, stays under a bound far below the
// files' size. The big files are made here, piece by piece, in a scratch
// folder that the run's directory links to.
#include <gtest/gtest.h>

#include <string>

#include "check_runs.h"
#include "support/big_inputs.h"

namespace korvenal::testing {
namespace {

class HostileCheck : public BigInputTest {
 protected:
  RunResult check(const RunSetup& given) {
    RunSetup setup = given;
    setup.program = checkExecutable();
    const RunResult result = runWithinMemoryBound(setup);
    EXPECT_EQ(result.err, "");
    return result;
  }
};

TEST_F(HostileCheck, HundredMegabytesOfLineEndsForAControlFile) {
  RunSetup setup;
  linkBigFile(setup, "KORVENAL.inp", "", "\n", HundredMegabytes);
  const RunResult result = check(setup);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(
      result.out,
      "KORVENAL.inp:104857600: korvenal's run will end here with F6501 (end of file) after line 104857600, "
      "the end of the file\r\n"
      "1 finding\r\n");
}

// No row lies at the entry's temperature, so korvenal reads every row.
TEST_F(HostileCheck, HundredMegabytesOfRowsReadToTheEnd) {
  const std::string other = row("310", "10000", "10") + "\r\n";
  const std::size_t rows = HundredMegabytes / other.size();
  RunSetup setup;
  setup.files = {{"KORVENAL.inp", "0.01\r\n1 1\r\n1\r\n300\r\nbig.dat\r\n"}};
  const std::string head = dataFile({});
  linkBigFile(setup, "big.dat", head, other, head.size() + rows * other.size());
  const RunResult result = check(setup);
  const std::string count = std::to_string(rows);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "big.dat: 0 row(s) lie within 0.25 of the nominal temperature 300 (korvenal keeps only "
            "those): the file's rows lie at 310 (" +
                count + " rows)\r\nisotherm 1 at 300 (big.dat): " + count + " rows read, 0 kept, " + count +
                " dropped (0 faulty, " + count +
                " at other temperatures); 0 branch points\r\n"
                "mass 0.01 g, from the control file (line 1)\r\n"
                "1 finding\r\n");
}

// Each row's seven values are taken and the rest of its line passed over
// (a last line without its line end that holds a kept row: a cut file); a
// column header of 100 MB is looked at in its first 64 KB.
TEST_F(HostileCheck, LinesOfAHundredMegabytes) {
  RunSetup setup;
  setup.files = {{"KORVENAL.inp", "0.01\r\n1 1\r\n1\r\n300\r\nlong.dat\r\n302\r\ntitles.dat\r\n"}};
  const std::string longHead = dataFile({row("300", "0", "0")}) + row("300", "10000", "10");
  linkBigFile(setup, "long.dat", longHead, ",123456789", longHead.size() + HundredMegabytes);
  const std::string titlesHead = "[Data]\r\n" + ColumnTitles;
  const std::string title = ",Moment (emu)";
  linkBigFile(setup, "titles.dat", titlesHead, title,
              titlesHead.size() + HundredMegabytes / title.size() * title.size(),
              "\r\n" + crlfLines({row("302", "0", "0"), row("302", "10000", "10")}));
  const RunResult result = check(setup);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(
      result.out,
      "long.dat:6: the file ends in this kept row, without a line end: the file looks cut, and the row's "
      "last value may be short of digits\r\n"
      "isotherm 1 at 300 (long.dat): 2 rows read, 2 kept, 0 dropped (0 faulty, 0 at other temperatures); "
      "largest temperature deviation kept 0; 2 branch points, field 0 to 1 T\r\n"
      "isotherm 2 at 302 (titles.dat): 2 rows read, 2 kept, 0 dropped (0 faulty, 0 at other "
      "temperatures); largest temperature deviation kept 0; 2 branch points, field 0 to 1 T\r\n"
      "mass 0.01 g, from the control file (line 1)\r\n"
      "1 finding\r\n");
}

}  // namespace
}  // namespace korvenal::testing

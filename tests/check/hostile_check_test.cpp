// korvenal-check on hostile files: 100 MB of line ends for a control file,
// 100 MB of rows that korvenal reads to the end, a line of 100 MB without a
// line end, a column header of 100 MB. Each check ends with its exact
// findings and never holds a file whole: its peak memory, measured on the
// children this test process waits for, stays under a bound far below the
// files' size. The big files are made here, piece by piece, in a scratch
// folder that the run's directory links to.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "check_runs.h"

namespace korvenal::testing {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr long PeakMemoryBound = 512L << 20;  // the sanitizers' own shadow and quarantine
#else
constexpr long PeakMemoryBound = 64L << 20;
#endif
constexpr std::size_t HundredMegabytes = 100u << 20;

long peakChildMemory() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss * 1024L;
}

class HostileCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = "/tmp/korvenal-check-hostile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
  }

  // `head`, then `filler` repeated `times`, then `tail`, linked as `name`.
  void linkBigFile(RunSetup& setup, const std::string& name, const std::string& head,
                   const std::string& filler, std::size_t times, const std::string& tail = "") {
    const std::string path = scratch + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out << head;
    const std::size_t perBlock = std::max<std::size_t>(1, (1u << 20) / filler.size());
    std::string block;
    for (std::size_t i = 0; i < perBlock; ++i) block += filler;
    for (std::size_t done = 0; done < times; done += perBlock) {
      const std::size_t pieces = std::min(perBlock, times - done);
      out.write(block.data(), static_cast<std::streamsize>(pieces * filler.size()));
    }
    out << tail;
    setup.symlinks.emplace_back(name, path);
  }

  RunResult check(const RunSetup& given) {
    RunSetup setup = given;
    setup.program = checkExecutable();
    const RunResult result = runTool(setup);
    EXPECT_LT(peakChildMemory(), PeakMemoryBound) << "the check's peak memory";
    EXPECT_EQ(result.err, "");
    return result;
  }

  std::string scratch;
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
  linkBigFile(setup, "big.dat", dataFile({}), other, rows);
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
  linkBigFile(setup, "long.dat", dataFile({row("300", "0", "0")}) + row("300", "10000", "10"), ",123456789",
              HundredMegabytes / 10);
  linkBigFile(setup, "titles.dat", "[Data]\r\n" + ColumnTitles, ",Moment (emu)", HundredMegabytes / 13,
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

// One data file read as korvenal reads it, into one value: the mass and
// where it came from, the rows read, kept and dropped, the branch in field
// order, and the step a failure came from. The files are small and written
// by hand; every expected value is counted off the file.
#include "driver/isotherm_file.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "records/memory_source.h"

namespace korvenal {
namespace {

using FilePoints = std::vector<std::pair<float, float>>;  // (field T, moment emu)

FilePoints filePointsOf(const Isotherm& isotherm) {
  FilePoints points;
  for (std::int32_t k = 0; k < isotherm.count; ++k)
    points.emplace_back(isotherm.points[k].field, isotherm.points[k].moment);
  return points;
}

std::vector<std::int32_t> branchRowsOf(const BranchRows& branch) {
  return {branch.rows, branch.rows + branch.count};
}

// Lines 1-4 the header (mass 19.8 mg on line 3, column header on line 4),
// then six rows at 300 K: one zeroed (field below 100 Oe), one at another
// temperature, one faulty, one on the window's edge (0.25 K off).
constexpr char RisingFile[] =
    "FILE_FORMAT,2\r\n"
    "INFO,HARMONICS\r\n"
    "INFO,MASS(mg),    19.8000000,sample mass\r\n"
    "Comment,Time Stamp (sec),Temperature (K),Magnetic Field (Oe),Set Point (K),Field Rate (Oe/s),Moment "
    "(emu)\r\n"
    ",1,300,50,,,0.5\r\n"      // line 5: kept, zeroed
    ",2,300,10000,,,2\r\n"     // line 6: kept, 1 T
    ",3,301,20000,,,3\r\n"     // line 7: another temperature
    ",4,300,2x0,,,4\r\n"       // line 8: faulty
    ",5,300.25,20000,,,4\r\n"  // line 9: kept, 2 T
    ",6,300,15000,,,3.5\r\n";  // line 10: kept, 1.5 T, a falling step

TEST(ReadIsothermFile, MassRowsAndBranchOfARisingSweep) {
  test::MemoryInput input(RisingFile);
  const IsothermFile file = readIsothermFile(input.line, 0.0f, 300.0f, 1);
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file.massOrigin, MassOrigin::DataFile);
  EXPECT_FLOAT_EQ(file.mass, 0.0198f);
  EXPECT_TRUE(file.massRead.markerFound);
  EXPECT_EQ(file.massLine, 3);
  EXPECT_EQ(file.headerLine, 4);
  EXPECT_EQ(file.rows.read, 6);
  EXPECT_EQ(file.rows.kept.count, 4);
  EXPECT_EQ(file.rows.faulty, 1);
  EXPECT_EQ(file.rows.otherTemperature, 1);
  // Kept fields 0, 1, 2, 1.5 T: the rising steps take rows 0, 1, 2.
  EXPECT_EQ(branchRowsOf(file.branchRows), (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(filePointsOf(file.branch), (FilePoints{{0.0f, 0.0f}, {1.0f, 2.0f}, {2.0f, 4.0f}}));
  EXPECT_FALSE(file.reversed);
}

// A known mass at or above the threshold is kept, and the file's mass line
// is not looked for: this file has none. A falling branch is reversed into
// rising order of field magnitude.
TEST(ReadIsothermFile, GivenMassAndAFallingBranchInFieldOrder) {
  test::MemoryInput input(
      "Comment,Time S\n"
      ",,250,30000,,,9\n"
      ",,250,20000,,,7\n"
      ",,250,20000,,,6\n"  // no step: not in the branch
      ",,250,0,,,1\n");
  const IsothermFile file = readIsothermFile(input.line, 0.0001f, 250.0f, -1);
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file.massOrigin, MassOrigin::Given);
  EXPECT_EQ(file.mass, 0.0001f);
  EXPECT_EQ(file.massLine, 0);
  EXPECT_EQ(file.headerLine, 1);
  EXPECT_EQ(branchRowsOf(file.branchRows), (std::vector<std::int32_t>{0, 1, 3}));
  EXPECT_TRUE(file.reversed);
  EXPECT_EQ(filePointsOf(file.branch), (FilePoints{{0.0f, 0.0f}, {2.0f, 7.0f}, {3.0f, 9.0f}}));
}

// Each step's failure comes back with the step, the read's outcome and its
// line; the process goes on.
TEST(ReadIsothermFile, AFailureNamesItsStep) {
  struct Case {
    IsothermStep step;
    ReadOutcome outcome;
    std::int64_t line;
    std::string faultyText;
    float knownMass;
    std::string file;
  };
  const Case cases[] = {
      // no "INFO,HARMONICS" line while the mass must come from the file
      {IsothermStep::Mass, ReadOutcome::endOfFile(), 2, "", 0.0f, "A\nComment,Time S\n"},
      // a mass that is not a number
      {IsothermStep::Mass, ReadOutcome::error(failure::InvalidReal), 2, "1x5", 0.0f,
       "INFO,HARMONICS\nINFO,MASS(mg),1x5\n"},
      // no column header
      {IsothermStep::Header, ReadOutcome::endOfFile(), 2, "", 1.0f, "INFO,HARMONICS\n,,300,0,,,1\n"},
  };
  for (const Case& c : cases) {
    test::MemoryInput input(c.file);
    const IsothermFile file = readIsothermFile(input.line, c.knownMass, 300.0f, 1);
    EXPECT_EQ(file.failedStep, c.step) << c.file;
    EXPECT_EQ(file.outcome, c.outcome) << c.file;
    EXPECT_EQ(file.outcome.line, c.line) << c.file;
    EXPECT_EQ(file.text.view(), c.faultyText) << c.file;
    EXPECT_FALSE(file.fault) << c.file;
    EXPECT_EQ(file.mass, c.knownMass) << c.file;
  }
}

// A failed system read among the rows comes back from the Rows step with
// the rows kept before it.
TEST(ReadIsothermFile, FailedSystemReadAmongTheRows) {
  test::MemoryInput input("Comment,Time S\n,,300,10000,,,1\n,,300,20000,,,2\n", 16);
  input.source.failingRead = 3;
  const IsothermFile file = readIsothermFile(input.line, 1.0f, 300.0f, 1);
  EXPECT_EQ(file.failedStep, IsothermStep::Rows);
  EXPECT_EQ(file.outcome, ReadOutcome::error(failure::SystemReadFailed));
  EXPECT_EQ(file.rows.kept.count, 1);
  EXPECT_EQ(file.branch.count, 0);
}

}  // namespace
}  // namespace korvenal

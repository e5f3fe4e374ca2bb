// Data rows read from memory: which rows become points.
#include "driver/data_file_reader.h"

#include <gtest/gtest.h>

#include "records/memory_source.h"

namespace korvenal {
namespace {

RawPoints readAll(const std::string& bytes, float nominal = 300.0f, std::int32_t blockSize = FileBlockSize) {
  test::MemoryInput input(bytes, blockSize);
  const RowsRead rows = readRows(input.line, nominal);
  EXPECT_TRUE(rows.outcome.isOk());
  return rows.kept;
}

TEST(ReadRows, KeptRowsBecomeScaledPoints) {
  const RawPoints rows = readAll(
      ",1,300,10000,5,6,2.5,8,9\n"
      ",1,300,-50,5,6,7,8,9\n"      // below 100 Oe: field and moment zero
      ",1,300.3,20000,5,6,3,8,9\n"  // another temperature
      ",1,300,20000,5,6,3.5");      // last line without its line end
  ASSERT_EQ(rows.count, 3);
  EXPECT_EQ(rows.points[0].field, 1.0f);
  EXPECT_EQ(rows.points[0].moment, 2.5f);
  EXPECT_EQ(rows.points[1].field, 0.0f);
  EXPECT_EQ(rows.points[1].moment, 0.0f);
  EXPECT_EQ(rows.points[2].field, 2.0f);
  EXPECT_EQ(rows.points[2].moment, 3.5f);
}

// A faulty row is dropped with the rest of its line, whatever the block
// size: a comment's numbers never shift into the next row.
TEST(ReadRows, FaultyRowIsDroppedWithItsLine) {
  for (std::int32_t blockSize : {1, 3, 1024}) {
    const RawPoints rows = readAll(
        "comment,1,2,300,10000,5,6,7,8,9\n"
        ",1,300,10000,5,6,1,8\n"
        ",1,300,2*,5,6,1\n"   // a repeat count followed by a separator: null values
        ",1,0*1,300,5,6,1\n"  // a repeat count below 1: faulty
        ",1,300,30000,5,6,3\n",
        300.0f, blockSize);
    ASSERT_EQ(rows.count, 2) << blockSize;
    EXPECT_EQ(rows.points[0].moment, 1.0f);
    EXPECT_EQ(rows.points[1].field, 3.0f);
  }
}

// A row spread over several lines is still one row of seven values.
TEST(ReadRows, ShortLinesContinueOnTheNext) {
  const RawPoints rows = readAll(",1,300,\n10000,5\n6,4\n,1,300,20000,5,6,5\n");
  ASSERT_EQ(rows.count, 2);
  EXPECT_EQ(rows.points[0].moment, 4.0f);
  EXPECT_EQ(rows.points[1].moment, 5.0f);
}

// A failed system read ends the rows and comes back with its line; the rows
// before it stay.
TEST(ReadRows, FailedSystemReadComesBack) {
  test::MemoryInput input(",1,300,10000,5,6,1\n,1,300,20000,5,6,1\n", 8);
  input.source.failingRead = 4;
  const RowsRead rows = readRows(input.line, 300.0f);
  EXPECT_EQ(rows.outcome, ReadOutcome::error(6500));
  EXPECT_EQ(rows.outcome.line, 2);
  ASSERT_EQ(rows.kept.count, 1);
  EXPECT_EQ(rows.kept.points[0].field, 1.0f);
}

// The mass on the line after "INFO,HARMONICS", then the rows after
// "Comment,Time S"; the label found last is tested before reading on.
TEST(DataHeader, MassThenRows) {
  test::MemoryInput input(
      "FILE_FORMAT,2\nINFO,HARMONICS\nSample mass:  12345\nINFO\nComment,Time S\n,1,300,10000,5,6,2\n");
  DataHeader header;
  const MassRead mass = readMass(input.line, header);
  EXPECT_TRUE(mass.outcome.isOk());
  EXPECT_FLOAT_EQ(mass.grams, 0.0000012345f);  // 0.0012345 mg
  EXPECT_TRUE(skipToRows(input.line, header).isOk());
  EXPECT_EQ(readRows(input.line, 300.0f).kept.count, 1);

  // The mass line itself labelled "Comment,Time S": the rows follow it.
  test::MemoryInput shortHeader("INFO,HARMONICS\nComment,Time S1\n,1,300,10000,5,6,2\n");
  DataHeader second;
  EXPECT_FLOAT_EQ(readMass(shortHeader.line, second).grams, 1e-10f);  // "1": 0.0000001 mg
  EXPECT_TRUE(skipToRows(shortHeader.line, second).isOk());
  EXPECT_EQ(readRows(shortHeader.line, 300.0f).kept.count, 1);

  test::MemoryInput noMass("FILE_FORMAT,2\nComment,Time S\n");
  DataHeader third;
  const MassRead missing = readMass(noMass.line, third);
  EXPECT_EQ(missing.outcome, ReadOutcome::endOfFile(6501));
  EXPECT_EQ(missing.outcome.line, 2);

  test::MemoryInput commaMass("INFO,HARMONICS\nSample mass:  12,5x\n");
  DataHeader fourth;
  const MassRead comma = readMass(commaMass.line, fourth);
  EXPECT_TRUE(comma.outcome.isOk());  // the comma ends the field: "12" is 0.0000012 mg
  EXPECT_FLOAT_EQ(comma.grams, 1.2e-9f);

  test::MemoryInput faultyMass("\nINFO,HARMONICS\nSample mass:  12x\n");
  DataHeader fifth;
  const MassRead faulty = readMass(faultyMass.line, fifth);
  EXPECT_EQ(faulty.outcome, ReadOutcome::error(6103));
  EXPECT_EQ(faulty.outcome.line, 3);
  EXPECT_EQ(faulty.text.view(), "12x");
}

// The mass field as read: its characters without blanks and TABs, up to a
// comma, and whether they held a decimal point (the implied decimals apply
// without one).
TEST(DataHeader, MassFieldAsRead) {
  struct Case {
    const char* field;  // from column 15 of the mass line
    const char* text;
    bool pointSeen;
  };
  const Case cases[] = {
      {"12345", "12345", false}, {" 1 2.5\t", "12.5", true}, {".5", ".5", true},
      {"1.E2", "1.E2", true},    {"12,5.0", "12", false},    {"", "", false},
      {"   ", "", false},        {"3E2", "3E2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    test::MemoryInput input(std::string("INFO,HARMONICS\nSample mass:  ") + c.field + "\n");
    DataHeader header;
    const MassRead mass = readMass(input.line, header);
    ASSERT_TRUE(mass.outcome.isOk());
    EXPECT_EQ(mass.field.view(), c.text);
    EXPECT_EQ(mass.pointSeen, c.pointSeen);
  }
}

}  // namespace
}  // namespace korvenal

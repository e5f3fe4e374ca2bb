// The control file's header and entries read from memory: the values, and
// every failure coming back with its line instead of ending anything.
#include "driver/control_file_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "records/memory_source.h"

namespace korvenal {
namespace {

TEST(ReadRunSettings, HeaderValuesAndWhereTheyFail) {
  struct Case {
    std::string input;
    ReadOutcome outcome;
    std::int64_t line;
    bool tooManyFields;
    std::int32_t fieldCount;
  };
  const Case cases[] = {
      {"0.5\n3 1\n1 2 3\n", ReadOutcome::ok(), 0, false, 3},
      {"0\n0 -1\n\n300\n", ReadOutcome::ok(), 0, false, 0},  // no fields: one line passed over
      {"0.5\n21 1\n", ReadOutcome::ok(), 0, true, 21},       // the fields' line is not read
      {"0.5\n3 1\n1 x 3\n", ReadOutcome::error(6103), 3, false, 3},
      {"mass\n", ReadOutcome::error(6103), 1, false, 0},
      {"0.5\n3\n", ReadOutcome::endOfFile(6501), 2, false, 3},  // the sign is missing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    test::MemoryInput input(c.input);
    const SettingsRead read = readRunSettings(input.line);
    EXPECT_EQ(read.outcome, c.outcome);
    EXPECT_EQ(read.outcome.line, c.line);
    EXPECT_EQ(read.tooManyFields, c.tooManyFields);
    EXPECT_EQ(read.settings.fieldCount, c.fieldCount);
  }
  test::MemoryInput input("0.5\n3 -1\n0.5 1 2\n");
  const SettingsRead read = readRunSettings(input.line);
  EXPECT_EQ(read.settings.mass, 0.5f);
  EXPECT_EQ(read.settings.sweepSign, -1);
  EXPECT_EQ(read.settings.fields[0], 0.5f);
  EXPECT_EQ(read.settings.fields[2], 2.0f);
}

// Where each read ended: a read goes on over blank lines and into the next
// line when its line holds too few values.
TEST(ReadRunSettings, TheLineEachReadEndedOn) {
  struct Case {
    std::string input;
    std::int64_t massLine;
    std::int64_t countLine;
    std::int64_t fieldsLine;
  };
  const Case cases[] = {
      {"0.5\n2 1\n1 2\n300\n", 1, 2, 3}, {"\n0.5\n2\n1\n1\n\n2\n", 2, 4, 7},
      {"0.5\n0 1\n\n300\n", 1, 2, 3},  // no fields: the line passed over
      {"0.5\n21 1\n1\n", 1, 2, 0},     // too many fields: not read
      {"0.5\n2 1\n1 x\n", 1, 2, 0},    // the fields' read failed
      {"0.5\n2 1\n1 2", 1, 2, 3},      // the last line without its line end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    test::MemoryInput input(c.input);
    const SettingsRead read = readRunSettings(input.line);
    EXPECT_EQ(read.massLine, c.massLine);
    EXPECT_EQ(read.countLine, c.countLine);
    EXPECT_EQ(read.fieldsLine, c.fieldsLine);
  }
  test::MemoryInput input("\n\n300 1\nrun1.dat\n");
  EXPECT_EQ(readIsothermEntry(input.line).temperatureLine, 3);
}

// The end of the file on the temperature's line ends the list; on the
// name's line it is a fault like any other.
TEST(ReadIsothermEntry, EntriesAndTheEndOfTheList) {
  test::MemoryInput input("300.5\nrun1.dat\n310\n");
  const EntryRead first = readIsothermEntry(input.line);
  EXPECT_TRUE(first.outcome.isOk());
  EXPECT_FALSE(first.listEnded);
  EXPECT_EQ(first.entry.nominalTemperature, 300.5f);
  EXPECT_EQ(std::string(first.entry.dataFileName, FileNameWidth), "run1.dat" + std::string(42, ' '));
  const EntryRead unnamed = readIsothermEntry(input.line);
  EXPECT_EQ(unnamed.outcome, ReadOutcome::endOfFile(6501));
  EXPECT_EQ(unnamed.outcome.line, 3);
  EXPECT_FALSE(unnamed.listEnded);

  test::MemoryInput ended("300\nrun1.dat\n\n");
  EXPECT_TRUE(readIsothermEntry(ended.line).outcome.isOk());
  const EntryRead last = readIsothermEntry(ended.line);
  EXPECT_TRUE(last.listEnded);
  EXPECT_EQ(last.outcome.line, 3);

  test::MemoryInput faulty("\n300K\nrun1.dat\n");
  const EntryRead fault = readIsothermEntry(faulty.line);
  EXPECT_FALSE(fault.listEnded);
  EXPECT_EQ(fault.outcome, ReadOutcome::error(6103));
  EXPECT_EQ(fault.outcome.line, 2);
  EXPECT_EQ(fault.text.view(), "300K");
}

}  // namespace
}  // namespace korvenal

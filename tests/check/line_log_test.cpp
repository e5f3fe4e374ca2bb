// The line log between a file and korvenal's readers: the readers get the
// file's bytes unchanged, at most HandedAtMost at a time, and the log knows
// every line they passed, in memory that does not grow with the file.
#include "check/line_log.h"

#include <gtest/gtest.h>

#include <string>

#include "check/file_view.h"
#include "records/value_reader.h"
#include "text_source.h"

namespace korvenal::check {
namespace {

// Reads `text` to its end through a line log, line by line as a header is
// read; hands back the log.
struct ReadThrough {
  explicit ReadThrough(std::string text, std::string_view keep = {})
      : log(std::make_unique<TextSource>(std::move(text))) {
    log.keepLinesBeginning(keep);
    attachLineSource(line, &log, DeviceMode{});
  }
  // Passes every line; returns what the readers were handed.
  std::int64_t toTheEnd() {
    std::int64_t lines = 0;
    while (finishLine(line) == 0) ++lines;
    return lines;
  }
  LineLog log;
  LineSource line;
};

TEST(LineLog, KnowsTheLinesTheReadersPassed) {
  ReadThrough file("0.5 1\r\n\r\n  \n274,5\nlast");
  EXPECT_FALSE(file.log.isEmpty());
  EXPECT_EQ(file.log.line(1), nullptr);  // nothing passed yet
  EXPECT_EQ(file.toTheEnd(), 5);
  EXPECT_TRUE(file.log.atEnd());
  EXPECT_EQ(file.log.linesPassed(), 5);
  EXPECT_EQ(file.log.line(1)->values, 2);
  EXPECT_TRUE(file.log.line(2)->onlyBlanks);
  EXPECT_TRUE(file.log.line(3)->onlyBlanks);
  EXPECT_TRUE(file.log.line(4)->commaBetweenDigits);
  EXPECT_EQ(file.log.line(5)->headText(), "last");
  EXPECT_FALSE(file.log.line(5)->ended);
  EXPECT_TRUE(file.log.line(4)->ended);
  EXPECT_EQ(file.log.line(6), nullptr);
  EXPECT_EQ(file.log.firstNonBlankFrom(2), 4);
  EXPECT_EQ(file.log.valuesOn(1, 4), 4);
}

// Each line starts afresh: a line after one that set every fact has the
// facts it would have alone.
TEST(LineLog, EachLineStartsAfresh) {
  const std::string busy = "iso_274.dat 0,5 1/x" + std::string(60, 'y');
  ReadThrough file(busy + "\n5");
  file.toTheEnd();
  const LineFacts second = *file.log.line(2);
  const LineFacts alone = lineFacts("5");
  EXPECT_EQ(second.length, alone.length);
  EXPECT_EQ(second.values, alone.values);
  EXPECT_EQ(second.valuesWithDecimalCommas, alone.valuesWithDecimalCommas);
  EXPECT_EQ(second.commas, alone.commas);
  EXPECT_EQ(second.onlyBlanks, alone.onlyBlanks);
  EXPECT_EQ(second.commaBetweenDigits, alone.commaBetweenDigits);
  EXPECT_EQ(second.blankSeparated, alone.blankSeparated);
  EXPECT_EQ(second.nameLike, alone.nameLike);
  EXPECT_EQ(second.valueAfterName, alone.valueAfterName);
  EXPECT_EQ(second.headText(), alone.headText());
  EXPECT_FALSE(second.ended);  // the file's last line, without its line end
  const LineFacts first = *file.log.line(1);
  EXPECT_TRUE(first.commaBetweenDigits && first.blankSeparated && first.nameLike && first.valueAfterName);
}

TEST(LineLog, AnEmptyFile) {
  ReadThrough empty("");
  EXPECT_TRUE(empty.log.isEmpty());
  EXPECT_EQ(empty.toTheEnd(), 0);
  ReadThrough lineEnd("\n");
  EXPECT_FALSE(lineEnd.log.isEmpty());
}

// The readers get the bytes as they are, never more than HandedAtMost at a
// time, whatever they ask for.
TEST(LineLog, HandsOverTheBytesUnchanged) {
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes += static_cast<char>(i * 7 % 256);
  LineLog log(std::make_unique<TextSource>(bytes));
  std::string handed;
  unsigned char block[LargeBlockSize];
  for (;;) {
    const BlockRead got = log.readBlock(block, LargeBlockSize);
    ASSERT_FALSE(got.failed);
    ASSERT_LE(got.count, LineLog::HandedAtMost);
    if (got.count == 0) break;
    handed.append(reinterpret_cast<const char*>(block), static_cast<std::size_t>(got.count));
  }
  EXPECT_EQ(handed, bytes);
}

// Blank lines take no room: a million of them are all still known. Lines
// that hold something are kept for the last LinesKept of them.
TEST(LineLog, MemoryDoesNotGrowWithTheFile) {
  ReadThrough blanks(std::string(1000000, '\n') + "1 2 3\n");
  EXPECT_EQ(blanks.toTheEnd(), 1000001);
  EXPECT_TRUE(blanks.log.line(1)->onlyBlanks);
  EXPECT_EQ(blanks.log.firstNonBlankFrom(1), 1000001);
  EXPECT_EQ(blanks.log.valuesOn(1, 1000001), 3);

  std::string rows;
  for (int i = 0; i < 3 * LineLog::LinesKept; ++i) rows += "1,2\n";
  ReadThrough many(rows);
  many.toTheEnd();
  const std::int64_t last = 3 * LineLog::LinesKept;
  EXPECT_EQ(many.log.line(1), nullptr);
  EXPECT_EQ(many.log.valuesOn(1, last), -1);
  EXPECT_EQ(many.log.line(last - LineLog::LinesKept + 1)->values, 2);
  EXPECT_EQ(many.log.valuesOn(last - 9, last), 20);
}

// The last line that begins with the prefix is kept whole, up to its CR.
TEST(LineLog, KeepsTheLineThatBeginsWithThePrefix) {
  const std::string titles = "Comment,Time Stamp (sec)," + std::string(5000, 'x');
  ReadThrough file("Comment,Time\nx\n" + titles + "\r\nComment\n", "Comment,Time S");
  file.toTheEnd();
  const WholeLine kept = file.log.keptLine();
  EXPECT_EQ(kept.number, 3);
  EXPECT_EQ(kept.text, titles);
  EXPECT_FALSE(kept.cut);

  ReadThrough huge("Comment,Time S" + std::string(LineLog::WholeLineCapacity, 'y') + "\n", "Comment,Time S");
  huge.toTheEnd();
  EXPECT_EQ(huge.log.keptLine().number, 1);
  EXPECT_EQ(huge.log.keptLine().text.size(), LineLog::WholeLineCapacity);
  EXPECT_TRUE(huge.log.keptLine().cut);
}

}  // namespace
}  // namespace korvenal::check

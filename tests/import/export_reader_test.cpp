// The export read line by line: line ends, the header's mass records and its
// end, the delimiter, and every kind of row.
#include "import/export_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace korvenal::import {
namespace {

// Bytes handed out in blocks of a chosen size; a read may fail.
class MemoryInput final : public BlockSource {
 public:
  // Blocks of 7 bytes, fewer than most test lines, make lines and CR LF pairs cross block
  // boundaries.
  explicit MemoryInput(std::string bytes, std::int32_t block = 7) : text(std::move(bytes)), size(block) {}
  // Each call hands out min(capacity, block size, bytes left); at the end it returns 0 bytes
  // without failure, and once the position reaches failAt it returns 0 bytes with the failure flag
  // set.
  BlockRead readBlock(unsigned char* into, std::int32_t capacity) override {
    if (failAt >= 0 && at >= static_cast<std::size_t>(failAt)) return {0, true};
    const auto count =
        std::min({static_cast<std::size_t>(capacity), static_cast<std::size_t>(size), text.size() - at});
    std::memcpy(into, text.data() + at, count);
    at += count;
    return {static_cast<std::int32_t>(count), false};
  }
  // Negative: reads never fail. Otherwise the read that crosses failAt still succeeds and the next
  // one fails.
  std::int64_t failAt = -1;

 private:
  std::string text;
  std::int32_t size;
  std::size_t at = 0;
};

// Reads until next() returns anything but Line and leaves that final status in `last`.
std::vector<std::string> allLines(const std::string& bytes, LineStatus& last, std::int64_t capacity = 64) {
  MemoryInput input(bytes);
  LineReader reader(input, capacity);
  std::vector<std::string> lines;
  std::string_view line;
  while ((last = reader.next(line)) == LineStatus::Line) lines.emplace_back(line);
  return lines;
}

TEST(LineReader, LineEnds) {
  LineStatus last{};
  using Lines = std::vector<std::string>;
  EXPECT_EQ(allLines("a\r\nb\nc", last), (Lines{"a", "b", "c"}));
  EXPECT_EQ(last, LineStatus::End);
  // CR LF, CR LF, then a lone LF give two empty lines; the closing CR ends "b" with no empty line
  // after it.
  EXPECT_EQ(allLines("a\r\n\r\n\nb\r", last), (Lines{"a", "", "", "b"}));
  // CR alone ends a line too, as korvenal-report reads a table; a CR LF
  // split between two blocks (of 7 bytes here) is one line end.
  EXPECT_EQ(allLines("x\ry\n", last), (Lines{"x", "y"}));
  // Two CRs in a row make an empty line; the unterminated "c" is still returned.
  EXPECT_EQ(allLines("a\rb\r\rc", last), (Lines{"a", "b", "", "c"}));
  // The first block is "abcdef\r" and the second starts with "\n".
  EXPECT_EQ(allLines("abcdef\r\nghi\r", last), (Lines{"abcdef", "ghi"}));
  EXPECT_EQ(allLines("", last), Lines{});
  // 71 bytes arrive in eleven blocks: too long for the default capacity of 64, fine with 200.
  EXPECT_EQ(allLines(std::string(70, 'z') + "\n", last, 200), Lines{std::string(70, 'z')});
}

TEST(LineReader, LineLongerThanTheBufferAndFailedRead) {
  MemoryInput input("ok\n" + std::string(100, 'z') + "\nnext\n");
  LineReader reader(input, 64);
  std::string_view line;
  EXPECT_EQ(reader.next(line), LineStatus::Line);
  EXPECT_EQ(reader.next(line), LineStatus::TooLong);
  EXPECT_EQ(reader.lineNumber(), 2);
  EXPECT_EQ(unreadableLine(reader, LineStatus::TooLong).message,
            "a line longer than 64 bytes: this is not an export korvenal-import reads");

  MemoryInput failing("one\ntwo\nthree\n");
  failing.failAt = 5;
  LineReader broken(failing, 64);
  EXPECT_EQ(broken.next(line), LineStatus::Line);
  EXPECT_EQ(line, "one");
  EXPECT_EQ(broken.next(line), LineStatus::ReadFailed);
  EXPECT_EQ(broken.lineNumber(), 2);
}

std::optional<InputProblem> headerOf(const std::string& bytes, ExportHeader& header) {
  MemoryInput input(bytes);
  LineReader reader(input);
  return readHeader(reader, header);
}

TEST(ExportHeader, MassRecordsDelimiterAndColumns) {
  ExportHeader header;
  // Accepted here: a byte order mark, a ';' comment holding commas, a WEIGHT record with its value
  // last and spaces around it, a lowercase [data] with empty cells after it, and padded column
  // names.
  ASSERT_FALSE(
      headerOf("\xEF\xBB\xBF[Header]\r\n; a comment, with commas\r\nTITLE,run\r\nINFO,19.8,SAMPLE_MASS\r\n"
               "INFO,20.5,SAMPLE_MASS\r\nINFO,0.0025,SAMPLE_VOLUME\r\nINFO, WEIGHT, 0.0198\r\n"
               "[data],,,\r\nComment, Temperature (K) ,Magnetic Field (Oe),Moment (emu)\r\n,1,2,3\r\n",
               header));
  ASSERT_TRUE(header.sampleMass.has_value());
  EXPECT_EQ(header.sampleMass->value, "19.8");  // the first one
  EXPECT_EQ(header.sampleMass->line, 4);
  ASSERT_TRUE(header.weight.has_value());
  EXPECT_EQ(header.weight->value, "0.0198");
  EXPECT_EQ(header.weight->line, 7);
  EXPECT_EQ(header.columnsLine, 9);
  EXPECT_EQ(header.delimiter, ',');
  EXPECT_EQ(header.columns,
            (std::vector<std::string>{"Comment", "Temperature (K)", "Magnetic Field (Oe)", "Moment (emu)"}));

  // A tab-separated copy: the header records too, and a comma inside a name.
  ExportHeader tabbed;
  ASSERT_FALSE(headerOf(
      "[Header]\nINFO\t19.8\tSAMPLE_MASS\n[Data]\nComment\tTemperature (K)\tA, B (V)\tMoment (emu)\n",
      tabbed));
  EXPECT_EQ(tabbed.sampleMass->value, "19.8");
  // The delimiter is a tab although a column name holds a comma, and that name stays whole.
  EXPECT_EQ(tabbed.delimiter, '\t');
  EXPECT_EQ(tabbed.columns[2], "A, B (V)");
}

TEST(ExportHeader, NoDataLineOrNoColumnNames) {
  ExportHeader header;
  std::optional<InputProblem> problem =
      headerOf("[Header]\nINFO,1,SAMPLE_MASS\nComment,Time Stamp\n", header);
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->line, 3);
  EXPECT_EQ(problem->message, "no [Data] line: this is not an export of the [Header] and [Data] layout");
  problem = headerOf("[Header]\n[Data]\n", header);
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->line, 2);
  EXPECT_EQ(problem->message, "the file ends after its [Data] line: no column names");
}

TEST(ExportRows, CellNumbers) {
  const struct {
    const char* cell;
    CellValue kind;
    double value;
  } cases[] = {
      {"", CellValue::Empty, 0},           {"  ", CellValue::Empty, 0},
      {"1.5", CellValue::Number, 1.5},     {" -2.5E-3 ", CellValue::Number, -0.0025},
      {"+5", CellValue::Number, 5},        {".5", CellValue::Number, 0.5},
      {"1e3", CellValue::Number, 1000},    {"abc", CellValue::Unreadable, 0},
      {"1,5", CellValue::Unreadable, 0},   {"1.5x", CellValue::Unreadable, 0},
      {"nan", CellValue::Unreadable, 0},   {"inf", CellValue::Unreadable, 0},
      {"1e400", CellValue::Unreadable, 0}, {"\"2\"", CellValue::Unreadable, 0},
      {"+", CellValue::Unreadable, 0},     {"+-1", CellValue::Unreadable, 0},
      {"0x10", CellValue::Unreadable, 0},
  };
  // Spaces around a cell are trimmed; a sign, digits, a point and an exponent make a number. A
  // decimal comma, quotes, hex, nan, inf, a lone or doubled sign and 1e400, beyond a double, are
  // Unreadable.
  for (const auto& c : cases) {
    double value = 0.0;
    EXPECT_EQ(parseCell(c.cell, value), c.kind) << c.cell;
    if (c.kind == CellValue::Number) {
      EXPECT_EQ(value, c.value) << c.cell;
    }
  }
}

// Eight columns, from Comment (index 0) to the DC error (index 7), planned with an empty second
// argument.
ColumnPlan dcPlan() {
  return *planColumns({"Comment", "Time Stamp (sec)", "Temperature (K)", "Magnetic Field (T)", "Moment (emu)",
                       "M. Std. Err. (emu)", "DC Moment Free Ctr (A m2)", "DC Moment Err Free Ctr (A m2)"},
                      {})
              .plan;
}

TEST(ExportRows, MeasurementsNotesAndUnreadableCells) {
  const RowReader reader(dcPlan(), ',');
  Measurement row;
  std::string problem;
  // Converted to K, Oe and emu; the error of the column the moment came from.
  ASSERT_EQ(reader.read(",1,300.5,0.5,2.5,0.001,,", row, problem), RowKind::Measurement);
  EXPECT_EQ(row.temperature, 300.5);
  // 0.5 T times 10000 is 5000 Oe; moment and error come as they are from the emu columns.
  EXPECT_EQ(row.field, 5000.0);
  EXPECT_EQ(row.moment, 2.5);
  EXPECT_TRUE(row.hasError);
  EXPECT_EQ(row.error, 0.001);
  EXPECT_FALSE(row.fromFallback);
  // "Moment (emu)" empty: the DC columns, in A m2.
  ASSERT_EQ(reader.read(",1, 300.5 ,0.25,,,0.002,0.5", row, problem), RowKind::Measurement);
  // 0.25 T is 2500 Oe; 0.002 A m2 times 1000 is 2.0 emu, and the error 0.5 A m2 is 500 emu; "
  // 300.5 " is read despite its spaces.
  EXPECT_EQ(row.field, 2500.0);
  EXPECT_EQ(row.moment, 2.0);
  EXPECT_EQ(row.error, 500.0);
  EXPECT_TRUE(row.fromFallback);
  // No error given.
  ASSERT_EQ(reader.read(",,300,0,1,,", row, problem), RowKind::Measurement);
  EXPECT_FALSE(row.hasError);
  // A note that holds numbers too is a measurement.
  EXPECT_EQ(reader.read("Set point reached,1,300,0,1,,", row, problem), RowKind::Measurement);
  // Notes: text in the Comment cell, empty cells, a moment in neither column, a short line.
  for (const char* line : {"Temperature set to 310 K,,,,,,,", "Sequence paused,1,abc,,,,,", ",,,,,,,", "",
                           ",1,300,0", ",1,300,0,,,,"}) {
    // In order: Comment text with empty cells, Comment text beside an unreadable "abc", every cell
    // empty, an empty line, four cells only, and both moment columns empty.
    EXPECT_EQ(reader.read(line, row, problem), RowKind::Note) << line;
  }
  // Something else than a number where one is needed, in a row that is no note.
  EXPECT_EQ(reader.read(",1,300.x,0,1,,", row, problem), RowKind::Unreadable);
  EXPECT_EQ(problem, "column \"Temperature (K)\" holds \"300.x\", not a number");
  EXPECT_EQ(reader.read(",1,300,0,,,two,", row, problem), RowKind::Unreadable);
  EXPECT_EQ(problem, "column \"DC Moment Free Ctr (A m2)\" holds \"two\", not a number");
  // 1e35 T times 10000 is 1e39 Oe, past about 3.4e38, so the range is checked after the unit
  // conversion.
  EXPECT_EQ(reader.read(",1,300,1e35,1,,", row, problem), RowKind::Unreadable);
  EXPECT_EQ(
      problem,
      "column \"Magnetic Field (T)\" holds a value beyond the range korvenal reads (single precision, about "
      "3.4e38 in korvenal's units)");
}

TEST(ExportRows, TabSeparatedCopyWithADecimalComma) {
  const RowReader reader(
      *planColumns({"Comment", "Temperature (K)", "Magnetic Field (Oe)", "Moment (emu)"}, {}).plan, '\t');
  Measurement row;
  std::string problem;
  ASSERT_EQ(reader.read("\t300.25\t1000\t0.5", row, problem), RowKind::Measurement);
  EXPECT_EQ(row.temperature, 300.25);
  // With a tab delimiter the comma stays inside the cell, and the message adds a hint on the
  // decimal mark.
  EXPECT_EQ(reader.read("\t300,25\t1000\t0.5", row, problem), RowKind::Unreadable);
  EXPECT_EQ(problem,
            "column \"Temperature (K)\" holds \"300,25\", not a number (the decimal mark must be a point)");
}

}  // namespace
}  // namespace korvenal::import

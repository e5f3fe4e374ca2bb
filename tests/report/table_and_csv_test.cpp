// Reading a table's text back, and writing the table and the figures as CSV
// and as the console's aligned table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "report/csv_text.h"
#include "report/figures.h"
#include "report/figures_text.h"
#include "report/number_text.h"
#include "report/report_table.h"
#include "report/table_text.h"

namespace korvenal::report {
namespace {

using testing::tableText;

std::vector<Cell> rowValues(const ReportTable& table, std::size_t row) {
  const auto values = table.values(row);
  return std::vector<Cell>(values.begin(), values.end());
}

// The table's own number forms: no 0 before the point, a minus sign right
// before it; a hand-edited '+' is taken. Anything else is not a number.
TEST(TableText, ReadsTheTablesNumberForms) {
  const std::pair<const char*, std::optional<double>> cases[] = {
      {".500", 0.5},
      {"-.123", -0.123},
      {"293.000", 293.0},
      {"1234567.000", 1234567.0},
      {"+2.5", 2.5},
      {"+.5", 0.5},
      {"1e2", 100.0},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"++1", std::nullopt},
      {"+-2", std::nullopt},
      {"+e5", std::nullopt},
      {"+inf", std::nullopt},
      {"1,5", std::nullopt},
      {"1.5x", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1#INF......", std::nullopt},
      {"1e999", std::nullopt},
      {"0x10", std::nullopt},
      // The range of a table's numbers: single precision, subnormal ones
      // of double precision included.
      {"3.4028234e38", 3.4028234e38},
      {"-3.4028234e38", -3.4028234e38},
      {"3.5e38", std::nullopt},
      {"1e308", std::nullopt},
      {"1e-310", 1e-310},
      // Below the smallest subnormal: 0, as korvenal reads it.
      {"1e-400", 0.0},
      {"-1e-999", 0.0},
      {"1e-99999999999999999999", 0.0},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(expected, readNumber(text)) << text;
  EXPECT_TRUE(std::signbit(*readNumber("-1e-400")));
}

// A number too small for double precision in the header or a row is a zero,
// not a number out of range.
TEST(TableText, ReadsANumberBelowTheSmallestSubnormalAsZero) {
  const TableParse parse = parseTable(" T/B  1e-999  1.00\r\n 293.000  1e-400  3.0\r\n");
  ASSERT_FALSE(parse.failure) << parse.failure->message;
  EXPECT_EQ((std::vector<Cell>{0.0, 1.0}), parse.table.fields);
  ASSERT_EQ(1u, parse.table.rows.size());
  EXPECT_EQ((std::vector<Cell>{0.0, 3.0}), rowValues(parse.table, 0));
}

// LF or CR LF, a last line without a line end, blank lines passed over, and
// asterisks as empty cells, in the header too.
TEST(TableText, ReadsLinesCellsAndAsterisks) {
  const TableParse parse = parseTable(
      " T/B              .50        *****\n 275.000        1.073  ***********\r\n\r\n   \n"
      "********          .183         .650");
  ASSERT_FALSE(parse.failure) << parse.failure->message;
  const ReportTable& table = parse.table;
  EXPECT_EQ((std::vector<Cell>{0.5, std::nullopt}), table.fields);
  ASSERT_EQ(2u, table.rows.size());
  EXPECT_EQ(2, table.rows[0].line);
  EXPECT_EQ(Cell(275.0), table.rows[0].temperature);
  EXPECT_EQ((std::vector<Cell>{1.073, std::nullopt}), rowValues(table, 0));
  EXPECT_EQ(5, table.rows[1].line);
  EXPECT_EQ(Cell(), table.rows[1].temperature);
  EXPECT_EQ((std::vector<Cell>{0.183, 0.65}), rowValues(table, 1));
}

// Each failure names its line.
TEST(TableText, RejectsWhatIsNotATable) {
  struct Case {
    std::int64_t line;
    std::string message;
    std::string text;
  };
  const std::string header = " T/B              .50\r\n";
  const Case cases[] = {
      {1, "the table is empty", ""},
      {1, "not a korvenal table: the first line must begin with \"T/B\"", "T_K,0.5\r\n"},
      {1, "not a korvenal table: the first line must begin with \"T/B\"", "\r\n 275.000\r\n"},
      {1, "not a korvenal table: the header's field 2, \"2.0x\", is not a number",
       " T/B              .50         2.0x\r\n"},
      {3, "2 values on the row; 3 expected (the temperature and one per field)",
       " T/B              .50         1.00\r\n 275.000        1.073        2.036\r\n"
       " 277.000        1.133\r\n"},
      {2, "1 value on the row; 3 expected (the temperature and one per field)",
       " T/B              .50         1.00\r\n 275.000\r\n"},
      {2, "4 values on the row; 3 expected (the temperature and one per field)",
       " T/B              .50         1.00\r\n 275.000        1.073        2.036  9\r\n"},
      {2, "the temperature \"275,000\" is not a number",
       " T/B              .50\r\n 275,000        1.073\r\n"},
      {2, "the value of field 1, \"1#INF......\", is not a number",
       " T/B              .50\r\n 275.000  1#INF......\r\n"},
      // Numbers that parse but lie beyond single precision are refused.
      {2, "the value of field 1, \"1e308\", is out of range: a table's numbers stay within 3.4e38",
       header + " 275.000  1e308\r\n"},
      {3, "the temperature \"-1e39\" is out of range: a table's numbers stay within 3.4e38",
       header + " 275.000  1\r\n -1e39  2\r\n"},
      {2, "the value of field 1, \"+-2\", is not a number", header + " 275.000  +-2\r\n"},
      // A faulty word as korvenal's reports show a value: its first 40
      // bytes, any byte outside printable ASCII as \xHH, "..." when cut.
      {2, "the value of field 1, \"\\x1B[2J\\x00\\xFF" + std::string(34, 'x') + "...\", is not a number",
       header + " 275.000  \x1b[2J" + std::string(1, '\0') + "\xff" + std::string(100000, 'x') + "\r\n"},
      {1,
       "not a korvenal table: the header's field 1, \"\\x07" + std::string(39, '9') +
           "...\", is not a number",
       " T/B  \x07" + std::string(300, '9')},
      // More fields than korvenal ever writes.
      {1, "not a korvenal table: more than 20 fields in the header (korvenal writes at most 20)",
       " T/B" +
           [] {
             std::string fields;
             for (int f = 1; f <= 21; ++f) fields += " " + std::to_string(f);
             return fields;
           }()},
      // The first word decides at once; "T/Bx", "T/" and a long first word fail.
      {1, "not a korvenal table: the first line must begin with \"T/B\"", " T/Bx  .50\r\n"},
      {1, "not a korvenal table: the first line must begin with \"T/B\"", " T/ .50\r\n"},
      {1, "not a korvenal table: the first line must begin with \"T/B\"", std::string(5000, 'T')},
  };
  for (const Case& c : cases) {
    const TableParse parse = parseTable(c.text);
    ASSERT_TRUE(parse.failure) << c.message;
    EXPECT_EQ(c.line, parse.failure->line) << c.message;
    EXPECT_EQ(c.message, parse.failure->message);
  }
}

// CR, LF and CR LF each end a line; a CR LF is one line end, so CR CR LF is
// a blank line between two. Lines count on as 64-bit numbers.
TEST(TableText, EveryLineEndEndsALine) {
  for (const std::string end : {"\r", "\n", "\r\n"}) {
    const TableParse parse =
        parseTable(" T/B   .50   1.00" + end + " 275.000  1.073  2.036" + end + end + " 277.000  1.133  2.1");
    ASSERT_FALSE(parse.failure) << parse.failure->message;
    ASSERT_EQ(2u, parse.table.rows.size());
    EXPECT_EQ(2, parse.table.rows[0].line);
    EXPECT_EQ(4, parse.table.rows[1].line);
    EXPECT_EQ((std::vector<Cell>{1.133, 2.1}), rowValues(parse.table, 1));
  }
  const TableParse mixed = parseTable(" T/B   .50\r\r\n 275.000  1\n\r 277.000  2\r\n");
  ASSERT_FALSE(mixed.failure) << mixed.failure->message;
  ASSERT_EQ(2u, mixed.table.rows.size());
  EXPECT_EQ(3, mixed.table.rows[0].line);
  EXPECT_EQ(5, mixed.table.rows[1].line);
}

// Bytes that never end: a source that delivers the same block for ever and
// counts how often it was asked.
class EndlessBlocks final : public BlockSource {
 public:
  EndlessBlocks(std::string first, std::string block) : start(std::move(first)), repeated(std::move(block)) {}
  BlockRead readBlock(unsigned char* into, std::int32_t capacity) override {
    ++reads;
    const std::string& next = reads == 1 ? start : repeated;
    const auto count = std::min<std::size_t>(next.size(), static_cast<std::size_t>(capacity));
    std::memcpy(into, next.data(), count);
    return {static_cast<std::int32_t>(count), false};
  }
  int reads = 0;

 private:
  std::string start;
  std::string repeated;
};

// What is no table is refused at its first line without reading on, however
// much follows: random bytes, a long run of zero bytes, and a header whose
// field never ends. The table is read in blocks, never whole.
TEST(TableText, RefusesAnEndlessInputAtItsFirstLine) {
  std::mt19937 random(7);
  std::string noise(64 * 1024, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  struct Case {
    std::string first;
    std::string message;
  };
  const Case cases[] = {
      {noise, "not a korvenal table: the first line must begin with \"T/B\""},
      {std::string(1000, '\0'), "not a korvenal table: the first line must begin with \"T/B\""},
      {" T/B  1" + std::string(1000, '0'),
       "not a korvenal table: the header's field 1, \"1" + std::string(39, '0') + "...\", is not a number"},
  };
  for (const Case& c : cases) {
    EndlessBlocks source(c.first, std::string(64 * 1024, c.first.back()));
    const TableParse parse = readTable(source);
    ASSERT_TRUE(parse.failure);
    EXPECT_EQ(1, parse.failure->line);
    EXPECT_EQ(c.message, parse.failure->message);
    EXPECT_LE(source.reads, 1) << c.message;
  }
}

// Line numbers do not wrap at 2^31: after the header and 2^31 blank lines
// a faulty row stands on line 2^31 + 2, and the blank lines take no memory.
TEST(TableText, LineNumbersGoBeyondTwoToThe31) {
  class BlankLines final : public BlockSource {
   public:
    BlockRead readBlock(unsigned char* into, std::int32_t capacity) override {
      std::string_view next;
      if (blocks == 0) {
        next = " T/B  .50\n";
      } else if (blocks <= Blocks) {
        std::memset(into, '\n', static_cast<std::size_t>(capacity));
        ++blocks;
        return {capacity, false};
      } else if (blocks == Blocks + 1) {
        next = "300 x\n";
      }
      ++blocks;
      std::memcpy(into, next.data(), next.size());
      return {static_cast<std::int32_t>(next.size()), false};
    }
    // 2^31 line feeds in the reader's blocks of 64 KiB.
    const std::int64_t Blocks = (std::int64_t{1} << 31) / LargeBlockSize;
    std::int64_t blocks = 0;
  } source;
  const TableParse parse = readTable(source);
  ASSERT_TRUE(parse.failure);
  EXPECT_EQ((std::int64_t{1} << 31) + 2, parse.failure->line);
  EXPECT_EQ("the value of field 1, \"x\", is not a number", parse.failure->message);
}

// A failed read names the line it stopped in.
TEST(TableText, AFailedReadIsAFailure) {
  class FailingBlocks final : public BlockSource {
   public:
    BlockRead readBlock(unsigned char* into, std::int32_t) override {
      if (done) return {0, true};
      done = true;
      const std::string text = " T/B   .50\r\n 275.000  1\r\n 277";
      std::memcpy(into, text.data(), text.size());
      return {static_cast<std::int32_t>(text.size()), false};
    }
    bool done = false;
  } source;
  const TableParse parse = readTable(source);
  ASSERT_TRUE(parse.failure);
  EXPECT_EQ(3, parse.failure->line);
  EXPECT_EQ("the system's read failed", parse.failure->message);
}

// Locale-free number text: '.', no negative zero, at most 9 significant
// digits in the files, the given places on the console.
TEST(NumberText, SignificantAndFixedForms) {
  EXPECT_EQ("10.008", significantText(10.008));
  EXPECT_EQ("0.5", significantText(0.5));
  EXPECT_EQ("293", significantText(293.0));
  EXPECT_EQ("0.333333333", significantText(1.0 / 3.0));
  EXPECT_EQ("1234567", significantText(1234567.0));
  EXPECT_EQ("-0.123", significantText(-0.123));
  EXPECT_EQ("0", significantText(-0.0));
  EXPECT_EQ("1e-07", significantText(1e-7));
  EXPECT_EQ("293.00", fixedText(293.0, 2));
  EXPECT_EQ("0.000", fixedText(-0.0001, 3));
  EXPECT_EQ("-0.001", fixedText(-0.0006, 3));
  EXPECT_EQ("10", fixedText(9.6, 0));
  // Appended after other text, the same forms; an infinity adds nothing.
  std::string text = "x=";
  appendFixed(text, -0.04, 1);
  text += ',';
  appendSignificant(text, -0.0);
  text += ',';
  appendSignificant(text, -std::numeric_limits<double>::infinity());
  appendFixed(text, -2.25, 1);
  EXPECT_EQ("x=0.0,0,-2.2", text);
}

const std::string TriangleWithAsterisks = tableText({"1.00", "2.00"}, {{"320.000", {".000", ".000"}},
                                                                       {"300.000", {"5.000", "***********"}},
                                                                       {"********", {"1.000", "2.000"}},
                                                                       {"290.000", {"-.001", ".000"}}});

// The table as CSV in its own row order; asterisks become empty cells.
TEST(Csv, TableKeepsItsRowsAndEmptiesAsterisks) {
  const TableParse parse = parseTable(TriangleWithAsterisks);
  ASSERT_FALSE(parse.failure);
  EXPECT_EQ(
      "T_K,1,2\r\n"
      "320,0,0\r\n"
      "300,5,\r\n"
      ",1,2\r\n"
      "290,-0.001,0\r\n",
      tableCsv(parse.table));
  EXPECT_EQ("T_K\r\n", tableCsv(parseTable(" T/B    \r\n").table));
}

// The figures in both forms: 0 at 290 K, 5 at 300 K, 0 at 320 K for 1 T (see
// the figures test), and a second field with no values. The console rounds
// as the C library does, to the nearest and ties to even: 56.25 -> "56.2".
TEST(Csv, FiguresFileAndConsoleTable) {
  const TableParse parse = parseTable(tableText({"1.00", "2.00"}, {{"290.000", {".000", "***********"}},
                                                                   {"300.000", {"5.000", "***********"}},
                                                                   {"320.000", {".000", "***********"}}}));
  ASSERT_FALSE(parse.failure);
  const ReportFigures figures = computeFigures(parse.table);
  EXPECT_EQ(
      "field_T,peak,T_peak,T_cold,T_hot,FWHM,RCP,RC,TEC3,TEC10,n_step\r\n"
      "1,5,300,295,310,15,75,56.25,4.75,4.16666667,\r\n"
      "2,,,,,,,,,,\r\n",
      figuresCsv(figures));
  EXPECT_EQ(
      "field_T   peak  T_peak  T_cold   T_hot   FWHM   RCP    RC   TEC3  TEC10  n_step\n"
      "   1.00  5.000  300.00  295.00  310.00  15.00  75.0  56.2  4.750  4.167       -\n"
      "   2.00      -       -       -       -      -     -     -      -      -       -\n",
      figuresTable(figures));
}

}  // namespace
}  // namespace korvenal::report

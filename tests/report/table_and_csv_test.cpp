// Reading a table's text back, and writing the table and the figures as CSV
// and as the console's aligned table.
#include <gtest/gtest.h>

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

// The table's own number forms: no 0 before the point, a minus sign right
// before it; a hand-edited '+' is taken. Anything else is not a number.
TEST(TableText, ReadsTheTablesNumberForms) {
  const std::pair<const char*, std::optional<double>> cases[] = {
      {".500", 0.5},           {"-.123", -0.123},
      {"293.000", 293.0},      {"1234567.000", 1234567.0},
      {"+2.5", 2.5},           {"1e2", 100.0},
      {"", std::nullopt},      {"+", std::nullopt},
      {"++1", std::nullopt},   {"1,5", std::nullopt},
      {"1.5x", std::nullopt},  {"inf", std::nullopt},
      {"nan", std::nullopt},   {"1#INF......", std::nullopt},
      {"1e999", std::nullopt}, {"0x10", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(expected, readNumber(text)) << text;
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
  EXPECT_EQ((std::vector<Cell>{1.073, std::nullopt}), table.rows[0].values);
  EXPECT_EQ(5, table.rows[1].line);
  EXPECT_EQ(Cell(), table.rows[1].temperature);
  EXPECT_EQ((std::vector<Cell>{0.183, 0.65}), table.rows[1].values);
}

// Each failure names its line.
TEST(TableText, RejectsWhatIsNotATable) {
  struct Case {
    int line;
    const char* message;
    const char* text;
  };
  const Case cases[] = {
      {1, "the table is empty", ""},
      {1, "not a korvenal table: the first line must begin with \"T/B\"", "T_K,0.5\r\n"},
      {1, "not a korvenal table: the first line must begin with \"T/B\"", "\r\n 275.000\r\n"},
      {1, "not a korvenal table: the header's field 2, \"2.0x\", is not a number",
       " T/B              .50         2.0x\r\n"},
      {3, "2 values on the row; 3 expected (the temperature and one per field)",
       " T/B              .50         1.00\r\n 275.000        1.073        2.036\r\n"
       " 277.000        1.133\r\n"},
      {2, "4 values on the row; 3 expected (the temperature and one per field)",
       " T/B              .50         1.00\r\n 275.000        1.073        2.036  9\r\n"},
      {2, "the temperature \"275,000\" is not a number",
       " T/B              .50\r\n 275,000        1.073\r\n"},
      {2, "the value of field 1, \"1#INF......\", is not a number",
       " T/B              .50\r\n 275.000  1#INF......\r\n"},
  };
  for (const Case& c : cases) {
    const TableParse parse = parseTable(c.text);
    ASSERT_TRUE(parse.failure) << c.text;
    EXPECT_EQ(c.line, parse.failure->line) << c.text;
    EXPECT_EQ(c.message, parse.failure->message) << c.text;
  }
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
      "field_T,peak,T_peak,T_cold,T_hot,FWHM,RCP,RC,TEC3,TEC10,n\r\n"
      "1,5,300,295,310,15,75,56.25,4.75,4.16666667,\r\n"
      "2,,,,,,,,,,\r\n",
      figuresCsv(figures));
  EXPECT_EQ(
      "field_T   peak  T_peak  T_cold   T_hot   FWHM   RCP    RC   TEC3  TEC10  n\n"
      "   1.00  5.000  300.00  295.00  310.00  15.00  75.0  56.2  4.750  4.167  -\n"
      "   2.00      -       -       -       -      -     -     -      -      -  -\n",
      figuresTable(figures));
}

}  // namespace
}  // namespace korvenal::report

// The facts of one line, as the free-form reader will divide it into values,
// worked out by hand for each line below.
#include "check/line_text.h"

#include <gtest/gtest.h>

#include <string>

namespace korvenal::check {
namespace {

TEST(LineFactsOf, ValuesCommasAndBlanks) {
  struct Case {
    std::int64_t values;
    std::int64_t withDecimalCommas;
    std::int64_t commas;
    bool commaBetweenDigits;
    bool blankSeparated;
    bool nameLike;
    std::string text;
  };
  // clang-format off
  const Case cases[] = {
      {2, 2, 1, false, false, false, "274, 5"},
      {3, 3, 0, false, true,  false, "0.5 1 2"},
      {2, 2, 2, false, false, false, "1,,2"},
      {1, 1, 0, false, true,  false, "3/ 4"},       // the slash ends the list
      {2, 1, 1, true,  false, false, "274,5"},
      {4, 3, 1, true,  true,  false, "0,5 1 2"},
      {4, 1, 3, true,  false, false, "0.5,1,2,5"},
      {1, 1, 0, false, false, true,  "iso_274.dat"},
      {1, 1, 0, false, false, false, "  1.5E3\t"},  // blanks around one value separate nothing
      {2, 2, 1, false, false, false, "1 ,2"},
      {1, 1, 0, false, false, false, "1 /"},
      {1, 1, 0, false, false, false, "12\r34 x"},   // a CR hides the rest of its line
      {1, 1, 2, false, false, false, ",5,"},        // null values are not counted
      {1, 1, 0, false, false, true,  "300K"},
      // repeat counts, as korvenal's reader gives them; the decimal-comma
      // count keeps the plain rule
      {3, 2, 0, false, true,  true,  "0.5 2*1"},
      {0, 1, 0, false, false, true,  "3*"},          // three null values
      {3, 1, 1, true,  false, true,  "2*0.5,1"},
      {2, 1, 0, false, true,  true,  "2*1/ 5"},
      {1000000000, 1, 0, false, false, true, "1000000000*1"},
      // a value that is no number stops the reader: the plain rule counts
      {3, 3, 0, false, true,  true,  "'a b' 1"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const LineFacts facts = lineFacts(c.text);
    EXPECT_EQ(facts.values, c.values);
    EXPECT_EQ(facts.valuesWithDecimalCommas, c.withDecimalCommas);
    EXPECT_EQ(facts.commas, c.commas);
    EXPECT_EQ(facts.commaBetweenDigits, c.commaBetweenDigits);
    EXPECT_EQ(facts.blankSeparated, c.blankSeparated);
    EXPECT_EQ(facts.nameLike, c.nameLike);
    EXPECT_FALSE(facts.onlyBlanks);
  }
}

// The contents stop at a CR; the head keeps the first 200 bytes of them.
TEST(LineFactsOf, LengthHeadAndBlankLines) {
  EXPECT_TRUE(lineFacts("").onlyBlanks);
  EXPECT_TRUE(lineFacts(" \t ").onlyBlanks);
  EXPECT_TRUE(lineFacts(" \r x").onlyBlanks);
  const LineFacts cut = lineFacts("ab\rcd");
  EXPECT_EQ(cut.length, 2);
  EXPECT_EQ(cut.headText(), "ab");
  const LineFacts long_ = lineFacts(std::string(250, 'x'));
  EXPECT_EQ(long_.length, 250);
  EXPECT_EQ(long_.headText(), std::string(200, 'x'));
  EXPECT_TRUE(long_.headCut());
  EXPECT_EQ(shownLine(long_), std::string(40, 'x') + "...");
}

// A value after the first 50 characters (a data file name's width); a slash
// there ends the values.
TEST(LineFactsOf, ValueAfterTheNamesWidth) {
  EXPECT_TRUE(lineFacts("a.dat" + std::string(45, ' ') + "xyz").valueAfterName);
  EXPECT_FALSE(lineFacts("a.dat" + std::string(60, ' ')).valueAfterName);
  EXPECT_FALSE(lineFacts(std::string(50, 'a') + " / x").valueAfterName);
  EXPECT_TRUE(lineFacts(std::string(51, 'a')).valueAfterName);
  EXPECT_FALSE(lineFacts(std::string(50, 'a')).valueAfterName);
}

// A data file's rows are scanned for fewer facts, a piece at a time: cut
// anywhere, a line gives the same length, head, commas, blankness and comma
// between digits as the full scan.
TEST(LineFactsOf, RowFactsInPiecesAgreeWithTheFullScan) {
  const std::string lines[] = {
      ",12.5,300,4000,1,2,0.5",     "12,5", "1,", ",2", "  \t ", "", "1,,2", "a1,2b", "9,\r9",
      std::string(250, ',') + "1,2"};
  for (const std::string& text : lines) {
    const LineFacts full = lineFacts(text);
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      SCOPED_TRACE(text + " cut at " + std::to_string(cut));
      LineScanner rows(LineDetail::Rows);
      rows.begin(1);
      const std::string whole = text + "\n";
      const auto* bytes = reinterpret_cast<const unsigned char*>(whole.data());
      EXPECT_EQ(rows.take(bytes, cut), cut);
      EXPECT_EQ(rows.take(bytes + cut, whole.size() - cut), whole.size() - cut);
      ASSERT_TRUE(rows.complete());
      const LineFacts& got = rows.facts();
      EXPECT_EQ(got.length, full.length);
      EXPECT_EQ(got.headText(), full.headText());
      EXPECT_EQ(got.commas, full.commas);
      EXPECT_EQ(got.onlyBlanks, full.onlyBlanks);
      EXPECT_EQ(got.commaBetweenDigits, full.commaBetweenDigits);
    }
  }
}

TEST(LineFactsOf, DecimalCommaIsALikelyReading) {
  EXPECT_TRUE(looksLikeDecimalComma(lineFacts("274,5"), 1));
  EXPECT_TRUE(looksLikeDecimalComma(lineFacts("0,5 1 2"), 3));
  EXPECT_FALSE(looksLikeDecimalComma(lineFacts("0.5,1,2,5"), 4));
  EXPECT_FALSE(looksLikeDecimalComma(lineFacts("274, 5"), 1));
}

TEST(ShownText, CutAt40BytesOthersAsHex) {
  EXPECT_EQ(shownText("4x"), "4x");
  EXPECT_EQ(shownText("a\tb\x1b[2J"), "a\\x09b\\x1B[2J");
  EXPECT_EQ(shownText(std::string(41, 'y')), std::string(40, 'y') + "...");
  EXPECT_EQ(shownName(std::string(45, 'n') + "\xff"), std::string(45, 'n') + "\\xFF");
}

}  // namespace
}  // namespace korvenal::check

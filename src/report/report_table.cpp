#include "report/report_table.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "records/text_blocks.h"
#include "runtime/failure.h"

namespace korvenal::report {

namespace {

constexpr unsigned char CarriageReturn = 13;
constexpr std::string_view HeaderWord = TableLabel;

bool isBlank(unsigned char c) { return c == ' ' || c == '\t'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

enum class NumberForm { Number, OutOfRange, NotANumber };

struct NumberRead {
  NumberForm form = NumberForm::NotANumber;
  double value = 0.0;
};

// True when the word's exponent is negative ("1e-400"): a number out of
// range then lies below the smallest subnormal, not beyond the largest.
bool negativeExponent(std::string_view text) {
  const std::size_t mark = text.find_first_of("eE");
  return mark != std::string_view::npos && mark + 1 < text.size() && text[mark + 1] == '-';
}

// A whole word as a number: the table's forms (".500", "-3.142"), an
// exponent, and a hand-edited '+'. No infinities, NaNs or hexadecimal. A
// number below the smallest subnormal is 0, as korvenal reads it.
NumberRead numberRead(std::string_view text) {
  // from_chars takes no '+'; the table never writes one, but a hand-edited
  // table may, before a digit or the point only ("+-2" is no number).
  if (text.size() > 1 && text[0] == '+' && (isDigit(text[1]) || text[1] == '.')) text.remove_prefix(1);
  if (text.empty() || text[0] == '+') return {};
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (result.ptr != end) return {};
  if (result.ec == std::errc::result_out_of_range) {
    if (negativeExponent(text)) return {NumberForm::Number, text[0] == '-' ? -0.0 : 0.0};
    return {NumberForm::OutOfRange};
  }
  // "nan" and "inf" are words, not numbers.
  if (result.ec != std::errc() || !std::isfinite(value)) return {};
  if (std::fabs(value) > LargestTableNumber) return {NumberForm::OutOfRange};
  return {NumberForm::Number, value};
}

// LargestTableNumber to two significant digits: "3.4e38".
std::string largestNumberText() {
  char buffer[32];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, LargestTableNumber, std::chars_format::scientific, 1);
  std::string text(buffer, result.ptr);
  const std::size_t plus = text.find('+');
  if (plus != std::string::npos) text.erase(plus, 1);
  return text;
}

bool isAsterisks(std::string_view word) {
  return !word.empty() && word.find_first_not_of('*') == std::string_view::npos;
}

// A word in quotes as korvenal's reports show a value: "4x", "\x1B[2J...".
std::string quoted(std::string_view kept, bool longer) { return "\"" + shownValue(kept, longer) + "\""; }

// What is wrong with a word that is no cell, after `subject` ("the value of
// field 2", "the temperature").
std::string wordFault(NumberForm form, std::string_view subject, std::string_view kept, bool longer,
                      bool comma) {
  std::string text(subject);
  text += comma ? ", " + quoted(kept, longer) + "," : " " + quoted(kept, longer);
  if (form == NumberForm::OutOfRange)
    return text + " is out of range: a table's numbers stay within " + largestNumberText();
  return text + " is not a number";
}

// Reads the table's bytes as they come, word by word: the header's words
// are checked at once (so that a file that is no table is refused at its
// first word), a row's words when its line ends (so that a row with the
// wrong number of values says so first). Keeps nothing of a line but the
// current word and the row's cells.
class TableReader {
 public:
  // Takes the next bytes; false once the table is refused.
  bool take(const unsigned char* bytes, std::int32_t count);
  // The end of the input.
  TableParse finish(bool anyBytes);
  TableParse failedRead();

 private:
  void takeWordByte(unsigned char c);
  void endWord();
  void endLine();
  void headerWord(std::string_view word, bool longer);
  void rowWord(std::string_view word, bool longer);
  void endRow();
  void fail(std::string message) { failure = TableReadFailure{line, std::move(message)}; }
  std::size_t expectedWords() const { return table.fields.size() + 1; }

  ReportTable table;
  std::optional<TableReadFailure> failure;
  std::int64_t line = 1;
  bool afterCarriageReturn = false;
  // The current word: its first MaxWordLength bytes and its whole length.
  char word[MaxWordLength] = {};
  std::size_t wordLength = 0;
  std::int64_t wordFullLength = 0;
  std::int64_t wordsOnLine = 0;
  // The row being read: its temperature and the first word that is no cell.
  Cell temperature;
  std::optional<std::string> rowFault;
};

// The number of LF bytes at the start of `bytes`, looked at eight at a time.
std::int32_t lineFeedRun(const unsigned char* bytes, std::int32_t count) {
  constexpr std::uint64_t EightLineFeeds = 0x0a0a0a0a0a0a0a0aULL;
  std::int32_t run = 0;
  while (count - run >= 8) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, bytes + run, sizeof eight);
    if (eight != EightLineFeeds) break;
    run += 8;
  }
  while (run < count && bytes[run] == LineFeed) ++run;
  return run;
}

bool TableReader::take(const unsigned char* bytes, std::int32_t count) {
  for (std::int32_t i = 0; i < count && !failure; ++i) {
    // Empty lines after the header, however many, are only counted.
    if (line > 1 && wordsOnLine == 0 && wordFullLength == 0 && !afterCarriageReturn && bytes[i] == LineFeed) {
      const std::int32_t run = lineFeedRun(bytes + i, count - i);
      line += run;
      i += run - 1;
      continue;
    }
    const unsigned char c = bytes[i];
    const bool lineFeedOfPair = c == LineFeed && afterCarriageReturn;
    afterCarriageReturn = c == CarriageReturn;
    if (lineFeedOfPair) continue;
    if (c == LineFeed || c == CarriageReturn) {
      endWord();
      if (!failure) endLine();
    } else if (isBlank(c)) {
      endWord();
    } else {
      takeWordByte(c);
    }
  }
  return !failure;
}

void TableReader::takeWordByte(unsigned char c) {
  if (wordLength < MaxWordLength) word[wordLength++] = static_cast<char>(c);
  ++wordFullLength;
  if (line != 1) return;
  // The header's first word can only be "T/B", and a field no longer than a
  // number: a file that is no table is refused here, however long its first
  // line.
  if (wordsOnLine == 0 && (wordFullLength > static_cast<std::int64_t>(HeaderWord.size()) ||
                           c != static_cast<unsigned char>(HeaderWord[wordLength - 1]))) {
    fail("not a korvenal table: the first line must begin with \"" + std::string(HeaderWord) + "\"");
  } else if (wordFullLength > static_cast<std::int64_t>(MaxWordLength)) {
    endWord();
  }
}

void TableReader::endWord() {
  if (wordFullLength == 0) return;
  const std::string_view text(word, wordLength);
  const bool longer = wordFullLength > static_cast<std::int64_t>(wordLength);
  if (line == 1) {
    headerWord(text, longer);
  } else {
    rowWord(text, longer);
  }
  ++wordsOnLine;
  wordLength = 0;
  wordFullLength = 0;
}

void TableReader::headerWord(std::string_view text, bool longer) {
  if (wordsOnLine == 0) {
    if (text != HeaderWord)
      fail("not a korvenal table: the first line must begin with \"" + std::string(HeaderWord) + "\"");
    return;
  }
  if (table.fields.size() == static_cast<std::size_t>(MaxFields)) {
    fail("not a korvenal table: more than " + std::to_string(MaxFields) +
         " fields in the header (korvenal writes at most " + std::to_string(MaxFields) + ")");
    return;
  }
  if (!longer && isAsterisks(text)) {
    table.fields.emplace_back();
    return;
  }
  const NumberRead number = longer ? NumberRead{} : numberRead(text);
  if (number.form != NumberForm::Number) {
    fail("not a korvenal table: " +
         wordFault(number.form, "the header's field " + std::to_string(wordsOnLine), text, longer, true));
    return;
  }
  table.fields.emplace_back(number.value);
}

void TableReader::rowWord(std::string_view text, bool longer) {
  const auto index = static_cast<std::size_t>(wordsOnLine);
  if (index >= expectedWords()) return;  // counted, for the message at the line's end
  Cell cell;
  if (longer || !isAsterisks(text)) {
    const NumberRead number = longer ? NumberRead{} : numberRead(text);
    if (number.form == NumberForm::Number) {
      cell = number.value;
    } else if (!rowFault) {
      rowFault = index == 0 ? wordFault(number.form, "the temperature", text, longer, false)
                            : wordFault(number.form, "the value of field " + std::to_string(index), text,
                                        longer, true);
    }
  }
  if (index == 0) {
    temperature = cell;
  } else {
    table.cells.push_back(cell);
  }
}

void TableReader::endLine() {
  if (line == 1) {
    if (wordsOnLine == 0)
      fail("not a korvenal table: the first line must begin with \"" + std::string(HeaderWord) + "\"");
  } else if (wordsOnLine > 0) {
    endRow();
  }
  if (failure) return;
  ++line;
  wordsOnLine = 0;
}

void TableReader::endRow() {
  if (wordsOnLine != static_cast<std::int64_t>(expectedWords())) {
    fail(std::to_string(wordsOnLine) + (wordsOnLine == 1 ? " value" : " values") + " on the row; " +
         std::to_string(expectedWords()) + " expected (the temperature and one per field)");
  } else if (rowFault) {
    fail(*rowFault);
  } else if (table.rows.size() == MaxTableRows) {
    fail("more than " + std::to_string(MaxTableRows) + " rows; the report reads at most " +
         std::to_string(MaxTableRows));
  } else {
    table.rows.push_back({line, temperature});
  }
  // A refused row's cells stay behind; the table is then given up anyway.
  temperature.reset();
  rowFault.reset();
}

TableParse TableReader::finish(bool anyBytes) {
  if (!anyBytes) {
    fail("the table is empty");
  } else if (!failure) {
    // A last line without its line end.
    endWord();
    if (!failure && (wordsOnLine > 0 || line == 1)) endLine();
  }
  return {std::move(table), std::move(failure)};
}

TableParse TableReader::failedRead() {
  fail("the system's read failed");
  return {std::move(table), std::move(failure)};
}

}  // namespace

std::optional<double> readNumber(std::string_view text) {
  const NumberRead number = numberRead(text);
  if (number.form != NumberForm::Number) return std::nullopt;
  return number.value;
}

TableParse readTable(BlockSource& source) {
  TableReader reader;
  std::vector<unsigned char> block(static_cast<std::size_t>(LargeBlockSize));
  bool anyBytes = false;
  for (;;) {
    const BlockRead got = source.readBlock(block.data(), LargeBlockSize);
    if (got.failed) return reader.failedRead();
    if (got.count <= 0) break;
    anyBytes = true;
    if (!reader.take(block.data(), got.count)) break;
  }
  return reader.finish(anyBytes);
}

TableParse parseTable(std::string_view text) {
  TextBlocks source(text);
  return readTable(source);
}

}  // namespace korvenal::report

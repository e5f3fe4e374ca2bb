#include "check/line_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "driver/data_file_reader.h"
#include "driver/run_tables.h"
#include "records/letter_case.h"
#include "records/value_count.h"
#include "runtime/failure.h"

namespace korvenal::check {

namespace {

constexpr unsigned char LineFeed = '\n';
constexpr unsigned char CarriageReturn = '\r';

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isBlank(unsigned char c) { return c == ' ' || c == '\t'; }
bool isSeparator(unsigned char c) { return isBlank(c) || c == ','; }
// A character a number, a separator or the end of a list may hold.
bool mayStandInNumbers(unsigned char c) {
  return isDigit(c) || isSeparator(c) || c == '+' || c == '-' || c == '.' || c == '/' || c == 'e' ||
         c == 'E' || c == 'd' || c == 'D';
}

bool containsWord(std::string_view text, std::string_view word) {
  if (word.size() > text.size()) return false;
  for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
    bool same = true;
    for (std::size_t k = 0; k < word.size() && same; ++k) same = lowerCase(text[at + k]) == word[k];
    if (same) return true;
  }
  return false;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && isBlank(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

bool namesTemperature(std::string_view title) { return containsWord(title, "temp"); }
bool namesField(std::string_view title) { return containsWord(title, "(oe)"); }
bool namesMoment(std::string_view title) {
  return containsWord(title, "(emu)") && !containsWord(title, "err") && !containsWord(title, "std") &&
         !containsWord(title, "dev") && !containsWord(title, "sigma");
}

std::vector<std::string_view> columnTitles(std::string_view line) {
  std::vector<std::string_view> titles;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    titles.push_back(
        trimmed(line.substr(start, comma == std::string_view::npos ? line.npos : comma - start)));
    if (comma == std::string_view::npos) return titles;
    start = comma + 1;
  }
}

// "column 5" for the first title that `names` accepts, or "no column".
template <typename Names>
std::string whereIs(const std::vector<std::string_view>& titles, Names names) {
  for (std::size_t i = 0; i < titles.size(); ++i) {
    if (names(titles[i])) return "column " + std::to_string(i + 1);
  }
  return "no column";
}

std::string titleOf(const std::vector<std::string_view>& titles, std::size_t column) {
  if (column > titles.size()) return "nothing";
  return "\"" + shownText(titles[column - 1]) + "\"";
}

// The values of `text` by the plain rule: runs of bytes other than blanks,
// TABs and commas, up to a slash; with `decimalCommas`, a comma between two
// digits belongs to its value.
std::int64_t valuesByRule(std::string_view text, bool decimalCommas) {
  std::int64_t values = 0;
  bool inValue = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '/') break;
    const bool point = decimalCommas && c == ',' && i > 0 && i + 1 < text.size() &&
                       isDigit(static_cast<unsigned char>(text[i - 1])) &&
                       isDigit(static_cast<unsigned char>(text[i + 1]));
    if (isSeparator(c) && !point) {
      inValue = false;
    } else {
      values += !inValue;
      inValue = true;
    }
  }
  return values;
}

// True when blanks alone (no comma next to them, no slash after them)
// separate two values: "0,5 1"; not "274, 5" nor "1 /".
bool blanksSeparate(std::string_view text) {
  bool seen = false;
  bool blankRun = false;
  unsigned char lastNonBlank = 0;
  for (const char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    if (isBlank(c)) {
      blankRun = blankRun || seen;
      continue;
    }
    if (blankRun && lastNonBlank != ',' && c != ',' && c != '/') return true;
    blankRun = false;
    lastNonBlank = c;
    seen = true;
  }
  return false;
}

// True when a character no number has stands in `text`.
bool holdsNameCharacter(std::string_view text) {
  for (const char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    if (!isBlank(c) && !mayStandInNumbers(c)) return true;
  }
  return false;
}

// True when a value stands after the first FileNameWidth characters, before
// a slash there.
bool holdsValueAfterName(std::string_view text) {
  for (std::size_t i = FileNameWidth; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '/') return false;
    if (!isSeparator(c)) return true;
  }
  return false;
}

}  // namespace

// Every fact set back, but not the head's bytes: the head length says how
// many of them count. A file of line ends starts a line per byte.
void LineScanner::begin(std::int64_t number) {
  line_.number = number;
  line_.length = 0;
  line_.values = 0;
  line_.valuesWithDecimalCommas = 0;
  line_.commas = 0;
  line_.onlyBlanks = true;
  line_.commaBetweenDigits = false;
  line_.blankSeparated = false;
  line_.nameLike = false;
  line_.valueAfterName = false;
  line_.ended = true;
  line_.headLength = 0;
  text_.clear();
  complete_ = false;
  started_ = false;
  hidden_ = false;
  previous_ = 0;
  commaAfterDigit_ = false;
}

// The line's contents in this piece: up to its LF, and only up to a CR.
std::size_t LineScanner::take(const unsigned char* bytes, std::size_t count) {
  started_ = started_ || count > 0;
  const auto* lf = static_cast<const unsigned char*>(std::memchr(bytes, LineFeed, count));
  const std::size_t piece = lf != nullptr ? static_cast<std::size_t>(lf - bytes) : count;
  if (!hidden_) {
    const auto* cr = static_cast<const unsigned char*>(std::memchr(bytes, CarriageReturn, piece));
    const std::size_t content = cr != nullptr ? static_cast<std::size_t>(cr - bytes) : piece;
    takeRowContent(bytes, content);
    if (detail_ == LineDetail::Full && text_.size() < LineTextCapacity)
      text_.append(reinterpret_cast<const char*>(bytes), std::min(content, LineTextCapacity - text_.size()));
    hidden_ = cr != nullptr;
  }
  if (lf == nullptr) return count;
  line_.ended = true;
  closeLine();
  return piece + 1;
}

// The line is whole: for Full, the facts of its contents.
void LineScanner::closeLine() {
  complete_ = true;
  if (detail_ != LineDetail::Full) return;
  const bool whole = static_cast<std::size_t>(line_.length) == text_.size();
  const std::int64_t read = whole ? countValues(text_) : -1;
  line_.values = read >= 0 ? read : valuesByRule(text_, false);
  line_.valuesWithDecimalCommas = valuesByRule(text_, true);
  line_.blankSeparated = blanksSeparate(text_);
  line_.nameLike = holdsNameCharacter(text_);
  line_.valueAfterName = holdsValueAfterName(text_);
}

// The row facts of a piece of contents, a pass for each.
void LineScanner::takeRowContent(const unsigned char* bytes, std::size_t count) {
  if (count == 0) return;
  const auto headRoom = static_cast<std::size_t>(LineHeadCapacity - line_.headLength);
  const std::size_t kept = count < headRoom ? count : headRoom;
  std::memcpy(line_.head + line_.headLength, bytes, kept);
  line_.headLength += static_cast<std::int32_t>(kept);
  line_.length += static_cast<std::int64_t>(count);
  if (line_.onlyBlanks) {
    for (std::size_t i = 0; i < count && line_.onlyBlanks; ++i) line_.onlyBlanks = isBlank(bytes[i]);
  }
  // A comma ending the last piece waits for the first byte of this one.
  if (commaAfterDigit_ && isDigit(bytes[0])) line_.commaBetweenDigits = true;
  for (const unsigned char* at = bytes;
       (at = static_cast<const unsigned char*>(
            std::memchr(at, ',', count - static_cast<std::size_t>(at - bytes)))) != nullptr;
       ++at) {
    ++line_.commas;
    const std::size_t i = static_cast<std::size_t>(at - bytes);
    const bool afterDigit = isDigit(i > 0 ? bytes[i - 1] : previous_);
    if (afterDigit && i + 1 < count && isDigit(bytes[i + 1])) line_.commaBetweenDigits = true;
  }
  commaAfterDigit_ = bytes[count - 1] == ',' && isDigit(count > 1 ? bytes[count - 2] : previous_);
  previous_ = bytes[count - 1];
}

void LineScanner::endUnended() {
  line_.ended = false;
  closeLine();
}

LineFacts lineFacts(std::string_view text) {
  LineScanner scanner;
  scanner.begin(1);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    scanner.take(&byte, 1);
  }
  scanner.endUnended();
  LineFacts facts = scanner.facts();
  facts.ended = true;
  return facts;
}

bool looksLikeDecimalComma(const LineFacts& line, std::int64_t asked) {
  if (!line.commaBetweenDigits) return false;
  return line.blankSeparated || line.valuesWithDecimalCommas == asked;
}

std::string shownText(std::string_view text, bool longer) { return shownValue(text, longer); }

std::string shownLine(const LineFacts& line) { return shownText(line.headText(), line.headCut()); }

std::string columnTitleProblem(std::string_view headerLine) {
  const std::vector<std::string_view> titles = columnTitles(headerLine);
  const auto at = [&](std::size_t column) {
    return column <= titles.size() ? titles[column - 1] : std::string_view();
  };
  constexpr auto Temperature = static_cast<std::size_t>(TemperaturePosition);
  constexpr auto Field = static_cast<std::size_t>(FieldPosition);
  constexpr auto Moment = static_cast<std::size_t>(MomentPosition);
  if (namesTemperature(at(Temperature)) && namesField(at(Field)) && namesMoment(at(Moment))) return {};
  return "korvenal takes the temperature from column " + std::to_string(Temperature) + " (" +
         titleOf(titles, Temperature) + "), the field from column " + std::to_string(Field) + " (" +
         titleOf(titles, Field) + ") and the moment from column " + std::to_string(Moment) + " (" +
         titleOf(titles, Moment) + "); this header names the temperature in " +
         whereIs(titles, namesTemperature) + ", the field in (Oe) in " + whereIs(titles, namesField) +
         " and the moment in (emu) in " + whereIs(titles, namesMoment);
}

}  // namespace korvenal::check

#include "check/line_text.h"

#include <cstddef>

#include "runtime/failure.h"

namespace korvenal::check {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isSeparator(char c) { return isBlank(c) || c == ','; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool containsWord(std::string_view text, std::string_view word) {
  if (word.size() > text.size()) return false;
  for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
    bool same = true;
    for (std::size_t k = 0; k < word.size() && same; ++k) same = lower(text[at + k]) == word[k];
    if (same) return true;
  }
  return false;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The line with every comma that stands between two digits made a point.
std::string commasAsPoints(std::string_view text) {
  std::string changed(text);
  for (std::size_t i = 1; i + 1 < changed.size(); ++i) {
    if (changed[i] == ',' && isDigit(changed[i - 1]) && isDigit(changed[i + 1])) changed[i] = '.';
  }
  return changed;
}

// True when blanks alone (no comma) separate two values somewhere on the line.
bool separatesWithBlanks(std::string_view text) {
  const std::string_view inner = trimmed(text);
  for (std::size_t i = 0; i < inner.size(); ++i) {
    if (!isBlank(inner[i])) continue;
    std::size_t end = i;
    while (end < inner.size() && isBlank(inner[end])) ++end;
    if (inner[i - 1] != ',' && end < inner.size() && inner[end] != ',' && inner[end] != '/') return true;
    i = end;
  }
  return false;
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

}  // namespace

std::vector<std::string_view> lineContents(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t lf = bytes.find('\n', start);
    const std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
    std::string_view line = bytes.substr(start, end - start);
    if (const std::size_t cr = line.find('\r'); cr != std::string_view::npos) line = line.substr(0, cr);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

int countValues(std::string_view text) {
  int count = 0;
  bool inValue = false;
  for (const char c : text) {
    if (c == '/') break;
    if (isSeparator(c)) {
      inValue = false;
      continue;
    }
    if (!inValue) ++count;
    inValue = true;
  }
  return count;
}

bool hasCommaBetweenDigits(std::string_view text) {
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] == ',' && isDigit(text[i - 1]) && isDigit(text[i + 1])) return true;
  }
  return false;
}

bool looksLikeDecimalComma(std::string_view text, int asked) {
  if (!hasCommaBetweenDigits(text)) return false;
  return separatesWithBlanks(text) || countValues(commasAsPoints(text)) == asked;
}

std::string shownText(std::string_view text, bool longer) {
  char shown[ShownTextCapacity];
  return std::string(shown, static_cast<std::size_t>(showValueText(text, longer, shown)));
}

std::string columnTitleProblem(std::string_view headerLine) {
  const std::vector<std::string_view> titles = columnTitles(headerLine);
  const auto at = [&](std::size_t column) {
    return column <= titles.size() ? titles[column - 1] : std::string_view();
  };
  if (namesTemperature(at(3)) && namesField(at(4)) && namesMoment(at(7))) return {};
  return "korvenal takes the temperature from column 3 (" + titleOf(titles, 3) +
         "), the field from column 4 (" + titleOf(titles, 4) + ") and the moment from column 7 (" +
         titleOf(titles, 7) + "); this header names the temperature in " + whereIs(titles, namesTemperature) +
         ", the field in (Oe) in " + whereIs(titles, namesField) + " and the moment in (emu) in " +
         whereIs(titles, namesMoment);
}

}  // namespace korvenal::check

#include "report/report_table.h"

#include <charconv>
#include <cmath>

namespace korvenal::report {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The blank-separated words of a line: " T/B   .50" -> {"T/B", ".50"}.
std::vector<std::string_view> lineWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && isBlank(line[at])) ++at;
    const std::size_t start = at;
    while (at < line.size() && !isBlank(line[at])) ++at;
    if (at > start) words.push_back(line.substr(start, at - start));
  }
  return words;
}

bool isAsterisks(std::string_view word) {
  return !word.empty() && word.find_first_not_of('*') == std::string_view::npos;
}

// A word of the table as a cell: a number, or nothing for asterisks.
// Returns false when the word is neither.
bool readCell(std::string_view word, Cell& cell) {
  if (isAsterisks(word)) {
    cell.reset();
    return true;
  }
  cell = readNumber(word);
  return cell.has_value();
}

std::string quoted(std::string_view word) { return "\"" + std::string(word) + "\""; }

// The header " T/B" followed by the fields; fills `table.fields`.
std::optional<TableReadFailure> readHeader(std::string_view line, ReportTable& table) {
  const std::vector<std::string_view> words = lineWords(line);
  if (words.empty() || words[0] != "T/B") {
    return TableReadFailure{1, "not a korvenal table: the first line must begin with \"T/B\""};
  }
  for (std::size_t w = 1; w < words.size(); ++w) {
    Cell field;
    if (!readCell(words[w], field)) {
      return TableReadFailure{1, "not a korvenal table: the header's field " + std::to_string(w) + ", " +
                                     quoted(words[w]) + ", is not a number"};
    }
    table.fields.push_back(field);
  }
  return std::nullopt;
}

// One row: the temperature, then one value per field.
std::optional<TableReadFailure> readRow(std::string_view line, int lineNumber, ReportTable& table) {
  const std::vector<std::string_view> words = lineWords(line);
  if (words.empty()) return std::nullopt;  // a blank line
  const std::size_t expected = table.fields.size() + 1;
  if (words.size() != expected) {
    return TableReadFailure{lineNumber, std::to_string(words.size()) + " values on the row; " +
                                            std::to_string(expected) +
                                            " expected (the temperature and one per field)"};
  }
  TableRow row;
  row.line = lineNumber;
  if (!readCell(words[0], row.temperature)) {
    return TableReadFailure{lineNumber, "the temperature " + quoted(words[0]) + " is not a number"};
  }
  row.values.resize(table.fields.size());
  for (std::size_t f = 0; f < row.values.size(); ++f) {
    if (!readCell(words[f + 1], row.values[f])) {
      return TableReadFailure{lineNumber, "the value of field " + std::to_string(f + 1) + ", " +
                                              quoted(words[f + 1]) + ", is not a number"};
    }
  }
  table.rows.push_back(std::move(row));
  return std::nullopt;
}

}  // namespace

std::optional<double> readNumber(std::string_view text) {
  // from_chars takes no '+'; the table never writes one, but a hand-edited
  // table may.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty() || text[0] == '+') return std::nullopt;
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

TableParse parseTable(std::string_view text) {
  TableParse parse;
  if (text.empty()) {
    parse.failure = TableReadFailure{1, "the table is empty"};
    return parse;
  }
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size() && !parse.failure) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    ++lineNumber;
    parse.failure = lineNumber == 1 ? readHeader(line, parse.table) : readRow(line, lineNumber, parse.table);
    start = end + 1;
  }
  return parse;
}

}  // namespace korvenal::report

/*
 * Reads the text of plain tables. findDelimiter picks a delimiter from a line, and splitCells cuts
 * lines at it. parseTableCell reads a cell's number; only with semicolons may one comma stand for
 * the decimal point. splitTableName and momentUnit take a column's unit from its name.
 */
#include "import/table_text.h"

#include <algorithm>
#include <array>

#include "import/column_plan.h"
#include "records/letter_case.h"

namespace korvenal::import {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Longer than any number a table holds: refused rather than copied whole.
constexpr std::size_t LongestNumber = 64;

}  // namespace

char findDelimiter(std::string_view line) {
  char best = BlankRuns;
  std::ptrdiff_t most = 0;
  // A count must be strictly larger to replace the best, so on equal counts tab beats semicolon
  // and semicolon beats comma; a line with none of them gives BlankRuns.
  for (const char candidate : {'\t', ';', ','}) {
    const std::ptrdiff_t count = std::count(line.begin(), line.end(), candidate);
    if (count > most) {
      most = count;
      best = candidate;
    }
  }
  return best;
}

std::string delimiterName(char delimiter) {
  switch (delimiter) {
    case ',':
      return "commas";
    case '\t':
      return "tabs";
    case ';':
      return "semicolons";
    default:
      return "runs of blanks";
  }
}

std::vector<std::string_view> splitCells(std::string_view line, char delimiter) {
  std::vector<std::string_view> cells;
  if (delimiter == BlankRuns) {
    std::size_t at = 0;
    for (;;) {
      while (at < line.size() && isBlank(line[at])) ++at;
      // Returning once only blanks are left means trailing blanks open no cell, and an all-blank
      // line gives no cells.
      if (at == line.size()) return cells;
      const std::size_t start = at;
      while (at < line.size() && !isBlank(line[at])) ++at;
      cells.push_back(line.substr(start, at - start));
    }
  }
  // With a real delimiter every delimiter opens a cell: "a;;b" gives an empty middle cell, and an
  // empty line gives one empty cell.
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = line.find(delimiter, start);
    cells.push_back(trimBlanks(line.substr(start, at == std::string_view::npos ? line.npos : at - start)));
    if (at == std::string_view::npos) return cells;
    start = at + 1;
  }
}

CellValue parseTableCell(std::string_view cell, char delimiter, double& value) {
  cell = trimBlanks(cell);
  const std::size_t comma = cell.find(',');
  // Cells longer than LongestNumber go to parseCell unchanged, which keeps the copy below inside
  // its fixed buffer.
  if (delimiter != ';' || comma == std::string_view::npos || cell.size() > LongestNumber)
    return parseCell(cell, value);
  // "1,2,3" and "1,5.0" are refused, since neither comma can be a lone decimal point.
  if (cell.find(',', comma + 1) != std::string_view::npos || cell.find('.') != std::string_view::npos)
    return CellValue::Unreadable;
  std::array<char, LongestNumber> text{};
  std::copy(cell.begin(), cell.end(), text.begin());
  // "1,5": the comma at index 1 becomes '.', and "1.5" is parsed.
  text[comma] = '.';
  return parseCell(std::string_view(text.data(), cell.size()), value);
}

NameParts splitTableName(std::string_view name) {
  name = trimBlanks(name);
  if (!name.empty() && name.back() == ']') {
    const std::size_t open = name.rfind('[');
    if (open != std::string_view::npos) {
      // The last '[' is taken: "M [emu/g]" has open 2, unit length 9 - 2 - 2 = 5, "emu/g".
      return {trimBlanks(name.substr(0, open)), trimBlanks(name.substr(open + 1, name.size() - open - 2)),
              true};
    }
  }
  return splitName(name);
}

std::optional<MomentUnit> momentUnit(std::string_view unit) {
  // The per-mass units are checked before unitFactor, which only sees units these do not match.
  const std::string compact = compactUnit(unit);
  if (compact == "emu/g") return MomentUnit{1.0, true, false};
  if (compact == "am2/kg") return MomentUnit{1.0, true, false};
  if (compact == "a/m") return MomentUnit{0.001, true, true};
  if (const std::optional<double> factor = unitFactor(Quantity::Moment, unit))
    return MomentUnit{*factor, false, false};
  return std::nullopt;
}

}  // namespace korvenal::import

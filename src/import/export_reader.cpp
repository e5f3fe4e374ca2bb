#include "import/export_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace korvenal::import {

namespace {

constexpr double SingleLargest = static_cast<double>(std::numeric_limits<float>::max());

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The fields of a header record, split at commas and tabs.
std::vector<std::string_view> recordFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == ',' || line[i] == '\t') {
      fields.push_back(trimBlanks(line.substr(start, i - start)));
      start = i + 1;
    }
  }
  return fields;
}

// "[Data]", whatever the case, with blanks and empty cells after it.
bool isDataMark(std::string_view line) {
  while (!line.empty() && (line.back() == ',' || line.back() == '\t' || line.back() == ' '))
    line.remove_suffix(1);
  return sameName(line, "[Data]");
}

void noteMassRecord(std::string_view line, std::int64_t number, ExportHeader& header) {
  const std::vector<std::string_view> fields = recordFields(line);
  if (fields.size() < 3 || !sameName(fields[0], "INFO")) return;
  if (sameName(fields[2], "SAMPLE_MASS") && !header.sampleMass) {
    header.sampleMass = MassRecord{MassRecord::Kind::SampleMass, std::string(fields[1]), number};
  } else if (sameName(fields[1], "WEIGHT") && !header.weight) {
    header.weight = MassRecord{MassRecord::Kind::Weight, std::string(fields[2]), number};
  }
}

std::vector<std::string> splitColumns(std::string_view line, char delimiter) {
  std::vector<std::string> names;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = line.find(delimiter, start);
    const std::string_view name = line.substr(start, at == std::string_view::npos ? line.npos : at - start);
    names.emplace_back(trimBlanks(name));
    if (at == std::string_view::npos) return names;
    start = at + 1;
  }
}

// Digits, a comma, digits: a decimal comma in a tab-separated copy.
bool looksLikeDecimalComma(std::string_view cell) {
  const std::size_t comma = cell.find(',');
  return comma != std::string_view::npos && comma > 0 && comma + 1 < cell.size() &&
         isDigit(cell[comma - 1]) && isDigit(cell[comma + 1]);
}

std::string unreadableCell(const Column& column, std::string_view cell) {
  std::string text =
      "column \"" + shownText(column.name) + "\" holds \"" + shownText(trimBlanks(cell)) + "\", not a number";
  if (looksLikeDecimalComma(cell)) text += " (the decimal mark must be a point)";
  return text;
}

}  // namespace

InputProblem unreadableLine(const LineReader& lines, LineStatus status) {
  if (status == LineStatus::TooLong) {
    return {lines.lineNumber(), "a line longer than " + std::to_string(lines.capacity()) +
                                    " bytes: this is not an export korvenal-import reads"};
  }
  return {lines.lineNumber(), "the system's read failed"};
}

std::optional<InputProblem> readHeader(LineReader& lines, ExportHeader& header) {
  std::string_view line;
  for (;;) {
    const LineStatus status = lines.next(line);
    if (status == LineStatus::End) {
      return InputProblem{lines.lineNumber(),
                          "no [Data] line: this is not an export of the [Header] and [Data] layout"};
    }
    if (status != LineStatus::Line) return unreadableLine(lines, status);
    // A byte-order mark may open the file.
    if (lines.lineNumber() == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    if (isDataMark(line)) break;
    noteMassRecord(line, lines.lineNumber(), header);
  }
  const LineStatus status = lines.next(line);
  if (status == LineStatus::End) {
    return InputProblem{lines.lineNumber(), "the file ends after its [Data] line: no column names"};
  }
  if (status != LineStatus::Line) return unreadableLine(lines, status);
  header.columnsLine = lines.lineNumber();
  const auto tabs = std::count(line.begin(), line.end(), '\t');
  const auto commas = std::count(line.begin(), line.end(), ',');
  header.delimiter = tabs > commas ? '\t' : ',';
  header.columns = splitColumns(line, header.delimiter);
  return std::nullopt;
}

CellValue parseCell(std::string_view cell, double& value) {
  cell = trimBlanks(cell);
  if (cell.empty()) return CellValue::Empty;
  const char* first = cell.data();
  const char* last = first + cell.size();
  if (*first == '+' && cell.size() > 1 && first[1] != '-' && first[1] != '+') ++first;
  const std::from_chars_result read = std::from_chars(first, last, value, std::chars_format::general);
  if (read.ec != std::errc() || read.ptr != last || !std::isfinite(value)) return CellValue::Unreadable;
  return CellValue::Number;
}

RowReader::RowReader(const ColumnPlan& columnPlan, char separator) : plan(columnPlan), delimiter(separator) {
  const int indices[RoleCount] = {
      plan.comment,     plan.temperature.index,    plan.field.index,        plan.moment.index,
      plan.error.index, plan.momentFallback.index, plan.errorFallback.index};
  for (const int index : indices) {
    if (index >= 0 && std::find(columns, columns + count, index) == columns + count) columns[count++] = index;
  }
  std::sort(columns, columns + count);
  for (int role = 0; role < RoleCount; ++role) {
    slotOf[role] = -1;
    for (int slot = 0; slot < count; ++slot) {
      if (columns[slot] == indices[role]) slotOf[role] = slot;
    }
  }
}

RowKind RowReader::read(std::string_view line, Measurement& into, std::string& problem) const {
  // The cells of the columns read, found in one pass from the left.
  std::string_view cells[MaxCells];
  {
    const char* at = line.data();
    const char* const end = at + line.size();
    int column = 0;
    for (int slot = 0; slot < count;) {
      const auto* next =
          static_cast<const char*>(std::memchr(at, delimiter, static_cast<std::size_t>(end - at)));
      const char* cellEnd = next != nullptr ? next : end;
      if (column == columns[slot])
        cells[slot++] = std::string_view(at, static_cast<std::size_t>(cellEnd - at));
      if (next == nullptr) break;
      at = next + 1;
      ++column;
    }
  }
  const auto cellOf = [&](Role role) { return slotOf[role] >= 0 ? cells[slotOf[role]] : std::string_view(); };
  const bool commented = !trimBlanks(cellOf(Comment)).empty();

  double temperature = 0.0;
  double field = 0.0;
  double moment = 0.0;
  const CellValue t = parseCell(cellOf(Temperature), temperature);
  const CellValue h = parseCell(cellOf(Field), field);
  CellValue m = parseCell(cellOf(Moment), moment);
  const Column* momentColumn = &plan.moment;
  Role errorRole = Error;
  if (m == CellValue::Empty && slotOf[MomentFallback] >= 0) {
    m = parseCell(cellOf(MomentFallback), moment);
    momentColumn = &plan.momentFallback;
    errorRole = ErrorFallback;
  }
  if (t != CellValue::Number || h != CellValue::Number || m != CellValue::Number) {
    if (commented) return RowKind::Note;
    const std::pair<CellValue, Role> needed[] = {{t, Temperature}, {h, Field}, {m, Moment}};
    for (const auto& [value, role] : needed) {
      if (value != CellValue::Unreadable) continue;
      const Column& column = role == Temperature ? plan.temperature
                             : role == Field     ? plan.field
                                                 : *momentColumn;
      const std::string_view cell =
          role == Moment ? (momentColumn == &plan.moment ? cellOf(Moment) : cellOf(MomentFallback))
                         : cellOf(role);
      problem = unreadableCell(column, cell);
      return RowKind::Unreadable;
    }
    return RowKind::Note;
  }
  into.temperature = temperature * plan.temperature.factor;
  into.field = field * plan.field.factor;
  into.moment = moment * momentColumn->factor;
  into.fromFallback = momentColumn != &plan.moment;
  const std::pair<double, const Column*> converted[] = {
      {into.temperature, &plan.temperature}, {into.field, &plan.field}, {into.moment, momentColumn}};
  for (const auto& [value, column] : converted) {
    if (std::fabs(value) <= SingleLargest) continue;
    problem = "column \"" + shownText(column->name) + "\" holds a value beyond the range korvenal reads (" +
              "single precision, about 3.4e38 in korvenal's units)";
    return RowKind::Unreadable;
  }
  const Column& errorColumn = errorRole == Error ? plan.error : plan.errorFallback;
  double error = 0.0;
  into.hasError = slotOf[errorRole] >= 0 && parseCell(cellOf(errorRole), error) == CellValue::Number &&
                  std::fabs(error * errorColumn.factor) <= SingleLargest;
  into.error = into.hasError ? error * errorColumn.factor : 0.0;
  return RowKind::Measurement;
}

}  // namespace korvenal::import

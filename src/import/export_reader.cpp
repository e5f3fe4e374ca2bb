/*
 * Reads an export's header through its column-name line, then turns each data line into a
 * Measurement, a note or a problem. readHeader notes the first mass records, finds the [Data]
 * line, decides the delimiter from the names and splits them. A RowReader, given a ColumnPlan and
 * that delimiter, works out once which columns to cut out; read then takes those cells in one
 * pass, picks the moment from the first non-empty of up to three moment columns, converts the
 * values and checks their range.
 */
#include "import/export_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "import/table_text.h"

namespace korvenal::import {

namespace {

// The largest finite float: every converted value and error is checked against it, and the
// messages call this bound single precision.
constexpr double SingleLargest = static_cast<double>(std::numeric_limits<float>::max());

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The fields of a header record, split at commas and tabs, or at
// semicolons alone where it has one (a decimal comma may stand in a value).
std::vector<std::string_view> recordFields(std::string_view line) {
  std::vector<std::string_view> fields;
  // Any semicolon makes the semicolon the only separator, so "INFO;1,5;SAMPLE_MASS" keeps "1,5" as
  // one field.
  const bool semicolons = line.find(';') != std::string_view::npos;
  std::size_t start = 0;
  // i runs up to the size so that the text after the last separator is a field too; an empty line
  // gives one empty field.
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || (semicolons ? line[i] == ';' : line[i] == ',' || line[i] == '\t')) {
      fields.push_back(trimBlanks(line.substr(start, i - start)));
      start = i + 1;
    }
  }
  return fields;
}

// "[Data]", whatever the case, with blanks and empty cells after it.
bool isDataMark(std::string_view line) {
  // "[DATA],,," matches once its trailing empty cells are stripped.
  while (!line.empty() && (line.back() == ',' || line.back() == '\t' || line.back() == ' '))
    line.remove_suffix(1);
  return sameName(line, "[Data]");
}

void noteMassRecord(std::string_view line, std::int64_t number, ExportHeader& header) {
  const std::vector<std::string_view> fields = recordFields(line);
  // The two records put their fields in different orders: SAMPLE_MASS has its value before the
  // name, and WEIGHT has its name before the value. Only the first of each is kept.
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
    // A trailing delimiter gives a last empty name, and "a,,b" gives three names.
    const std::size_t at = line.find(delimiter, start);
    const std::string_view name = line.substr(start, at == std::string_view::npos ? line.npos : at - start);
    names.emplace_back(trimBlanks(name));
    if (at == std::string_view::npos) return names;
    start = at + 1;
  }
}

// Digits, a comma, digits: a decimal comma in a tab-separated copy.
bool looksLikeDecimalComma(std::string_view cell) {
  // Only the first comma is checked: "1,5" matches and ",5" does not.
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
  // Every status other than TooLong is reported as a failed read.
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
    // Every line before [Data] is offered as a mass record, and lines whose first field is not
    // INFO are ignored.
    noteMassRecord(line, lines.lineNumber(), header);
  }
  const LineStatus status = lines.next(line);
  if (status == LineStatus::End) {
    return InputProblem{lines.lineNumber(), "the file ends after its [Data] line: no column names"};
  }
  if (status != LineStatus::Line) return unreadableLine(lines, status);
  header.columnsLine = lines.lineNumber();
  // Where findDelimiter reports BlankRuns, the names are split at commas.
  const char found = findDelimiter(line);
  header.delimiter = found == BlankRuns ? ',' : found;
  header.columns = splitColumns(line, header.delimiter);
  return std::nullopt;
}

CellValue parseCell(std::string_view cell, double& value) {
  cell = trimBlanks(cell);
  if (cell.empty()) return CellValue::Empty;
  const char* first = cell.data();
  const char* last = first + cell.size();
  // from_chars takes no leading '+', so it is skipped here; "+-5", "++5" and "+" alone keep it and
  // fail.
  if (*first == '+' && cell.size() > 1 && first[1] != '-' && first[1] != '+') ++first;
  const std::from_chars_result read = std::from_chars(first, last, value, std::chars_format::general);
  // The whole cell must be read ("1.5x" fails), and an out-of-range result or a non-finite one
  // such as "inf" or "nan" is unreadable.
  if (read.ec != std::errc() || read.ptr != last || !std::isfinite(value)) return CellValue::Unreadable;
  return CellValue::Number;
}

RowReader::RowReader(const ColumnPlan& columnPlan, char separator) : plan(columnPlan), delimiter(separator) {
  // The order follows Role, so indices[role] lines up with slotOf[role].
  const int indices[RoleCount] = {
      plan.comment,        plan.temperature.index,    plan.field.index,         plan.moment.index,
      plan.error.index,    plan.momentFallback.index, plan.errorFallback.index, plan.momentLast.index,
      plan.errorLast.index};
  for (const int index : indices) {
    // A column that serves two roles is listed once: comment 1, temperature 3, field 5 and moment
    // 7 give the columns {1,3,5,7} and slotOf[Temperature] = 1.
    if (index >= 0 && std::find(columns, columns + count, index) == columns + count) columns[count++] = index;
  }
  // Sorting lets cellsOf find every cell in a single pass from the left.
  std::sort(columns, columns + count);
  for (int role = 0; role < RoleCount; ++role) {
    slotOf[role] = -1;
    for (int slot = 0; slot < count; ++slot) {
      if (columns[slot] == indices[role]) slotOf[role] = slot;
    }
  }
}

RowReader::Cells RowReader::cellsOf(std::string_view line) const {
  Cells cells;
  const char* at = line.data();
  const char* const end = at + line.size();
  int column = 0;
  // The slot moves on only when the column count reaches the next wanted index. The pass stops
  // when every cell is found or no delimiter is left, and cells beyond the line's end stay empty
  // views, which read as Empty.
  for (int slot = 0; slot < count;) {
    const auto* next =
        static_cast<const char*>(std::memchr(at, delimiter, static_cast<std::size_t>(end - at)));
    const char* cellEnd = next != nullptr ? next : end;
    if (column == columns[slot])
      cells[static_cast<std::size_t>(slot++)] = std::string_view(at, static_cast<std::size_t>(cellEnd - at));
    if (next == nullptr) break;
    at = next + 1;
    ++column;
  }
  return cells;
}

std::string_view RowReader::cellOf(const Cells& cells, Role role) const {
  return slotOf[role] >= 0 ? cells[static_cast<std::size_t>(slotOf[role])] : std::string_view();
}

RowReader::Reading RowReader::readingOf(const Cells& cells, Role role, const Column& column) const {
  Reading reading;
  reading.cell = cellOf(cells, role);
  // The pointer refers to this reader's own plan, so a Reading is valid only while its reader
  // lives.
  reading.column = &column;
  reading.value = parseTableCell(reading.cell, delimiter, reading.number);
  return reading;
}

RowReader::Readings RowReader::readingsOf(const Cells& cells) const {
  Readings readings;
  readings.temperature = readingOf(cells, Temperature, plan.temperature);
  readings.field = readingOf(cells, Field, plan.field);
  readings.moment = readingOf(cells, Moment, plan.moment);
  // Only an empty moment falls back; an unreadable one stays and makes the row a problem.
  if (readings.moment.value == CellValue::Empty && slotOf[MomentFallback] >= 0) {
    readings.moment = readingOf(cells, MomentFallback, plan.momentFallback);
    readings.fromFallback = true;
    readings.errorRole = ErrorFallback;
  }
  // This is also reached when there is no second column, so an empty moment goes straight to the
  // third. Clearing fromFallback leaves at most one flag set.
  if (readings.moment.value == CellValue::Empty && slotOf[MomentLast] >= 0) {
    readings.moment = readingOf(cells, MomentLast, plan.momentLast);
    readings.fromFallback = false;
    readings.fromLast = true;
    readings.errorRole = ErrorLast;
  }
  return readings;
}

std::string RowReader::problemIn(const Readings& readings) {
  // The order temperature, field, moment decides which bad cell is reported.
  for (const Reading* reading : {&readings.temperature, &readings.field, &readings.moment}) {
    if (reading->value == CellValue::Unreadable) return unreadableCell(*reading->column, reading->cell);
  }
  return {};
}

std::string RowReader::converted(const Readings& readings, Measurement& into) {
  // The values are written before the range check, so `into` holds them even when a problem is
  // returned.
  into.temperature = readings.temperature.number * readings.temperature.column->factor;
  into.field = readings.field.number * readings.field.column->factor;
  into.moment = readings.moment.number * readings.moment.column->factor;
  const std::pair<double, const Column*> values[] = {{into.temperature, readings.temperature.column},
                                                     {into.field, readings.field.column},
                                                     {into.moment, readings.moment.column}};
  for (const auto& [value, column] : values) {
    if (std::fabs(value) <= SingleLargest) continue;
    return "column \"" + shownText(column->name) + "\" holds a value beyond the range korvenal reads (" +
           "single precision, about 3.4e38 in korvenal's units)";
  }
  return {};
}

void RowReader::takeError(const Cells& cells, const Readings& readings, Measurement& into) const {
  const Column& errorColumn = readings.errorRole == Error           ? plan.error
                              : readings.errorRole == ErrorFallback ? plan.errorFallback
                                                                    : plan.errorLast;
  double error = 0.0;
  // A missing error column, an empty or unreadable cell, or a value out of range only clears
  // hasError; the row is still a measurement.
  into.hasError = slotOf[readings.errorRole] >= 0 &&
                  parseTableCell(cellOf(cells, readings.errorRole), delimiter, error) == CellValue::Number &&
                  std::fabs(error * errorColumn.factor) <= SingleLargest;
  into.error = into.hasError ? error * errorColumn.factor : 0.0;
}

RowKind RowReader::read(std::string_view line, Measurement& into, std::string& problem) const {
  const Cells cells = cellsOf(line);
  const Readings readings = readingsOf(cells);
  // This is computed after all moment fallbacks, and it is true only for rows that then become
  // notes.
  into.noMoment = readings.temperature.value == CellValue::Number &&
                  readings.field.value == CellValue::Number && readings.moment.value == CellValue::Empty;
  if (readings.temperature.value != CellValue::Number || readings.field.value != CellValue::Number ||
      readings.moment.value != CellValue::Number) {
    // Text in the Comment cell makes the row a note even when its other cells are unreadable.
    if (!trimBlanks(cellOf(cells, Comment)).empty()) return RowKind::Note;
    std::string found = problemIn(readings);
    // When every failing cell is empty, the row is a note, not a problem.
    if (found.empty()) return RowKind::Note;
    problem = std::move(found);
    return RowKind::Unreadable;
  }
  // These flags are set only for measurements and are left unchanged for other rows.
  into.fromFallback = readings.fromFallback;
  into.fromLast = readings.fromLast;
  if (std::string found = converted(readings, into); !found.empty()) {
    problem = std::move(found);
    return RowKind::Unreadable;
  }
  takeError(cells, readings, into);
  return RowKind::Measurement;
}

}  // namespace korvenal::import

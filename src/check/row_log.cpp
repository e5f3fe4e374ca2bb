#include "check/row_log.h"

#include <algorithm>
#include <cmath>

#include "records/text_blocks.h"
#include "records/value_reader.h"

namespace korvenal::check {

namespace {

// Free-form reads of the values of `text`, read as a file of one line; then
// of another text, with the same buffer.
class TextValues {
 public:
  explicit TextValues(std::string_view text) : bytes(text) { start(); }
  TextValues(const TextValues&) = delete;
  TextValues& operator=(const TextValues&) = delete;

  void readAnew(std::string_view text) {
    bytes = TextBlocks(text);
    start();
  }

  ReadOutcome next() {
    float value = 0.0f;
    return readReal(read, value);
  }

 private:
  void start() {
    attachLineSource(line, &bytes, DeviceMode{});
    beginRead(read, line);
  }

  TextBlocks bytes;
  LineSource line;
  ValueRead read;
};

// True when a free-form read of `values`' text fails at its first value,
// which is then no number (a read that fails for want of bytes does not
// count).
bool firstValueIsText(TextValues& values) {
  const ReadOutcome outcome = values.next();
  return outcome.kind == ReadOutcome::Kind::Error && outcome.number != failure::SystemReadFailed;
}

// True when a free-form read of `count` values from `values`' text meets no
// value that is not a number (null values and the end of the text are fine).
bool holdsNoFaultyValue(TextValues& values, int count) {
  for (int position = 0; position < count; ++position) {
    const ReadOutcome outcome = values.next();
    if (outcome.kind == ReadOutcome::Kind::EndOfFile) return true;
    if (!outcome.isOk()) return false;
  }
  return true;
}

// Counts one more row of a kind and notes its line among the first few.
void countRow(std::int64_t& count, std::vector<std::int64_t>& lines, std::int64_t line) {
  ++count;
  if (lines.size() < FewLines) lines.push_back(line);
}

}  // namespace

// The first value is the text before the row's first comma (the comment
// column), blanks and all.
bool isNoteRow(std::string_view text) {
  const std::size_t comma = text.find(',');
  const std::string_view first = text.substr(0, comma);
  if (first.find_first_not_of(" \t") == std::string_view::npos) return false;
  TextValues values(first);
  if (!firstValueIsText(values)) return false;
  values.readAnew(comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1));
  return holdsNoFaultyValue(values, RowValues - 1);
}

RowLog::RowLog(const LineSource& source, LineLog& lines, float nominalTemperature)
    : line(source), log(lines), nominal(nominalTemperature) {}

// The header line is the one just read; the line kept whole is it, unless a
// later line that begins the same has already gone past.
void RowLog::rowsBegin() {
  startLine = currentLine(line);
  headerLine = startLine - 1;
  const WholeLine titles = log.keptLine();
  if (titles.number == headerLine) {
    const LineFacts* titleLine = log.line(headerLine);
    headerColumns = titleLine != nullptr ? titleLine->commas + 1 : 0;
    headerProblem = columnTitleProblem(titles.text);
  }
  log.keepLinesBeginning({});
}

void RowLog::rowRead(RowRead row, float temperature, const RawPoint&, bool kept) {
  const std::int64_t last = currentLine(line) - 1;  // the line the row's last value (or its fault) stood on
  const std::int64_t first = startLine;
  startLine = currentLine(line);
  if (beyondLimit) {
    if (kept) batchLines.push_back(last);
    return;
  }
  // A row read over blank lines begins on the first line that holds something.
  const std::int64_t began = log.firstNonBlankFrom(first);
  const LineFacts* facts = log.line(last);
  const bool oneLine = facts != nullptr && began == last;
  const std::int64_t columns = oneLine ? facts->commas + 1 : 0;
  const bool decimalComma =
      facts != nullptr && headerColumns > 0 && facts->commas + 1 > headerColumns && facts->commaBetweenDigits;
  if (row == RowRead::Faulty) {
    if (oneLine && isNoteRow(facts->headText())) {
      ++notes;
      drop({last, Dropped::Note, 0.0f});
      return;
    }
    faultyRow(last, decimalComma);
    return;
  }
  ++rowsRead;
  if (decimalComma && !kept) countRow(decimalCommas, decimalCommaLines, last);
  if (oneLine)
    ++rowsWithColumns[std::min<std::size_t>(static_cast<std::size_t>(columns), CountedColumns - 1)];
  rowAtTemperature(temperature, kept, last, columns);
  if (began != 0 && last > began) countRow(merged, mergedLines, began);
}

void RowLog::faultyRow(std::int64_t last, bool decimalComma) {
  ++rowsRead;
  ++faulty;
  if (decimalComma) {
    countRow(decimalCommas, decimalCommaLines, last);
  } else {
    countRow(faultyShown, faultyLines, last);
  }
  drop({last, Dropped::Faulty, 0.0f});
}

void RowLog::drop(const DroppedRow& row) {
  if (next.droppedBefore++ == 0) next.firstDropped = row;
  next.lastDroppedLine = row.line;
}

void RowLog::rowAtTemperature(float temperature, bool kept, std::int64_t last, std::int64_t columns) {
  const double deviation = std::fabs(static_cast<double>(temperature) - static_cast<double>(nominal));
  // Kept within what a whole number can hold; a float may reach 3.4e38.
  constexpr double Largest = 1e18;
  const long long rounded =
      std::llround(std::fmax(-Largest, std::fmin(Largest, static_cast<double>(temperature))));
  if (const auto held = heldAt.find(rounded); held != heldAt.end()) {
    ++held->second;
  } else if (heldAt.size() < HeldAtMost) {
    heldAt.emplace(rounded, 1);
  } else {
    ++heldElsewhere;
  }
  if (kept) {
    next.line = last;
    next.columns = columns;
    keptRows.push_back(next);
    next = KeptRow();
    if (deviation > largestDeviation) largestDeviation = deviation;
  } else {
    ++otherTemperature;
    if (deviation <= NearWindow) ++nearOutside;
    drop({last, Dropped::Temperature, temperature});
  }
}

std::int64_t RowLog::mostColumns() const {
  std::size_t most = 0;
  for (std::size_t columns = 1; columns < CountedColumns; ++columns) {
    if (rowsWithColumns[columns] > rowsWithColumns[most]) most = columns;
  }
  return rowsWithColumns[most] > 0 ? static_cast<std::int64_t>(most) : 0;
}

}  // namespace korvenal::check

// The data file's header, mass and rows.
#include "driver/data_file_reader.h"

#include <cmath>
#include <cstdint>

#include "records/fixed_field_reader.h"
#include "records/read_failure.h"
#include "records/value_reader.h"
#include "runtime/arithmetic.h"

namespace korvenal {

namespace {

constexpr float MassScale = 0.001f;  // milligrams to grams

// Reads header lines, 14 characters each, until the label is `marker`.
// The test comes before each read, so a label read earlier may already match.
ReadOutcome readLinesUntil(LineSource& data, DataHeader& header, const char (&marker)[LabelWidth + 1]) {
  while (!labelIs(header, marker)) {
    const ReadOutcome outcome = readTextLine(data, header.label, LabelWidth, LabelWidth);
    if (!outcome.isOk()) return outcome;
  }
  return ReadOutcome::ok();
}

// The cells one row read fills: positions 3, 4 and 7 are kept, the others
// land in the discard cell.
static_assert(RowValues == 7 && TemperaturePosition == 3 && FieldPosition == 4 && MomentPosition == 7,
              "readRow's targets follow the row's positions");
struct RowCells {
  float discard = 0.0f;
  float temperature = 0.0f;
  float field = 0.0f;
  float moment = 0.0f;
};

bool isFailedSystemRead(const ReadOutcome& outcome) {
  return outcome.kind == ReadOutcome::Kind::Error && outcome.number == failure::SystemReadFailed;
}

// A row whose read failed. A failed system read ends the data and goes to
// `stopped`; any other fault drops the rest of the line the faulty value
// stood on, so that the next row starts on a line of its own, unless a
// failed system read stops that too.
RowRead endFaultyRow(ValueRead& read, const ReadOutcome& fault, ReadOutcome& stopped) {
  ReadOutcome problem = fault;
  if (!isFailedSystemRead(problem) && !read.lineEndTaken) {
    if (const int dropped = finishLine(*read.line); dropped < 0) problem = sourceFailure(*read.line, dropped);
  }
  if (!isFailedSystemRead(problem)) return RowRead::Faulty;
  stopped = problem;
  return RowRead::EndOfData;
}

// One free-form read of seven values. A row is complete only when the
// temperature, field and moment positions each received a value from it.
// A failed system read, wherever in the row it happens (inside a value,
// after the seventh, in the rest of a line dropped), ends the data and goes
// to `stopped`, for the caller to report.
RowRead readRow(LineSource& line, RowCells& cells, ReadOutcome& stopped) {
  ValueRead read;
  beginRead(read, line);
  float* const targets[7] = {&cells.discard, &cells.discard, &cells.temperature, &cells.field,
                             &cells.discard, &cells.discard, &cells.moment};
  bool kept = true;
  for (int position = 0; position < 7; ++position) {
    const ReadOutcome outcome = readReal(read, *targets[position]);
    if (outcome.kind == ReadOutcome::Kind::EndOfFile) return RowRead::EndOfData;
    if (outcome.kind == ReadOutcome::Kind::Error) return endFaultyRow(read, outcome, stopped);
    const bool needed = position == 2 || position == 3 || position == 6;
    if (needed && !read.lastTargetAssigned) kept = false;
  }
  if (const ReadOutcome ended = endRead(read); !ended.isOk()) {
    if (isFailedSystemRead(ended)) stopped = ended;
    return RowRead::EndOfData;
  }
  return kept ? RowRead::Complete : RowRead::Faulty;
}

// A kept row becomes a point: small fields are zeroed with their moment, the
// field is scaled to the table's unit.
RawPoint pointFromRow(const RowCells& cells) {
  return {tableField(cells.field), zeroedField(cells.field) ? 0.0f : cells.moment};
}

// The same loop as readRows, telling the watcher of every row; kept apart
// so that the unwatched loop stays as lean as it is.
RowsRead readRowsWatched(LineSource& line, float nominal, RowWatcher& watcher) {
  RowsRead rows;
  RawPoints& kept = rows.kept;
  RowCells cells;
  while (kept.count < MaxPoints) {
    const RowRead row = readRow(line, cells, rows.outcome);
    if (row == RowRead::EndOfData) break;
    ++rows.read;
    const bool complete = row == RowRead::Complete;
    const bool keep = complete && withinWindow(cells.temperature, nominal);
    rows.faulty += !complete;
    rows.otherTemperature += complete && !keep;
    if (keep) kept.points[kept.count++] = pointFromRow(cells);
    watcher.rowRead(row, cells.temperature,
                    keep ? kept.points[kept.count - 1] : RawPoint{cells.field, cells.moment}, keep);
  }
  return rows;
}

}  // namespace

bool labelIs(const DataHeader& header, const char (&marker)[LabelWidth + 1]) {
  return sameText(header.label, LabelWidth, marker, LabelWidth);
}

void readInLargeBlocks(LineSource& line, RowBlocks& blocks) {
  readInBlocksOf(line, blocks.bytes, LargeBlockSize);
}

RowsRead readRows(LineSource& line, float nominal, RowWatcher* watcher) {
  if (watcher != nullptr) return readRowsWatched(line, nominal, *watcher);
  RowsRead rows;
  RowCells cells;
  ReadOutcome stopped;
  // Kept here, not in `rows`, which readRow cannot then touch.
  std::int32_t count = 0;
  std::int64_t read = 0;
  std::int64_t faulty = 0;
  std::int64_t otherTemperature = 0;
  while (count < MaxPoints) {
    const RowRead row = readRow(line, cells, stopped);
    if (row == RowRead::EndOfData) break;
    ++read;
    if (row == RowRead::Faulty) {
      ++faulty;
      continue;
    }
    if (!withinWindow(cells.temperature, nominal)) {
      ++otherTemperature;
      continue;
    }
    rows.kept.points[count++] = pointFromRow(cells);
  }
  rows.kept.count = count;
  rows.outcome = stopped;
  rows.read = read;
  rows.faulty = faulty;
  rows.otherTemperature = otherTemperature;
  return rows;
}

MassRead readMass(LineSource& data, DataHeader& header) {
  MassRead mass;
  if (mass.outcome = readLinesUntil(data, header, MassMarker); !mass.outcome.isOk()) return mass;
  mass.markerFound = true;
  float milligrams = 0.0f;
  FixedRead read;
  beginFixedRead(read, data);
  mass.outcome = readTextField(read, header.label, LabelWidth, LabelWidth);
  if (mass.outcome.isOk()) mass.outcome = readNumberField(read, milligrams, MassFieldWidth, MassDecimals);
  if (mass.outcome.isOk()) mass.outcome = endFixedRead(read);
  mass.text = read.faultyText;
  mass.field = read.numberText;
  mass.pointSeen = read.pointSeen;
  if (mass.outcome.isOk()) {
    const SingleRounding grams =
        roundToSingle(static_cast<double>(milligrams) * static_cast<double>(MassScale));
    mass.grams = grams.value;
    mass.overflow = grams.overflow;
  }
  return mass;
}

ReadOutcome skipToRows(LineSource& data, DataHeader& header) {
  return readLinesUntil(data, header, HeaderEnd);
}

}  // namespace korvenal

// The data file of one entry: connection, heading and pause, mass, header
// and rows, release.
#include "driver/data_file_reader.h"

#include <cmath>
#include <string_view>

#include "driver/console_lines.h"
#include "records/fixed_field_reader.h"
#include "records/value_reader.h"
#include "runtime/arithmetic.h"
#include "runtime/failure.h"
#include "runtime/pause.h"
#include "runtime/units.h"

namespace korvenal {

namespace {

constexpr int DataUnit = 12;
constexpr float FieldScale = 0.0001f;  // oersted to tesla
// Formed in double: 99.99999776482582...; for single-precision fields the
// same as a magnitude below 100.
constexpr double FieldZeroLimit = static_cast<double>(FieldTolerance) * 10000.0;

struct Label {
  char text[LabelWidth] = {};
};

bool labelIs(const Label& label, const char (&marker)[LabelWidth + 1]) {
  return sameText(label.text, LabelWidth, marker, LabelWidth);
}

// A read of the header that must succeed: any failure ends the run.
void require(const ReadOutcome& outcome, const Unit& data) {
  applyReadHandling(outcome, ReadHandling::NoHandling, data.name());
}

// Reads header lines, 14 characters each, until the label is `marker`.
// The test comes before each read, so a label read earlier may already match.
void readLinesUntil(Unit& data, Label& label, const char (&marker)[LabelWidth + 1]) {
  while (!labelIs(label, marker)) require(readTextLine(*data.input, label.text, LabelWidth, LabelWidth), data);
}

// The line after "INFO,HARMONICS": 14 characters of text (left in `label`),
// then the mass in milligrams as a width-14 number with 7 implied decimals.
// Returns the mass in grams.
float lookUpMass(Unit& data, Label& label) {
  readLinesUntil(data, label, MassMarker);
  float milligrams = 0.0f;
  FixedRead read;
  beginFixedRead(read, *data.input);
  require(readTextField(read, label.text, LabelWidth, LabelWidth), data);
  require(readNumberField(read, milligrams, MassFieldWidth, MassDecimals), data);
  require(endFixedRead(read), data);
  return storeSingle(static_cast<double>(milligrams) * static_cast<double>(MassScale));
}

// The cells one row read fills: positions 3, 4 and 7 are kept, the others
// land in the discard cell.
struct RowCells {
  float discard = 0.0f;
  float temperature = 0.0f;
  float field = 0.0f;
  float moment = 0.0f;
};

// One free-form read of seven values. A row is complete only when the
// temperature, field and moment positions each received a value from it.
// `failure` receives a failed system read, which ends the data.
RowRead readRow(LineSource& line, RowCells& cells, ReadOutcome& failure) {
  ValueRead read;
  beginRead(read, line);
  float* const targets[7] = {&cells.discard, &cells.discard, &cells.temperature, &cells.field,
                             &cells.discard, &cells.discard, &cells.moment};
  bool kept = true;
  for (int position = 0; position < 7; ++position) {
    const ReadOutcome outcome = readReal(read, *targets[position]);
    if (outcome.kind == ReadOutcome::Kind::EndOfFile) return RowRead::EndOfData;
    if (outcome.kind == ReadOutcome::Kind::Error) {
      if (outcome.number == failure::SystemReadFailed) {
        failure = outcome;
        return RowRead::EndOfData;
      }
      // Drop the rest of the line the faulty value stood on, so that the next
      // row starts on a line of its own.
      if (!read.lineEndTaken) finishLine(*read.line);
      return RowRead::Faulty;
    }
    const bool needed = position == 2 || position == 3 || position == 6;
    if (needed && !read.lastTargetAssigned) kept = false;
  }
  if (!endRead(read).isOk()) return RowRead::EndOfData;
  return kept ? RowRead::Complete : RowRead::Faulty;
}

bool withinTolerance(float rowTemperature, float nominal) {
  const double distance =
      std::fabs(static_cast<double>(rowTemperature) - static_cast<double>(nominal));
  return distance <= static_cast<double>(TemperatureTolerance);
}

// A kept row becomes a point: small fields are zeroed with their moment, the
// field is scaled to the table's unit.
RawPoint pointFromRow(const RowCells& cells) {
  RawPoint point{cells.field, cells.moment};
  if (std::fabs(static_cast<double>(point.field)) < FieldZeroLimit) {
    point.moment = 0.0f;
    point.field = 0.0f;
  }
  point.field = storeSingle(static_cast<double>(point.field) * static_cast<double>(FieldScale));
  return point;
}

// The rows are read in large blocks: a data file may hold a whole measurement
// campaign, and one system call per 1024 bytes would cost more than the rows.
// One data file is read at a time and its unit is released after its rows,
// so a single buffer serves every file.
unsigned char rowBlocks[LargeBlockSize];

// The same loop as readRows, telling the watcher of every row; kept apart
// so that the unwatched loop stays as lean as it is.
RowsRead readRowsWatched(LineSource& line, float nominal, RowWatcher& watcher) {
  RowsRead rows;
  RawPoints& kept = rows.kept;
  RowCells cells;
  while (kept.count < MaxPoints) {
    const RowRead row = readRow(line, cells, rows.outcome);
    if (row == RowRead::EndOfData) break;
    const bool keep = row == RowRead::Complete && withinTolerance(cells.temperature, nominal);
    if (keep) kept.points[kept.count++] = pointFromRow(cells);
    watcher.rowRead(row, cells.temperature, keep ? kept.points[kept.count - 1] : RawPoint{cells.field, cells.moment},
                    keep);
  }
  return rows;
}

}  // namespace

RowsRead readRows(LineSource& line, float nominal, RowWatcher* watcher) {
  readInBlocksOf(line, rowBlocks, LargeBlockSize);
  if (watcher != nullptr) return readRowsWatched(line, nominal, *watcher);
  RowsRead rows;
  RawPoints& kept = rows.kept;
  RowCells cells;
  while (kept.count < MaxPoints) {
    const RowRead row = readRow(line, cells, rows.outcome);
    if (row == RowRead::EndOfData) break;
    if (row == RowRead::Faulty) continue;
    if (!withinTolerance(cells.temperature, nominal)) continue;
    kept.points[kept.count++] = pointFromRow(cells);
  }
  return rows;
}

DataFile readDataFile(const IsothermEntry& entry, float mass) {
  const std::string_view name(entry.dataFileName, FileNameWidth);
  showTexts("Leyendo fichero: ", name);
  showTextReal("Temperatura: ", entry.nominalTemperature);
  connectUnit(DataUnit, entry.dataFileName, FileNameWidth);
  Unit& data = connectedUnit(DataUnit);
  showEmptyLine();
  showText(name);
  showText("=============");
  pausePrompt();

  DataFile file;
  Label label;
  assignText(label.text, LabelWidth, " ", 1);
  file.mass = std::fabs(mass) < MassThreshold ? lookUpMass(data, label) : mass;
  showTextReal(" masa(g): ", file.mass);

  readLinesUntil(data, label, HeaderEnd);
  const RowsRead rows = readRows(*data.input, entry.nominalTemperature);
  require(rows.outcome, data);
  file.rows = rows.kept;
  releaseUnit(DataUnit);
  showTextInteger("No puntos totales: ", file.rows.count);
  return file;
}

}  // namespace korvenal

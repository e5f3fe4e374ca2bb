// One isotherm's magnetometer data file: the heading and the pause, the sample
// mass when the control file gave none, the header, and up to 100 rows at the
// entry's temperature.
#pragma once

#include "driver/run_tables.h"
#include "records/line_source.h"
#include "records/read_outcome.h"

namespace korvenal {

// A sample mass below this (in grams, in magnitude) is looked up in the data file.
inline constexpr float MassThreshold = 0.0001f;
// The mass line: a 14-character label, then the mass in milligrams as a
// width-14 number with 7 implied decimals; times MassScale it is in grams.
inline constexpr std::int32_t MassFieldWidth = 14;
inline constexpr std::int32_t MassDecimals = 7;
inline constexpr float MassScale = 0.001f;
// The header line markers, compared as whole 14-character texts.
inline constexpr char MassMarker[LabelWidth + 1] = "INFO,HARMONICS";
inline constexpr char HeaderEnd[LabelWidth + 1] = "Comment,Time S";

// What a data file gave: the mass in grams (the one given, or the one the
// file held when none was known yet) and the rows kept as points.
struct DataFile {
  float mass = 0.0f;
  RawPoints rows;
};

// The data file of `entry`, from its connection to its release: shows the
// heading, pauses, reads the mass when `mass` is below 0.0001 in magnitude,
// the header and the rows, showing the mass and the number of points kept.
// A failure ends the run.
DataFile readDataFile(const IsothermEntry& entry, float mass);

// Rows read until the end of the input or until MaxPoints are kept, and the
// failure that stopped them, if one did: a failed system read (any other
// faulty row is passed over).
struct RowsRead {
  RawPoints kept;
  ReadOutcome outcome;
};

// What one row read gave: a row whose temperature, field and moment all got a
// value, or a faulty row (a value that is not a number, or one of the three
// missing).
enum class RowRead { Complete, Faulty, EndOfData };

// Told of every row read, for a caller that wants to know what the rows were
// (korvenal-check): the row's temperature, its point (scaled when kept, the
// raw field and moment otherwise) and whether it was kept.
class RowWatcher {
 public:
  virtual ~RowWatcher() = default;
  virtual void rowRead(RowRead row, float temperature, const RawPoint& point, bool kept) = 0;
};

// Reads data rows of seven free-form values from `line`; keeps the rows
// measured within the tolerance of `nominal` as points. A watcher, when
// given, sees each row as it is read.
RowsRead readRows(LineSource& line, float nominal, RowWatcher* watcher = nullptr);

}  // namespace korvenal

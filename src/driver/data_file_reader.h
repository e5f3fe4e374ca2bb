// One isotherm's magnetometer data file: the sample mass when the control
// file gave none, the header, and up to 100 rows at the entry's temperature.
#pragma once

#include <string_view>

#include "driver/run_tables.h"
#include "records/line_source.h"

namespace korvenal {

// Reads the data file connected to unit 12 for entry i (counting from 1) into
// the raw points, possibly sets the mass, shows two console lines, and
// releases unit 12.
void readDataFile(int i);

// A sample mass below this (in grams, in magnitude) is looked up in the data file.
inline constexpr float MassThreshold = 0.0001f;
// The data file's mass (milligrams) times this gives grams.
inline constexpr float MassScale = 0.001f;
// The header line markers, compared as whole 14-character texts.
inline constexpr char MassMarker[LabelWidth + 1] = "INFO,HARMONICS";
inline constexpr char HeaderEnd[LabelWidth + 1] = "Comment,Time S";

// What one row read gave: a row whose temperature, field and moment all got a
// value, or a faulty row (a value that is not a number, or one of the three
// missing).
enum class RowRead { Complete, Faulty, EndOfData };

// Told of every row read; for a caller that wants to know what the rows were
// (korvenal-check). `kept` is true when the row became a point.
class RowWatcher {
 public:
  virtual ~RowWatcher() = default;
  virtual void rowRead(RowRead row, float temperature, const RawPoint& point, bool kept) = 0;
};

// Reads data rows of seven free-form values from `line` until its end or
// until `MaxPoints` rows are kept; keeps the rows measured within the
// tolerance of `nominal` as points. Returns how many were kept. A watcher,
// when given, sees each row as it is read.
int readRows(LineSource& line, std::string_view unitName, float nominal, RawPoint* points,
             RowWatcher* watcher = nullptr);

}  // namespace korvenal

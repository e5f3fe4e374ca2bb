// One isotherm's magnetometer data file: the heading and the pause, the sample
// mass when the control file gave none, the header, and up to 100 rows at the
// entry's temperature.
#pragma once

#include "driver/run_tables.h"
#include "records/line_source.h"
#include "records/read_outcome.h"

namespace korvenal {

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

// Reads data rows of seven free-form values from `line`; keeps the rows
// measured within the tolerance of `nominal` as points.
RowsRead readRows(LineSource& line, float nominal);

}  // namespace korvenal

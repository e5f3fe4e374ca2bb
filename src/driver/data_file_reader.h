// A magnetometer data file's layout read from a line source: header lines
// whose first 14 characters are a label, the sample mass on the line after
// the one labelled "INFO,HARMONICS", and after the one labelled
// "Comment,Time S" rows of seven comma-separated values, of which the third
// is the temperature, the fourth the field and the seventh the moment. Every
// outcome comes back; the caller decides which failures end its work.
#pragma once

#include <cstdint>

#include "driver/run_tables.h"
#include "records/line_source.h"
#include "records/read_outcome.h"

namespace korvenal {

// Where the header reading stands: the label of the last header line read.
// The next search for a label tests it before reading on.
struct DataHeader {
  char label[LabelWidth] = {};  // no line read yet: no label matches
};

// True when the last header line read is labelled `marker`.
bool labelIs(const DataHeader& header, const char (&marker)[LabelWidth + 1]);

// The sample mass in grams, or the failure that stopped the search for it.
struct MassRead {
  float grams = 0.0f;
  ReadOutcome outcome;
  FaultyText text;  // the faulty field of an Error about the number
  // A mass read: its field's characters without blanks (none for a blank
  // field), and whether they held a decimal point (without one, the implied
  // decimals applied).
  FaultyText field;
  bool pointSeen = false;
  bool markerFound = false;  // the line labelled "INFO,HARMONICS" was read
  // The grams overflowed single precision: an arithmetic fault, not a read's.
  // (A float of milligrams times 0.001 stays finite; the check stays all the same.)
  bool overflow = false;
};

// Header lines up to the one labelled "INFO,HARMONICS", then the line after
// it: 14 characters, then the mass in milligrams as a width-14 number with 7
// implied decimals ("INFO,HARMONICS" then "Sample mass:  12345" is 0.0012345 g).
MassRead readMass(LineSource& data, DataHeader& header);

// Header lines up to the one labelled "Comment,Time S", after which the rows
// begin.
ReadOutcome skipToRows(LineSource& data, DataHeader& header);

// Rows read until the end of the input or until MaxPoints are kept, and the
// failure that stopped them, if one did: a failed system read (any other
// faulty row is passed over with the rest of its line).
struct RowsRead {
  RawPoints kept;
  ReadOutcome outcome;
  // The rows read, complete or faulty (a failed system read ends the data
  // and is no row), and of those the ones dropped: faulty, or measured at a
  // temperature outside the window. read = kept.count + faulty + otherTemperature.
  std::int64_t read = 0;
  std::int64_t faulty = 0;
  std::int64_t otherTemperature = 0;
};

// What one row read gave: a row whose temperature, field and moment all got a
// value, or a faulty row (a value that is not a number, or one of the three
// missing).
enum class RowRead { Complete, Faulty, EndOfData };

// Told of every row read, for a caller that wants to know what the rows were
// (korvenal-check): the row's temperature, its point (scaled when kept, the
// raw field and moment otherwise) and whether it was kept. readIsothermFile
// also tells it, first, that the column header is read and the rows begin
// on the next line.
class RowWatcher {
 public:
  virtual ~RowWatcher() = default;
  virtual void rowsBegin() {}
  virtual void rowRead(RowRead row, float temperature, const RawPoint& point, bool kept) = 0;
};

// Room for reading a data file in large blocks: a campaign's file may hold
// hundreds of megabytes, and one system call per 1024 bytes would cost more
// than the rows. Each reader has its own (korvenal's run owns one), lent to
// one line source at a time.
struct RowBlocks {
  unsigned char bytes[LargeBlockSize] = {};
};

// From now on reads `line` in large blocks into `blocks`, which stay lent to
// it until it is attached anew.
void readInLargeBlocks(LineSource& line, RowBlocks& blocks);

// Reads data rows of seven free-form values from `line`, in the blocks it is
// read in; keeps the rows measured within the tolerance of `nominal` as
// points. A watcher, when given, sees each row as it is read.
RowsRead readRows(LineSource& line, float nominal, RowWatcher* watcher = nullptr);

}  // namespace korvenal

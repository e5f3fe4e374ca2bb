// The control file's layout read from a line source: the header (the mass;
// the field count and sweep sign; the fields) and the list of entries (a
// temperature; a data file name). Every outcome comes back with the values
// read so far; the caller decides which failures end its work.
#pragma once

#include "driver/run_tables.h"
#include "records/line_source.h"
#include "records/read_outcome.h"

namespace korvenal {

// The header, or the failure that stopped it. When the count asks for more
// fields than the table holds, the fields' line is not read.
struct SettingsRead {
  RunSettings settings;
  ReadOutcome outcome;
  FaultyText text;  // the faulty value of an Error about a value
  bool tooManyFields = false;
  // The line on which each read ended, for a caller that looks at the lines
  // themselves; 0 for a read that did not end well or was not made.
  std::int64_t massLine = 0;
  std::int64_t countLine = 0;  // the field count's and sweep sign's
  std::int64_t fieldsLine = 0;
};
SettingsRead readRunSettings(LineSource& control);

// The next entry. `listEnded`: the file ended before the entry's temperature
// line was complete, which ends the list (outcome EndOfFile, no entry). Any
// other failure, the end of the file on the name's line too, is a fault.
struct EntryRead {
  IsothermEntry entry;
  ReadOutcome outcome;
  FaultyText text;  // the faulty value of an Error about a value
  bool listEnded = false;
  std::int64_t temperatureLine = 0;  // where the temperature read ended; the name is on the next line
};
EntryRead readIsothermEntry(LineSource& control);

}  // namespace korvenal

// The control file's header and entries.
#include "driver/control_file_reader.h"

#include <cstdint>

#include "records/value_reader.h"

namespace korvenal {

// Line 1 the mass; line 2 the field count and sweep sign; line 3 the fields
// (with no fields the read still passes over one line).
SettingsRead readRunSettings(LineSource& control) {
  SettingsRead read;
  RunSettings& settings = read.settings;
  ValueRead values;

  beginRead(values, control);
  if (read.outcome = readReal(values, settings.mass); !read.outcome.isOk()) return read;
  if (read.outcome = endRead(values); !read.outcome.isOk()) return read;

  beginRead(values, control);
  if (read.outcome = readInteger(values, settings.fieldCount); !read.outcome.isOk()) return read;
  if (read.outcome = readInteger(values, settings.sweepSign); !read.outcome.isOk()) return read;
  if (read.outcome = endRead(values); !read.outcome.isOk()) return read;
  read.tooManyFields = settings.fieldCount > MaxFields;
  if (read.tooManyFields) return read;

  beginRead(values, control);
  for (std::int32_t f = 0; f < settings.fieldCount; ++f) {
    if (read.outcome = readReal(values, settings.fields[f]); !read.outcome.isOk()) return read;
  }
  read.outcome = endRead(values);
  return read;
}

// A temperature line, then a line whose first 50 characters name the file.
EntryRead readIsothermEntry(LineSource& control) {
  EntryRead read;
  ValueRead values;
  beginRead(values, control);
  read.outcome = readReal(values, read.entry.nominalTemperature);
  if (read.outcome.isOk()) read.outcome = endRead(values);
  if (!read.outcome.isOk()) {
    read.listEnded = read.outcome.kind == ReadOutcome::Kind::EndOfFile;
    return read;
  }
  read.outcome = readTextLine(control, read.entry.dataFileName, FileNameWidth, FileNameWidth);
  return read;
}

}  // namespace korvenal

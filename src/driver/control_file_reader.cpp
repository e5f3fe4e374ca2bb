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

  // Keeps the failure, if `outcome` is one, with its faulty text.
  const auto failed = [&](const ReadOutcome& outcome) {
    read.outcome = outcome;
    read.text = values.faultyText;
    return !outcome.isOk();
  };

  // A read ends with the rest of its last line dropped: the next one starts a line.
  const auto lastLine = [&] { return currentLine(control) - 1; };

  beginRead(values, control);
  if (failed(readReal(values, settings.mass)) || failed(endRead(values))) return read;
  read.massLine = lastLine();

  beginRead(values, control);
  if (failed(readInteger(values, settings.fieldCount)) || failed(readInteger(values, settings.sweepSign)) ||
      failed(endRead(values))) {
    return read;
  }
  read.countLine = lastLine();
  read.tooManyFields = settings.fieldCount > MaxFields;
  if (read.tooManyFields) return read;

  beginRead(values, control);
  for (std::int32_t f = 0; f < settings.fieldCount; ++f) {
    if (failed(readReal(values, settings.fields[f]))) return read;
  }
  if (!failed(endRead(values))) read.fieldsLine = lastLine();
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
    read.text = values.faultyText;
    read.listEnded = read.outcome.kind == ReadOutcome::Kind::EndOfFile;
    return read;
  }
  read.temperatureLine = currentLine(control) - 1;
  read.outcome = readTextLine(control, read.entry.dataFileName, FileNameWidth, FileNameWidth);
  return read;
}

}  // namespace korvenal

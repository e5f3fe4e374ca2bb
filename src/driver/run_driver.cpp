#include "driver/run_driver.h"

#include <cassert>
#include <optional>

#include "driver/branch_selector.h"
#include "driver/console_lines.h"
#include "driver/data_file_reader.h"
#include "driver/entropy_table.h"
#include "driver/run_tables.h"
#include "records/value_reader.h"
#include "runtime/failure.h"
#include "runtime/pause.h"
#include "runtime/units.h"

namespace korvenal {

namespace {

constexpr int ControlUnit = 10;
constexpr int DataUnit = 12;
constexpr char ControlFileName[] = "KORVENAL.inp";
constexpr std::int32_t ControlFileNameLength = sizeof ControlFileName - 1;

// "at most 20 fields are allowed", the number being the table's own limit.
class TooManyFieldsMessage {
 public:
  constexpr TooManyFieldsMessage() {
    static_assert(MaxFields > 0 && MaxFields < 1000);
    add("at most ");
    if (MaxFields >= 100) addDigit(MaxFields / 100);
    if (MaxFields >= 10) addDigit(MaxFields / 10 % 10);
    addDigit(MaxFields % 10);
    add(" fields are allowed");
  }
  constexpr std::string_view text() const { return {bytes_, length_}; }

 private:
  constexpr void add(std::string_view piece) {
    for (const char c : piece) bytes_[length_++] = c;
  }
  constexpr void addDigit(int digit) { bytes_[length_++] = static_cast<char>('0' + digit); }

  char bytes_[40] = {};
  std::size_t length_ = 0;
};
constexpr TooManyFieldsMessage TooManyFields;

// Ends the run when the control file asks for more fields than the table holds.
void refuseTooManyFields(const Unit& control) {
  RunFailure failure;
  failure.number = failure::IntegerOverflow;
  failure.statement = Statement::Read;
  failure.unitName = control.name();
  failure.message = TooManyFields.text();
  failReport(failure);
}

}  // namespace

RunTables& runTables() {
  static RunTables tables;
  return tables;
}

// The control file's header: mass; field count and sweep sign; the fields.
// Every failure here ends the run.
RunSettings readRunSettings() {
  Unit& control = connectedUnit(ControlUnit);
  const auto required = [&](const ReadOutcome& outcome) {
    applyReadHandling(outcome, ReadHandling::NoHandling, control.name());
  };
  RunSettings settings;
  ValueRead read;

  beginRead(read, *control.input);
  required(readReal(read, settings.mass));
  required(endRead(read));

  beginRead(read, *control.input);
  required(readInteger(read, settings.fieldCount));
  required(readInteger(read, settings.sweepSign));
  required(endRead(read));
  if (settings.fieldCount > MaxFields) refuseTooManyFields(control);

  // With no fields the read still passes over one line.
  beginRead(read, *control.input);
  for (int f = 0; f < settings.fieldCount; ++f) required(readReal(read, settings.fields[f]));
  required(endRead(read));
  return settings;
}

// Entry i's temperature and data file name, or nothing at the end of the list.
// The temperature goes straight into its place in the run table.
std::optional<IsothermEntry> readIsothermEntry(int i) {
  Unit& control = connectedUnit(ControlUnit);
  float& temperature = runTables().temperatures[i - 1];
  const auto endTaken = [&](const ReadOutcome& outcome) {
    return applyReadHandling(outcome, ReadHandling::EndHandled, control.name()).isOk();
  };
  ValueRead read;
  beginRead(read, *control.input);
  if (!endTaken(readReal(read, temperature))) return std::nullopt;
  if (!endTaken(endRead(read))) return std::nullopt;

  IsothermEntry entry;
  entry.nominalTemperature = temperature;
  applyReadHandling(readTextLine(*control.input, entry.dataFileName, FileNameWidth, FileNameWidth),
                    ReadHandling::NoHandling, control.name());
  return entry;
}

// Shows the entry, connects its data file and waits for the user.
void openEntry(const IsothermEntry& entry) {
  const std::string_view name(entry.dataFileName, FileNameWidth);
  showTexts("Leyendo fichero: ", name);
  showTextReal("Temperatura: ", entry.nominalTemperature);
  connectUnit(DataUnit, entry.dataFileName, FileNameWidth);
  showEmptyLine();
  showText(name);
  showText("=============");
  pausePrompt();
}

int run() {
  RunTables& tables = runTables();

  // The control file; created empty when missing.
  connectUnit(ControlUnit, ControlFileName, ControlFileNameLength);
  tables.settings = readRunSettings();

  // Each entry: heading, pause, data file, branch.
  int i = 1;
  for (; i <= MaxIsotherms; ++i) {
    const std::optional<IsothermEntry> entry = readIsothermEntry(i);
    if (!entry) break;
    openEntry(*entry);
    readDataFile(i);
    selectBranch(i);
    orderByField(i);
  }
  releaseUnit(ControlUnit);
  tables.temperatureCount = i - 1;

  // The count, the last pause, the table.
  showTextInteger(" No temperaturas ", tables.temperatureCount);
  pausePrompt();
  writeEntropyTable();
  return 0;
}

}  // namespace korvenal

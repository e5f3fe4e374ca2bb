// The run from the control file to the table: its steps, and the control
// file's reads.
#include "driver/run_driver.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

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

// A read of the control file that must succeed: any failure ends the run.
void require(const ReadOutcome& outcome, const Unit& control) {
  applyReadHandling(outcome, ReadHandling::NoHandling, control.name());
}

// A read of the control file where the end of the file ends the list: true
// when it succeeded; any other failure ends the run.
bool readUnlessEnded(const ReadOutcome& outcome, const Unit& control) {
  return applyReadHandling(outcome, ReadHandling::EndHandled, control.name()).isOk();
}

// The control file's header: mass; field count and sweep sign; the fields.
RunSettings readRunSettings(Unit& control) {
  RunSettings settings;
  ValueRead read;

  beginRead(read, *control.input);
  require(readReal(read, settings.mass), control);
  require(endRead(read), control);

  beginRead(read, *control.input);
  require(readInteger(read, settings.fieldCount), control);
  require(readInteger(read, settings.sweepSign), control);
  require(endRead(read), control);
  if (settings.fieldCount > MaxFields) refuseTooManyFields(control);

  // With no fields the read still passes over one line.
  beginRead(read, *control.input);
  for (std::int32_t f = 0; f < settings.fieldCount; ++f) require(readReal(read, settings.fields[f]), control);
  require(endRead(read), control);
  return settings;
}

// The next entry's temperature and data file name, or nothing at the end of
// the list.
std::optional<IsothermEntry> readIsothermEntry(Unit& control) {
  IsothermEntry entry;
  ValueRead read;
  beginRead(read, *control.input);
  if (!readUnlessEnded(readReal(read, entry.nominalTemperature), control)) return std::nullopt;
  if (!readUnlessEnded(endRead(read), control)) return std::nullopt;
  require(readTextLine(*control.input, entry.dataFileName, FileNameWidth, FileNameWidth), control);
  return entry;
}

// The branch's points with the entry's temperature, then how many there are.
void showBranch(float temperature, const Isotherm& branch) {
  for (std::int32_t k = 0; k < branch.count; ++k) {
    showReals(temperature, branch.points[k].field, branch.points[k].moment);
  }
  showTextRealInteger("No de puntos para T = ", temperature, branch.count);
}

// The points again when putting them in order reversed them.
void showOrdered(const Isotherm& ordered, bool reversed) {
  showText(" Puntos ordenados por el campo");
  if (!reversed) return;
  for (std::int32_t k = 0; k < ordered.count; ++k) showReals(ordered.points[k].field, ordered.points[k].moment);
}

// One entry: its data file (which may give the mass), its branch in order
// of field magnitude, kept as the next isotherm of the tables.
void addIsotherm(RunTables& tables, const IsothermEntry& entry) {
  const DataFile data = readDataFile(entry, tables.settings.mass);
  tables.settings.mass = data.mass;

  const Isotherm branch = selectBranch(data.rows, tables.settings.sweepSign);
  showBranch(entry.nominalTemperature, branch);
  const bool reversed = fallsInFieldMagnitude(branch);
  const Isotherm ordered = orderByField(branch);
  showOrdered(ordered, reversed);

  const std::int32_t i = tables.temperatureCount++;
  tables.temperatures[i] = entry.nominalTemperature;
  tables.isotherms[i] = ordered;
}

}  // namespace

int run() {
  RunTables tables;

  // The control file, created empty when missing, and its header.
  connectUnit(ControlUnit, ControlFileName, ControlFileNameLength);
  Unit& control = connectedUnit(ControlUnit);
  tables.settings = readRunSettings(control);

  // Each entry until the list ends or the tables are full: heading, pause,
  // data file, branch.
  while (tables.temperatureCount < MaxIsotherms) {
    const std::optional<IsothermEntry> entry = readIsothermEntry(control);
    if (!entry) break;
    addIsotherm(tables, *entry);
  }
  releaseUnit(ControlUnit);

  // The count, the last pause, the table.
  showTextInteger(" No temperaturas ", tables.temperatureCount);
  pausePrompt();
  writeEntropyTable(tables);
  return 0;
}

}  // namespace korvenal

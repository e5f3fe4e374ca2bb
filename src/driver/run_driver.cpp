// The run from the control file to the table: its steps, and the control
// file's reads.
#include "driver/run_driver.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "driver/branch_selector.h"
#include "driver/console_lines.h"
#include "driver/control_file_reader.h"
#include "driver/data_file_reader.h"
#include "driver/entropy_table.h"
#include "driver/run_tables.h"
#include "records/layout_limits.h"
#include "runtime/failure.h"
#include "runtime/pause.h"
#include "runtime/units.h"

namespace korvenal {

namespace {

constexpr int ControlUnit = 10;
constexpr int DataUnit = 12;
constexpr std::int32_t ControlFileNameLength = sizeof ControlFileName - 1;

constexpr MessageText TooManyFields = tooManyFieldsMessage(MaxFields);

// Ends the run when the control file asks for more fields than the table holds.
[[noreturn]] void refuseTooManyFields(const Unit& control) {
  failReport({'F', failure::IntegerOverflow, Statement::Read, control.name(), TooManyFields.view()});
}

// A read that must succeed: any failure ends the run with its report, which
// names the faulty value the read kept, if any.
void require(const ReadOutcome& outcome, const Unit& unit, const FaultyText& text = {}) {
  applyReadHandling(outcome, ReadHandling::NoHandling, unit.name(), text);
}

// The control file's header; a failure, or more fields than the table
// holds, ends the run.
RunSettings readSettings(Unit& control) {
  const SettingsRead read = readRunSettings(*control.input);
  require(read.outcome, control, read.text);
  if (read.tooManyFields) refuseTooManyFields(control);
  return read.settings;
}

// The next entry, or nothing at the end of the list; a fault ends the run.
std::optional<IsothermEntry> readEntry(Unit& control) {
  const EntryRead read = readIsothermEntry(*control.input);
  if (read.listEnded) return std::nullopt;
  require(read.outcome, control, read.text);
  return read.entry;
}

// What an entry's data file gave: the mass in grams (the one given, or the
// one the file held when none was known yet) and the rows kept as points.
struct DataFile {
  float mass = 0.0f;
  RawPoints rows;
};

// The data file of `entry` on its unit, from its connection to its release:
// the heading and the pause, the mass when `mass` is below 0.0001 in
// magnitude, the rows at the entry's temperature. A failure ends the run.
DataFile readDataFile(const IsothermEntry& entry, float mass) {
  const std::string_view name(entry.dataFileName, FileNameWidth);
  showMessage("Leyendo fichero: ", name);
  showMessage("Temperatura: ", entry.nominalTemperature);
  connectUnit(DataUnit, entry.dataFileName, FileNameWidth);
  Unit& data = connectedUnit(DataUnit);
  showMessage();
  showMessage(name);
  showMessage("=============");
  pausePrompt();
  // The header too, so a campaign's data file takes a single read; not when
  // the file is also standard output, which grows as the run shows messages.
  if (!data.sharesConsole) readInLargeBlocks(*data.input);

  DataFile file;
  DataHeader header;
  file.mass = mass;
  if (massIsLookedUp(mass)) {
    const MassRead found = readMass(*data.input, header);
    require(found.outcome, data, found.text);
    file.mass = found.grams;
  }
  showMessage(" masa(g): ", file.mass);

  require(skipToRows(*data.input, header), data);
  const RowsRead rows = readRows(*data.input, entry.nominalTemperature);
  require(rows.outcome, data);
  file.rows = rows.kept;
  releaseUnit(DataUnit);
  showMessage("No puntos totales: ", file.rows.count);
  return file;
}

// The branch's points with the entry's temperature, then how many there are.
void showBranch(float temperature, const Isotherm& branch) {
  for (std::int32_t k = 0; k < branch.count; ++k) {
    showMessage(temperature, branch.points[k].field, branch.points[k].moment);
  }
  showMessage("No de puntos para T = ", temperature, branch.count);
}

// The points again when putting them in order reversed them.
void showOrdered(const Isotherm& ordered, bool reversed) {
  showMessage(" Puntos ordenados por el campo");
  if (!reversed) return;
  for (std::int32_t k = 0; k < ordered.count; ++k)
    showMessage(ordered.points[k].field, ordered.points[k].moment);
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
  tables.settings = readSettings(control);

  // Each entry until the list ends or the tables are full: heading, pause,
  // data file, branch.
  while (tables.temperatureCount < MaxIsotherms) {
    const std::optional<IsothermEntry> entry = readEntry(control);
    if (!entry) break;
    addIsotherm(tables, *entry);
  }
  releaseUnit(ControlUnit);

  // The count, the last pause, the table.
  showMessage(" No temperaturas ", tables.temperatureCount);
  pausePrompt();
  writeEntropyTable(tables);
  return 0;
}

}  // namespace korvenal

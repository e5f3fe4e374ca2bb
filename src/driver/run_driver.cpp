// The run from the control file to the table: its steps, and the control
// file's reads.
#include "driver/run_driver.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "driver/console_lines.h"
#include "driver/control_file_reader.h"
#include "driver/data_file_reader.h"
#include "driver/entropy_table.h"
#include "driver/isotherm_file.h"
#include "driver/run_tables.h"
#include "records/layout_limits.h"
#include "runtime/failure.h"
#include "runtime/pause.h"
#include "runtime/units.h"

namespace korvenal {

namespace {

constexpr int ControlUnit = 10;
constexpr int DataUnit = 12;
constexpr int TableUnit = 11;
constexpr std::int32_t ControlFileNameLength = sizeof ControlFileName - 1;
constexpr std::int32_t TableFileNameLength = sizeof TableFileName - 1;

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

// Ends the run with the failure that stopped the reading of `file` on
// `data`'s unit, if one did: the arithmetic fault's report, or the read's.
void endOnFailure(const IsothermFile& file, const Unit& data) {
  if (file.fault) failArithmetic(*file.fault);
  require(file.outcome, data, file.text);
}

// The data file of `entry` on its unit, from its connection to its release,
// read with the known `settings` in the run's `blocks`: the heading and the
// pause, the mass, the rows at the entry's temperature, the branch. A
// failure ends the run.
IsothermFile readDataFile(const IsothermEntry& entry, const RunSettings& settings, RowBlocks& blocks) {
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
  if (!data.sharesConsole) readInLargeBlocks(*data.input, blocks);

  // The mass is shown before the rows are read: a console's are typed then.
  const IsothermFile massPart = readIsothermMass(*data.input, settings.mass);
  endOnFailure(massPart, data);
  showMessage(" masa(g): ", massPart.mass);
  const IsothermFile file =
      readIsothermRows(*data.input, massPart, entry.nominalTemperature, settings.sweepSign, nullptr, &blocks);
  if (file.failedStep != IsothermStep::Branch) endOnFailure(file, data);
  releaseUnit(DataUnit);
  showMessage("No puntos totales: ", file.rows.kept.count);
  if (file.fault) failArithmetic(*file.fault);  // the branch's
  return file;
}

// The branch's points, in file order, with the entry's temperature, then how
// many there are.
void showBranch(float temperature, const IsothermFile& file) {
  const BranchRows& branch = file.branchRows;
  for (std::int32_t k = 0; k < branch.count; ++k) {
    const RawPoint& point = file.rows.kept.points[branch.rows[k]];
    showMessage(temperature, point.field, point.moment);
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
void addIsotherm(RunTables& tables, const IsothermEntry& entry, RowBlocks& blocks) {
  const IsothermFile file = readDataFile(entry, tables.settings, blocks);
  tables.settings.mass = file.mass;
  showBranch(entry.nominalTemperature, file);
  showOrdered(file.branch, file.reversed);

  const std::int32_t i = tables.temperatureCount++;
  tables.temperatures[i] = entry.nominalTemperature;
  tables.isotherms[i] = file.branch;
}

}  // namespace

int run() {
  RunTables tables;
  // One data file is read at a time and its unit released after its rows,
  // so one room for large blocks serves every file.
  RowBlocks rowBlocks;

  // The control file, created empty when missing, and its header.
  connectUnit(ControlUnit, ControlFileName, ControlFileNameLength);
  Unit& control = connectedUnit(ControlUnit);
  tables.settings = readSettings(control);

  // Each entry until the list ends or the tables are full: heading, pause,
  // data file, branch.
  while (tables.temperatureCount < MaxIsotherms) {
    const std::optional<IsothermEntry> entry = readEntry(control);
    if (!entry) break;
    addIsotherm(tables, *entry, rowBlocks);
  }
  releaseUnit(ControlUnit);

  // The count, the last pause, the table; an arithmetic fault in the table
  // ends the run with the rows up to it written.
  showMessage(" No temperaturas ", tables.temperatureCount);
  pausePrompt();
  connectUnit(TableUnit, TableFileName, TableFileNameLength);
  if (const std::optional<ArithmeticFault> fault = writeEntropyTable(connectedUnit(TableUnit).output, tables))
    failArithmetic(*fault);
  releaseUnit(TableUnit);
  return 0;
}

}  // namespace korvenal

// The run from the control file to the table: its steps, and the control
// file's reads.
#include "driver/run_driver.h"

#include <cstdint>
#include <memory>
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
#include "runtime/run_end.h"
#include "runtime/run_state.h"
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
void refuseTooManyFields(RunState& run, const Unit& control) {
  failReport(run, {'F', failure::IntegerOverflow, Statement::Read, control.name(), TooManyFields.view()});
}

// A read that must succeed: any failure ends the run with its report, which
// names the faulty value the read kept, if any. True when it succeeded.
bool require(RunState& run, const ReadOutcome& outcome, const Unit& unit, const FaultyText& text = {}) {
  applyReadHandling(run, outcome, ReadHandling::NoHandling, unit.name(), text);
  return !isOver(run);
}

// The control file's header; a failure, or more fields than the table
// holds, ends the run.
RunSettings readSettings(RunState& run, Unit& control) {
  const SettingsRead read = readRunSettings(*control.input);
  require(run, read.outcome, control, read.text);
  if (read.tooManyFields) refuseTooManyFields(run, control);
  return read.settings;
}

// The next entry, or nothing at the end of the list; a fault ends the run.
std::optional<IsothermEntry> readEntry(RunState& run, Unit& control) {
  const EntryRead read = readIsothermEntry(*control.input);
  if (read.listEnded) return std::nullopt;
  if (!require(run, read.outcome, control, read.text)) return std::nullopt;
  return read.entry;
}

// Ends the run with the failure that stopped the reading of `file` on
// `data`'s unit, if one did: the arithmetic fault's report, or the read's.
// True when none did.
bool endOnFailure(RunState& run, const IsothermFile& file, const Unit& data) {
  if (file.fault) failArithmetic(run, *file.fault);
  return !isOver(run) && require(run, file.outcome, data, file.text);
}

// The data file of `entry` on its unit, from its connection to its release,
// read with the known `settings` in the run's `blocks`: the heading and the
// pause, the mass, the rows at the entry's temperature, the branch. A
// failure ends the run (the file read so far is returned when the run is
// over).
IsothermFile readDataFile(RunState& run, const IsothermEntry& entry, const RunSettings& settings,
                          RowBlocks& blocks) {
  const std::string_view name(entry.dataFileName, FileNameWidth);
  showMessage(run, "Leyendo fichero: ", name);
  showMessage(run, "Temperatura: ", entry.nominalTemperature);
  connectUnit(run, DataUnit, entry.dataFileName, FileNameWidth);
  if (isOver(run)) return {};
  Unit& data = connectedUnit(run, DataUnit);
  showMessage(run);
  showMessage(run, name);
  showMessage(run, "=============");
  pausePrompt(run);
  if (isOver(run)) return {};
  // The header too, so a campaign's data file takes a single read; not when
  // the file is also standard output, which grows as the run shows messages.
  if (!data.sharesConsole) readInLargeBlocks(*data.input, blocks);

  // The mass is shown before the rows are read: a console's are typed then.
  const IsothermFile massPart = readIsothermMass(*data.input, settings.mass);
  if (!endOnFailure(run, massPart, data)) return massPart;
  showMessage(run, " masa(g): ", massPart.mass);
  const IsothermFile file =
      readIsothermRows(*data.input, massPart, entry.nominalTemperature, settings.sweepSign, nullptr, &blocks);
  if (file.failedStep != IsothermStep::Branch && !endOnFailure(run, file, data)) return file;
  releaseUnit(run, DataUnit);
  showMessage(run, "No puntos totales: ", file.rows.kept.count);
  if (file.fault) failArithmetic(run, *file.fault);  // the branch's
  return file;
}

// The branch's points, in file order, with the entry's temperature, then how
// many there are.
void showBranch(RunState& run, float temperature, const IsothermFile& file) {
  const BranchRows& branch = file.branchRows;
  for (std::int32_t k = 0; k < branch.count; ++k) {
    const RawPoint& point = file.rows.kept.points[branch.rows[k]];
    showMessage(run, temperature, point.field, point.moment);
  }
  showMessage(run, "No de puntos para T = ", temperature, branch.count);
}

// The points again when putting them in order reversed them.
void showOrdered(RunState& run, const Isotherm& ordered, bool reversed) {
  showMessage(run, " Puntos ordenados por el campo");
  if (!reversed) return;
  for (std::int32_t k = 0; k < ordered.count; ++k)
    showMessage(run, ordered.points[k].field, ordered.points[k].moment);
}

// One entry: its data file (which may give the mass), its branch in order
// of field magnitude, kept as the next isotherm of the tables.
void addIsotherm(RunState& run, RunTables& tables, const IsothermEntry& entry, RowBlocks& blocks) {
  const IsothermFile file = readDataFile(run, entry, tables.settings, blocks);
  if (isOver(run)) return;
  tables.settings.mass = file.mass;
  showBranch(run, entry.nominalTemperature, file);
  showOrdered(run, file.branch, file.reversed);

  const std::int32_t i = tables.temperatureCount++;
  tables.temperatures[i] = entry.nominalTemperature;
  tables.isotherms[i] = file.branch;
}

// The run's steps on `run`, from the control file to the table; returns
// the exit status (0). A failure ends the run instead; when the run is over
// (a test's seam came back from the exit), the steps stop where it ended.
int performSteps(RunState& run) {
  RunTables tables;
  // One data file is read at a time and its unit released after its rows,
  // so one room for large blocks serves every file.
  RowBlocks rowBlocks;

  // The control file, created empty when missing, and its header.
  connectUnit(run, ControlUnit, ControlFileName, ControlFileNameLength);
  if (isOver(run)) return 0;
  Unit& control = connectedUnit(run, ControlUnit);
  tables.settings = readSettings(run, control);

  // Each entry until the list ends or the tables are full: heading, pause,
  // data file, branch.
  while (!isOver(run) && tables.temperatureCount < MaxIsotherms) {
    const std::optional<IsothermEntry> entry = readEntry(run, control);
    if (!entry) break;
    addIsotherm(run, tables, *entry, rowBlocks);
  }
  if (isOver(run)) return 0;
  releaseUnit(run, ControlUnit);

  // The count, the last pause, the table; an arithmetic fault in the table
  // ends the run with the rows up to it written.
  showMessage(run, " No temperaturas ", tables.temperatureCount);
  pausePrompt(run);
  connectUnit(run, TableUnit, TableFileName, TableFileNameLength);
  if (isOver(run)) return 0;
  if (const std::optional<ArithmeticFault> fault =
          writeEntropyTable(connectedUnit(run, TableUnit).output, tables))
    failArithmetic(run, *fault);
  releaseUnit(run, TableUnit);
  return 0;
}

}  // namespace

int run() {
  // The run's state: its units, its console and how it ends, made for this
  // run alone.
  const auto state = std::make_unique<RunState>();
  connectConsole(*state);
  exitRun(*state, performSteps(*state));
  return state->end.status;
}

}  // namespace korvenal

// korvenal's procedure for one isotherm's data file, as one stage that
// writes nothing and never ends the process: the mass when none is known
// yet, the header up to the column header, the rows at the entry's
// temperature, the branch of the sweep direction in order of field
// magnitude. korvenal's run shows messages and pauses around it; the
// companions call it to read a data file exactly as korvenal does.
#pragma once

#include <cstdint>
#include <optional>

#include "driver/branch_selector.h"
#include "driver/data_file_reader.h"
#include "driver/run_tables.h"
#include "records/line_source.h"
#include "records/read_outcome.h"
#include "runtime/arithmetic.h"

namespace korvenal {

// Where the mass an isotherm file ends with came from.
enum class MassOrigin {
  Given,     // the known mass, at least the threshold in magnitude: the file's mass line is not read
  DataFile,  // the known mass was below the threshold: read from this file's mass line
};

// The steps of the procedure, in order; a failure names the one it came from.
enum class IsothermStep {
  Done,    // no step failed
  Mass,    // the mass look-up: a read's failure, or the grams overflowed
  Header,  // the header lines up to the column header: a read's failure
  Rows,    // the rows: a failed system read
  Branch,  // the branch's selection: a field step overflowed
};

// What one data file gave, step by step, up to the step that failed.
struct IsothermFile {
  float mass = 0.0f;  // grams: the known mass, or the one the file held
  MassOrigin massOrigin = MassOrigin::Given;
  MassRead massRead;            // the mass look-up, when the mass came from the file
  std::int64_t massLine = 0;    // the mass line, when the mass came from the file
  std::int64_t headerLine = 0;  // the column header line ("Comment,Time S"), 0 when not reached

  // The rows read, kept (as scaled points, in file order) and dropped, and
  // why (see RowsRead).
  RowsRead rows;
  BranchRows branchRows;  // which kept rows make the branch, in file order
  // The branch as korvenal integrates it: in rising order of field
  // magnitude (tesla; moments in emu; zeroed rows at 0).
  Isotherm branch;
  bool reversed = false;  // ordering reversed the branch's file order
  DataHeader header;      // where the header reading stands, between the two parts

  // How it ended: at `failedStep` (Done when no step failed), with a read's
  // failure in `outcome` (and the faulty value in `text`, for the mass
  // line) or an arithmetic fault in `fault`.
  IsothermStep failedStep = IsothermStep::Done;
  ReadOutcome outcome;
  FaultyText text;
  std::optional<ArithmeticFault> fault;

  bool ok() const { return failedStep == IsothermStep::Done; }
};

// Reads one data file from `data` (opened, at its start) as korvenal does:
// the mass from the file when `knownMass` is below the threshold in
// magnitude, else `knownMass`; the rows within the window of `nominal`; the
// branch that `sweepSign` chooses, ordered by field magnitude. A watcher,
// when given, sees every row as it is read. `blocks`, when given, are lent
// to `data` for the rows, which are then read in large blocks (korvenal
// does so; a large file is read much faster). Stops at the first failure.
// After a full MaxPoints of rows, `data` stands where the rows stopped.
IsothermFile readIsothermFile(LineSource& data, float knownMass, float nominal, std::int32_t sweepSign,
                              RowWatcher* watcher = nullptr, RowBlocks* blocks = nullptr);

// The same in two parts, for a caller that shows the mass before the rows
// are read (korvenal, whose data file may be the console, where the rows
// are typed after the mass is shown): readIsothermFile is
//   readIsothermRows(data, readIsothermMass(data, knownMass), nominal, sweepSign, watcher, blocks)
// The first part: the mass, looked up when `knownMass` is below the threshold.
IsothermFile readIsothermMass(LineSource& data, float knownMass);
// The rest, after `file`'s mass part: the header, the rows, the branch.
// A `file` that failed comes back as it is.
IsothermFile readIsothermRows(LineSource& data, IsothermFile file, float nominal, std::int32_t sweepSign,
                              RowWatcher* watcher = nullptr, RowBlocks* blocks = nullptr);

}  // namespace korvenal

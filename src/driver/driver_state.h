// Everything the driver keeps from one call to the next, in one object: the
// storage that data files are read through in large blocks. The run's own
// data travel as values from stage to stage (run_tables.h) and are not kept
// here. `resetDriverState` puts it back as a fresh process has it, for a run
// made again in the same process (the whole-run fuzz target, tests).
#pragma once

#include "records/line_source.h"

namespace korvenal {

struct DriverState {
  // One data file is read at a time and its unit is released after its rows,
  // so a single buffer serves every file.
  unsigned char rowBlocks[LargeBlockSize] = {};
};

// The driver's state of this process.
DriverState& driverState();

// Puts the driver's state back as a fresh process has it.
void resetDriverState();

}  // namespace korvenal

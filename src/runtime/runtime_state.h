// Everything the runtime keeps from one call to the next, in one object: the
// unit table, the console connection, how the run is ending, and the system
// seam's own state. Nothing else in the runtime outlives a call. A fresh
// process starts with it as `RuntimeState{}` makes it; `resetRuntimeState`
// puts it back so, for a run made again in the same process (the whole-run
// fuzz target, tests).
#pragma once

#include "runtime/console.h"
#include "runtime/failure.h"
#include "runtime/os.h"
#include "runtime/units.h"

namespace korvenal {

struct RuntimeState {
  UnitTable units;
  ConsoleState console;
  RunEnd end;
  os::SystemState system;
};

// The runtime's state of this process.
RuntimeState& runtimeState();

// Puts the runtime's state back as a fresh process has it: no unit
// connected, the console not connected, the run not ending, the platform's
// own system in use and no command line recorded. Files the units held stay
// open; the caller closes them if it must.
void resetRuntimeState();

}  // namespace korvenal

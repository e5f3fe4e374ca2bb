// Everything one run of korvenal keeps from one call to the next, in one
// object: the unit table, the console connection and how the run is ending.
// run() makes it and hands it to every stage that connects a unit, shows a
// message, pauses or ends the run; nothing of it outlives the run, so a run
// made again in the same process (the whole-run fuzz target, tests) starts
// from a fresh one.
#pragma once

#include "runtime/console.h"
#include "runtime/run_end.h"
#include "runtime/units.h"

namespace korvenal {

struct RunState {
  UnitTable units;
  ConsoleState console;
  RunEnd end;
};

// Whether `run` is over: the system's exit came back (a test's seam), and
// the run's stages return without another step.
inline bool isOver(const RunState& run) { return run.end.over; }

}  // namespace korvenal

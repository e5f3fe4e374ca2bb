// How korvenal's run ends: the failure report on standard error and the exit.
// One function writes the report; one path releases the units and ends the
// process. Nothing else in a run ends the process, and only a unit connected
// to ERR writes to standard error besides the report.
#pragma once

#include <string_view>

#include "records/read_outcome.h"
#include "runtime/arithmetic.h"
#include "runtime/failure.h"

namespace korvenal {

struct RunState;

// Which failures of a read the caller takes back instead of having the run end.
enum class ReadHandling { NoHandling, EndHandled, AllHandled };

// How the run is ending, kept in the run's state: once exitRun has begun,
// the status it ends with. The process ends there; only a test's system seam
// comes back from the exit, and then the run is `over`: every later step of
// it does nothing (no byte is read or written, no file opened), and its
// stages return up to run(), which hands the status back.
struct RunEnd {
  bool begun = false;
  bool over = false;
  int status = 0;
};

// Writes the report to standard error, piece by piece, unbuffered, after
// what `run`'s console gathered.
void writeReport(RunState& run, const RunFailure& failure);

// A read's outcome on the unit `unitName` under `handling`: Ok, or a failure
// the handling takes back, is returned as it is. Any other failure writes the
// READ report and ends the run with status 1 (its message names the line and
// the faulty value: `invalid integer value "4x" (line 2)`, `end of file
// (after line 7)`; no line for a device). `text` is the faulty value the read
// kept, when the failure is about one.
ReadOutcome applyReadHandling(RunState& run, const ReadOutcome& outcome, ReadHandling handling,
                              std::string_view unitName, const FaultyText& text = {});

// A failed statement nothing takes back: writes its report with the
// catalogue's message and ends the run with status 1.
void failUnhandled(RunState& run, int number, Statement statement, std::string_view unitName);

// Writes `failure` as a report and ends the run with status 1. A report made
// while the run is already ending (a unit's release failed) ends the process
// at once, with the status the run was ending with: the release goes no
// further.
void failReport(RunState& run, const RunFailure& failure);

// An arithmetic fault handed back to korvenal's run: reports it and ends
// the run.
void failArithmetic(RunState& run, ArithmeticFault fault);

// Ends the process: releases every unit of `run` once, then exits with
// `status`. Returns only when the run is over (a test's seam).
// Called again while the release runs (from a report made during it), it
// ends the process with the status the run was already ending with.
void exitRun(RunState& run, int status);

}  // namespace korvenal

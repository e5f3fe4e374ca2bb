// How the run ends: the failure report on standard error and the exit.
// One function writes the report; one path releases the units and ends the
// process. Nothing else writes to standard error or ends the process.
#pragma once

#include <string_view>

#include "records/failure_catalogue.h"
#include "records/read_outcome.h"

namespace korvenal {

enum class Statement { Open, Close, Read, Write, Math };

// Which failures of a read the caller takes back instead of having the run end.
enum class ReadHandling { NoHandling, EndHandled, AllHandled };

enum class ArithmeticFault {
  Invalid = fault::Invalid,
  DivideByZero = fault::DivideByZero,
  Overflow = fault::Overflow
};

struct RunFailure {
  char letter = 'F';
  int number = 0;
  Statement statement = Statement::Read;
  std::string_view unitName;
  std::string_view message;
};

// Writes the report to standard error, piece by piece, unbuffered.
void writeReport(const RunFailure& failure);

// Room for a value's text as a message shows it: each byte may take 4
// characters, then "..." when it was cut.
inline constexpr std::int32_t ShownTextCapacity = 4 * FaultyText::Capacity + 3;

// Writes `text` as a message shows it into `into` (ShownTextCapacity bytes)
// and returns the length: at most 40 bytes of it, each byte outside
// printable ASCII as \xHH, then "..." when the text is longer or `longer`
// says it was cut already. "4x" -> 4x; a TAB -> \x09.
std::int32_t showValueText(std::string_view text, bool longer, char* into);

// A read's outcome on the unit `unitName` under `handling`: Ok, or a failure
// the handling takes back, is returned as it is. Any other failure writes the
// READ report and ends the run with status 1 (its message names the line and
// the faulty value: `invalid integer value "4x" (line 2)`, `end of file
// (after line 7)`; no line for a device); it returns (as an Error) only
// while the end-of-run release is already running, and the caller then stops.
// `text` is the faulty value the read kept, when the failure is about one.
ReadOutcome applyReadHandling(const ReadOutcome& outcome, ReadHandling handling, std::string_view unitName,
                              const FaultyText& text = {});

// A failed statement nothing takes back: writes its report with the
// catalogue's message and ends the run with status 1 (returns only while the
// end-of-run release is already running).
void failUnhandled(int number, Statement statement, std::string_view unitName);

// Writes `failure` as a report and ends the run with status 1 (returns only
// while the end-of-run release is already running).
void failReport(const RunFailure& failure);

// A trapped arithmetic fault: reports it and ends the run.
[[noreturn]] void failArithmetic(ArithmeticFault fault);

// Ends the process: releases every unit once, then exits with `status`.
// Called again while the release runs (a report made during it), it returns.
void exitRun(int status);

// True once exitRun has started.
bool runIsEnding();

}  // namespace korvenal

// The console connection: progress messages and prompts on standard output,
// replies from standard input.
#pragma once

#include <cstdint>
#include <string_view>

#include "records/console_writer.h"
#include "records/line_source.h"
#include "runtime/failure.h"
#include "runtime/os.h"

namespace korvenal {

struct RunState;

// Console records go to standard output (see console.cpp for how a failed
// write is judged). On a terminal every write goes out at once; to a file, a
// pipe or the null device the writes are gathered in a fixed block and
// written together when the block is full or the order of the bytes could be
// seen (flushConsole).
class ConsoleOutput final : public ByteSink {
 public:
  RunState* run = nullptr;  // the run a failed write ends
  bool gathering = false;

  bool beginStatement() override { return true; }
  bool writeBytes(const unsigned char* bytes, std::int32_t count) override;
  void writeIgnoringFailure(const unsigned char* bytes, std::int32_t count) override;

  // Writes out the gathered block.
  void flush();
  // Drops what is gathered.
  void clear();

 private:
  // The largest block written at once, and how many writes it remembers.
  static constexpr std::int32_t GatherCapacity = 16 * 1024;
  static constexpr std::int32_t MaxPieces = GatherCapacity / 8;

  struct Piece {
    std::int32_t end = 0;  // offset in `gathered` just after the write
    bool counts = false;   // its failure is reported
  };

  void put(const unsigned char* bytes, std::int32_t count, bool counts);

  std::int32_t used = 0;
  std::int32_t pieceCount = 0;
  unsigned char gathered[GatherCapacity] = {};
  Piece pieces[MaxPieces] = {};
};

// Standard input as the console's block source.
class ConsoleInputSource final : public BlockSource {
 public:
  RunState* run = nullptr;  // the run whose console output goes out first
  BlockRead readBlock(unsigned char* into, std::int32_t capacity) override;
};

// The console connection, kept in the run's state.
struct ConsoleState {
  ConsoleOutput output;
  ConsoleInputSource inputSource;
  ConsoleWriter writer;
  LineSource input;
  bool connected = false;
  bool outputIdentified = false;
  os::FileIdentity outputIdentity;  // the file standard output writes to
  bool inputInteractive = false;
  bool outputInteractive = false;
};

// The console connection of `run`; each function below makes it first when
// it is not made yet. connectConsole makes it from the standard handles,
// once, at the start of the run.
void connectConsole(RunState& run);
// The writer of progress messages on standard output.
ConsoleWriter& console(RunState& run);
// The console's input line source (reads through standard input).
LineSource& consoleInput(RunState& run);
// Whether standard input / standard output are interactive character devices.
bool inputIsInteractive(RunState& run);
bool outputIsInteractive(RunState& run);
// Writes out the console output gathered so far (output that does not go to
// a terminal is written in large blocks). Called wherever the order of the
// bytes could be seen: before standard input is read, before a command runs,
// before a failure report, at the end of the run. A full device or a refused
// write ends the run with the report for the console, as a single write
// would.
void flushConsole(RunState& run);
// Whether `identity` is the file that standard output writes to.
bool isConsoleOutput(RunState& run, const os::FileIdentity& identity);
// Writes a prompt to standard output, not as a message record.
void writePrompt(RunState& run, std::string_view text);
// Writes all of `text` to a standard stream at once, past the console's
// gathering (for a program's help, version, usage and reports); true when
// every byte went out.
bool writeStandard(os::StandardStream stream, std::string_view text);
// Reads one reply line from standard input into `buffer` (at most `capacity`
// characters, line end excluded) and returns how many were stored. The end of
// a redirected input ends the run with the end-of-file report labelled
// `statement` with the name `unitName`.
std::int32_t readConsoleLine(RunState& run, char* buffer, std::int32_t capacity, Statement statement,
                             std::string_view unitName);
// The same read; with `interactiveEndEndsRun` a read of 0 bytes from an
// interactive standard input ends the run with the end-of-file report as
// well (the file-name prompt), instead of giving an empty line (the pause).
std::int32_t readConsoleReply(RunState& run, char* buffer, std::int32_t capacity, Statement statement,
                              std::string_view unitName, bool interactiveEndEndsRun);

}  // namespace korvenal

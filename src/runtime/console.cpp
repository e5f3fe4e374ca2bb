// The console connection on the standard handles, and the reply reader.
#include "runtime/console.h"

#include <algorithm>
#include <cstring>

#include "runtime/os.h"
#include "runtime/run_end.h"
#include "runtime/run_state.h"

namespace korvenal {
namespace {

os::Handle standard(os::StandardStream stream) { return os::system().standardHandle(stream); }

os::Transfer writeOut(const unsigned char* bytes, std::int64_t count) {
  return os::system().write(standard(os::StandardStream::Output), bytes, count);
}

// A full device or a refused write ends the run; any other short write of the
// console goes unreported, and so does any failure of a write made without
// looking at the result (a line end).
bool reportable(os::Status status) {
  return status == os::Status::NoSpace || status == os::Status::AccessDenied;
}

void reportWrite(RunState& run, os::Status status) {
  failUnhandled(run, status == os::Status::NoSpace ? failure::DiskFull : failure::WriteRefused,
                Statement::Write, "CON");
}

// One write straight to standard output, judged as above.
void writeNow(RunState& run, const unsigned char* bytes, std::int32_t count, bool counts) {
  const os::Transfer put = writeOut(bytes, count);
  if (counts && !(put.status == os::Status::Ok && put.count == count) && reportable(put.status))
    reportWrite(run, put.status);
}

// The console of `run`, connected first when it is not yet.
ConsoleState& connected(RunState& run) {
  if (!run.console.connected) connectConsole(run);
  return run.console;
}

// One read of a typed line. "abc\n" or "abc\r\n" -> "abc"; a read that fills
// the whole buffer without a line end loses its last two bytes, and the rest
// of the typed line waits for the next read; 0 bytes -> the end of input.
std::int32_t readTypedLine(char* buffer, std::int32_t capacity, bool& ended) {
  const os::Transfer got = os::system().read(standard(os::StandardStream::Input),
                                             reinterpret_cast<unsigned char*>(buffer), capacity);
  auto count = static_cast<std::int32_t>(got.status == os::Status::Ok ? got.count : 0);
  ended = count == 0;
  if (count > 0 && buffer[count - 1] == '\n') {
    --count;
    if (count > 0 && buffer[count - 1] == '\r') --count;
  } else if (count == capacity) {
    count = count >= 2 ? count - 2 : 0;
  }
  return count;
}

// Characters up to a CR or LF through the console's line source; at most
// `capacity` of them stored, the rest of a longer line dropped. A CR takes
// the byte after it along (the LF of CR LF). `problem` receives the failure
// number when no line was left (end of file) or the read failed.
std::int32_t readRedirectedLine(LineSource& input, char* buffer, std::int32_t capacity, int& problem) {
  std::int32_t stored = 0;
  bool any = false;
  for (;;) {
    const int byte = nextByte(input);
    if (byte < 0) {
      problem = byte == ReadFailed ? failure::SystemReadFailed : failure::EndOfFile;
      // A line cut short by the end of the input is still a line.
      if (any && byte != ReadFailed) problem = 0;
      return stored;
    }
    any = true;
    if (byte == '\n') return stored;
    if (byte == '\r') {
      nextByte(input);
      return stored;
    }
    if (stored < capacity) buffer[stored++] = static_cast<char>(byte);
  }
}

}  // namespace

// The gathered block remembers where each write ends and whether its failure
// counts, so a failed block write is judged exactly as the single write
// would have been, and the writes after an unreported failure are still
// tried:
//   "Pause ...\r\n" (counts), "\r\n" (ignored), "masa..." (counts)
//   device full in the "\r\n" -> ignored; the write goes on from "masa...",
//   which finds the device full -> reported.
bool ConsoleOutput::writeBytes(const unsigned char* bytes, std::int32_t count) {
  put(bytes, count, true);
  return true;
}

void ConsoleOutput::writeIgnoringFailure(const unsigned char* bytes, std::int32_t count) {
  put(bytes, count, false);
}

void ConsoleOutput::flush() {
  if (run->end.over) return clear();
  std::int32_t from = 0;
  std::int32_t piece = 0;
  while (from < used) {
    const os::Transfer put = writeOut(gathered + from, used - from);
    if (put.status == os::Status::Ok && put.count == used - from) break;
    const std::int64_t failedAt = from + std::clamp<std::int64_t>(put.count, 0, used - from);
    while (piece < pieceCount && pieces[piece].end <= failedAt) ++piece;
    if (piece == pieceCount) break;
    if (pieces[piece].counts && reportable(put.status)) {
      clear();
      return reportWrite(*run, put.status);
    }
    from = pieces[piece++].end;
  }
  clear();
}

void ConsoleOutput::clear() {
  used = 0;
  pieceCount = 0;
}

void ConsoleOutput::put(const unsigned char* bytes, std::int32_t count, bool counts) {
  if (run->end.over) return;
  if (!gathering) return writeNow(*run, bytes, count, counts);
  if (count <= 0) return;
  if (count > GatherCapacity - used || pieceCount == MaxPieces) {
    flush();
    if (run->end.over) return;
    if (count > GatherCapacity) return writeNow(*run, bytes, count, counts);
  }
  std::memcpy(gathered + used, bytes, static_cast<std::size_t>(count));
  used += count;
  pieces[pieceCount++] = {used, counts};
}

// Whatever the console showed goes out before standard input is read.
BlockRead ConsoleInputSource::readBlock(unsigned char* into, std::int32_t capacity) {
  flushConsole(*run);
  if (run->end.over) return {0, true};
  const os::Transfer got = os::system().read(standard(os::StandardStream::Input), into, capacity);
  if (got.status != os::Status::Ok) return {0, true};
  return {static_cast<std::int32_t>(got.count), false};
}

// Interactive means a character device: a terminal, and also the null device.
// Output is gathered unless it goes to a terminal. Anything still gathered
// from an earlier connection is dropped.
void connectConsole(RunState& run) {
  os::Os& system = os::system();
  ConsoleState& console = run.console;
  console.inputInteractive = system.isCharacterDevice(standard(os::StandardStream::Input));
  console.outputInteractive = system.isCharacterDevice(standard(os::StandardStream::Output));
  console.output.run = &run;
  console.output.clear();
  console.output.gathering = !system.isTerminal(standard(os::StandardStream::Output));
  console.outputIdentified = system.identity(standard(os::StandardStream::Output), console.outputIdentity);
  console.writer = ConsoleWriter{};
  console.writer.out = &console.output;
  console.inputSource.run = &run;
  attachLineSource(
      console.input, &console.inputSource,
      DeviceMode{true, console.inputInteractive, console.inputInteractive && console.outputInteractive});
  console.connected = true;
}

ConsoleWriter& console(RunState& run) { return connected(run).writer; }

LineSource& consoleInput(RunState& run) { return connected(run).input; }

bool inputIsInteractive(RunState& run) { return connected(run).inputInteractive; }

bool outputIsInteractive(RunState& run) { return connected(run).outputInteractive; }

void flushConsole(RunState& run) { connected(run).output.flush(); }

bool isConsoleOutput(RunState& run, const os::FileIdentity& identity) {
  const ConsoleState& console = connected(run);
  return console.outputIdentified && identity == console.outputIdentity;
}

void writePrompt(RunState& run, std::string_view text) {
  connected(run).output.writeBytes(reinterpret_cast<const unsigned char*>(text.data()),
                                   static_cast<std::int32_t>(text.size()));
}

bool writeStandard(os::StandardStream stream, std::string_view text) {
  os::Os& system = os::system();
  const os::Transfer put =
      system.write(system.standardHandle(stream), reinterpret_cast<const unsigned char*>(text.data()),
                   static_cast<std::int64_t>(text.size()));
  return put.status == os::Status::Ok && put.count == static_cast<std::int64_t>(text.size());
}

std::int32_t readConsoleReply(RunState& run, char* buffer, std::int32_t capacity, Statement statement,
                              std::string_view unitName, bool interactiveEndEndsRun) {
  // The prompt is out before the user is asked, even when the reply is
  // already buffered.
  flushConsole(run);
  if (run.end.over) return 0;
  if (run.console.inputInteractive) {
    bool ended = false;
    const std::int32_t count = readTypedLine(buffer, capacity, ended);
    if (ended && interactiveEndEndsRun) failUnhandled(run, failure::EndOfFile, statement, unitName);
    return count;
  }
  int problem = 0;
  const std::int32_t count = readRedirectedLine(run.console.input, buffer, capacity, problem);
  if (problem != 0) failUnhandled(run, problem, statement, unitName);
  return count;
}

std::int32_t readConsoleLine(RunState& run, char* buffer, std::int32_t capacity, Statement statement,
                             std::string_view unitName) {
  return readConsoleReply(run, buffer, capacity, statement, unitName, false);
}

}  // namespace korvenal

// The failure report and the one way out of the process.
#include "runtime/run_end.h"

#include <cstddef>

#include "records/integer_text.h"
#include "runtime/console.h"
#include "runtime/os.h"
#include "runtime/run_state.h"
#include "runtime/units.h"

namespace korvenal {
namespace {

// Arithmetic messages are this fixed prefix followed by the fault's name.
constexpr std::string_view MathPrefix = "floating-point error: ";
constexpr std::size_t MathMessageCapacity = MathPrefix.size() + longestMessageIn(FaultNames);

// A read's message: the catalogue's words, a shown value in quotes, where.
constexpr std::string_view QuoteBefore = " \"";
constexpr std::string_view QuoteAfter = "\"";
constexpr std::string_view LinePrefix = " (line ";
constexpr std::string_view AfterLinePrefix = " (after line ";
constexpr std::string_view LineSuffix = ")";
constexpr std::size_t ReadMessageCapacity = longestFailureMessage() + QuoteBefore.size() + ShownTextCapacity +
                                            QuoteAfter.size() + AfterLinePrefix.size() +
                                            IntegerText::Capacity + LineSuffix.size();

// Ends the process with `status` through the system seam; when a test's
// seam comes back, the run is over.
void endProcess(RunState& run, int status) {
  os::system().exitProcess(status);
  run.end.over = true;
}

// Writes `piece` to standard error; a failure to write the report itself is
// ignored, and the run still ends.
void writeError(std::string_view piece) {
  if (piece.empty()) return;
  os::Os& system = os::system();
  system.write(system.standardHandle(os::StandardStream::Error),
               reinterpret_cast<const unsigned char*>(piece.data()), static_cast<std::int64_t>(piece.size()));
}

std::string_view labelOf(Statement statement) {
  switch (statement) {
    case Statement::Open:
      return ": OPEN(";
    case Statement::Close:
      return ": CLOSE(";
    case Statement::Read:
      return ": READ(";
    case Statement::Write:
      return ": WRITE(";
    case Statement::Math:
      return ": MATH\r\n- ";
  }
  return ": READ(";
}

// Appends `piece` to the message being made in `into`.
void append(char* into, std::int32_t& length, std::string_view piece) {
  for (const char c : piece) into[length++] = c;
}

// The message of a failed read: the catalogue's words, the faulty value in
// quotes, and where in the file.
//   InvalidInteger, "4x", line 2       -> invalid integer value "4x" (line 2)
//   EndOfFile at the end, 7 lines      -> end of file (after line 7)
std::int32_t readMessage(const ReadOutcome& outcome, const FaultyText& text, char* into) {
  std::int32_t length = 0;
  append(into, length, failureMessage(outcome.number));
  if (outcome.kind == ReadOutcome::Kind::Error && text.length > 0) {
    append(into, length, QuoteBefore);
    length += showValueText(text.view(), text.longer, into + length);
    append(into, length, QuoteAfter);
  }
  if (outcome.line > 0) {
    append(into, length, outcome.kind == ReadOutcome::Kind::EndOfFile ? AfterLinePrefix : LinePrefix);
    append(into, length, integerText(outcome.line).view());
    append(into, length, LineSuffix);
  }
  return length;
}

}  // namespace

// EndOfFile on a read of "KORVENAL.inp" ->
//   "\r\n" "run-time error " "F" <number, 4 digits> ": READ(" "KORVENAL.inp" ")\r\n- " "end of file" "\r\n"
void writeReport(RunState& run, const RunFailure& failure) {
  // Standard error may be the same file as standard output: what the console
  // showed goes first. If that write itself fails, its report stands instead.
  flushConsole(run);
  if (run.end.over) return;
  writeError("\r\n");
  writeError("run-time error ");
  writeError(std::string_view(&failure.letter, 1));
  writeError(failureCode(failure.letter, failure.number).view().substr(1));
  writeError(labelOf(failure.statement));
  if (failure.statement != Statement::Math) {
    writeError(failure.unitName);
    writeError(failure.message.empty() ? ")\r\n" : ")\r\n- ");
  }
  std::string_view message = failure.message;
  if (failure.statement == Statement::Math && message.substr(0, MathPrefix.size()) == MathPrefix) {
    writeError(MathPrefix);
    message.remove_prefix(MathPrefix.size());
  }
  writeError(message);
  writeError("\r\n");
}

ReadOutcome applyReadHandling(RunState& run, const ReadOutcome& outcome, ReadHandling handling,
                              std::string_view unitName, const FaultyText& text) {
  if (outcome.isOk() || handling == ReadHandling::AllHandled) return outcome;
  if (outcome.kind == ReadOutcome::Kind::EndOfFile && handling == ReadHandling::EndHandled) return outcome;
  char message[ReadMessageCapacity];
  const std::int32_t length = readMessage(outcome, text, message);
  failReport(run, {'F', outcome.number, Statement::Read, unitName,
                   std::string_view(message, static_cast<std::size_t>(length))});
  return outcome;
}

void failUnhandled(RunState& run, int number, Statement statement, std::string_view unitName) {
  failReport(run, {'F', number, statement, unitName, failureMessage(number)});
}

void failReport(RunState& run, const RunFailure& failure) {
  if (run.end.over) return;
  writeReport(run, failure);
  if (run.end.over) return;
  exitRun(run, FailedStatus);
}

void failArithmetic(RunState& run, ArithmeticFault fault) {
  char message[MathMessageCapacity];
  std::int32_t length = 0;
  append(message, length, MathPrefix);
  append(message, length, faultName(static_cast<int>(fault)));
  const std::string_view text(message, static_cast<std::size_t>(length));
  failReport(run, {'M', static_cast<int>(fault), Statement::Math, {}, text});
}

void exitRun(RunState& run, int status) {
  RunEnd& end = run.end;
  if (end.over) return;
  // A report made while the units are being released: the release goes no
  // further, and the run ends as it was ending.
  if (end.begun) return endProcess(run, end.status);
  // What the console gathered belongs to the run: a failure to write it is
  // reported, and ends the run with status 1, before the release.
  flushConsole(run);
  if (end.over) return;
  end.begun = true;
  end.status = status;
  releaseAllUnits(run);
  if (end.over) return;
  flushConsole(run);
  if (end.over) return;
  endProcess(run, status);
}

}  // namespace korvenal

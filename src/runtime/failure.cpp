// The failure report and the one way out of the process.
#include "runtime/failure.h"

#include "runtime/os.h"
#include "runtime/units.h"

namespace korvenal {
namespace {

bool ending = false;

// Arithmetic messages are this fixed prefix followed by the fault's name.
constexpr std::string_view MathPrefix = "floating-point error: ";

void writePiece(std::string_view piece) {
  if (piece.empty()) return;
  os::Os& system = os::system();
  // A failure to write the report itself is ignored; the run still ends.
  system.write(system.standardHandle(os::StandardStream::Error),
               reinterpret_cast<const unsigned char*>(piece.data()), static_cast<std::int64_t>(piece.size()));
}

std::string_view labelOf(Statement statement) {
  switch (statement) {
    case Statement::Open: return ": OPEN(";
    case Statement::Close: return ": CLOSE(";
    case Statement::Read: return ": READ(";
    case Statement::Write: return ": WRITE(";
    case Statement::Math: return ": MATH\r\n- ";
  }
  return ": READ(";
}

}  // namespace

// EndOfFile on a read of "KORVENAL.inp" ->
//   "\r\n" "run-time error " "F" <number, 4 digits> ": READ(" "KORVENAL.inp" ")\r\n- " "end of file" "\r\n"
void writeReport(const RunFailure& failure) {
  char digits[4];
  int rest = failure.number % 10000;
  if (rest < 0) rest = -rest;
  for (int i = 3; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  writePiece("\r\n");
  writePiece("run-time error ");
  writePiece(std::string_view(&failure.letter, 1));
  writePiece(std::string_view(digits, 4));
  writePiece(labelOf(failure.statement));
  if (failure.statement != Statement::Math) {
    writePiece(failure.unitName);
    writePiece(failure.message.empty() ? ")\r\n" : ")\r\n- ");
  }
  std::string_view message = failure.message;
  if (failure.statement == Statement::Math && message.substr(0, MathPrefix.size()) == MathPrefix) {
    writePiece(MathPrefix);
    message.remove_prefix(MathPrefix.size());
  }
  writePiece(message);
  writePiece("\r\n");
}

ReadOutcome applyReadHandling(const ReadOutcome& outcome, ReadHandling handling, std::string_view unitName) {
  if (outcome.isOk() || handling == ReadHandling::AllHandled) return outcome;
  if (outcome.kind == ReadOutcome::Kind::EndOfFile && handling == ReadHandling::EndHandled) return outcome;
  failUnhandled(outcome.number, Statement::Read, unitName);
  return ReadOutcome::error(outcome.number, outcome.line);
}

void failUnhandled(int number, Statement statement, std::string_view unitName) {
  failReport({'F', number, statement, unitName, failureMessage(number)});
}

void failReport(const RunFailure& failure) {
  writeReport(failure);
  exitRun(1);
}

void failArithmetic(ArithmeticFault fault) {
  const std::string_view name = faultName(static_cast<int>(fault));
  char message[64];
  std::size_t length = 0;
  for (char c : MathPrefix) message[length++] = c;
  for (char c : name) message[length++] = c;
  writeReport({'M', static_cast<int>(fault), Statement::Math, {}, std::string_view(message, length)});
  exitRun(1);
  // Only reached while the end-of-run release already runs; no computation
  // may go on after the fault, so the process ends here with status 1.
  for (;;) os::system().exitProcess(1);
}

void exitRun(int status) {
  if (ending) return;
  ending = true;
  releaseAllUnits();
  os::system().exitProcess(status);
}

bool runIsEnding() { return ending; }

}  // namespace korvenal

// The failure report and the one way out of the process.
#include "runtime/failure.h"

#include "runtime/console.h"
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

void appendNumber(char* into, std::int32_t& length, std::int64_t value) {
  char digits[20];
  std::int32_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && count < 20);
  while (count > 0) into[length++] = digits[--count];
}

// The message of a failed read: the catalogue's words, the faulty value in
// quotes, and where in the file.
//   InvalidInteger, "4x", line 2       -> invalid integer value "4x" (line 2)
//   EndOfFile at the end, 7 lines      -> end of file (after line 7)
std::int32_t readMessage(const ReadOutcome& outcome, const FaultyText& text, char* into) {
  std::int32_t length = 0;
  append(into, length, failureMessage(outcome.number));
  if (outcome.kind == ReadOutcome::Kind::Error && text.length > 0) {
    append(into, length, " \"");
    length += showValueText(text.view(), text.longer, into + length);
    append(into, length, "\"");
  }
  if (outcome.line > 0) {
    append(into, length, outcome.kind == ReadOutcome::Kind::EndOfFile ? " (after line " : " (line ");
    appendNumber(into, length, outcome.line);
    append(into, length, ")");
  }
  return length;
}

}  // namespace

std::int32_t showValueText(std::string_view text, bool longer, char* into) {
  constexpr char Hex[] = "0123456789ABCDEF";
  std::int32_t length = 0;
  const std::size_t shown = text.size() < FaultyText::Capacity ? text.size() : FaultyText::Capacity;
  for (std::size_t i = 0; i < shown; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      into[length++] = static_cast<char>(byte);
      continue;
    }
    into[length++] = '\\';
    into[length++] = 'x';
    into[length++] = Hex[byte >> 4];
    into[length++] = Hex[byte & 0x0F];
  }
  if (longer || text.size() > shown) append(into, length, "...");
  return length;
}

// EndOfFile on a read of "KORVENAL.inp" ->
//   "\r\n" "run-time error " "F" <number, 4 digits> ": READ(" "KORVENAL.inp" ")\r\n- " "end of file" "\r\n"
void writeReport(const RunFailure& failure) {
  // Standard error may be the same file as standard output: what the console
  // showed goes first. If that write itself fails, its report stands instead.
  if (!flushConsole()) return;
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

ReadOutcome applyReadHandling(const ReadOutcome& outcome, ReadHandling handling, std::string_view unitName,
                              const FaultyText& text) {
  if (outcome.isOk() || handling == ReadHandling::AllHandled) return outcome;
  if (outcome.kind == ReadOutcome::Kind::EndOfFile && handling == ReadHandling::EndHandled) return outcome;
  // The longest message: the catalogue's words, a shown value, a line number.
  char message[128 + ShownTextCapacity];
  const std::int32_t length = readMessage(outcome, text, message);
  failReport({'F', outcome.number, Statement::Read, unitName,
              std::string_view(message, static_cast<std::size_t>(length))});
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
  // What the console gathered belongs to the run: a failure to write it is
  // reported, and ends the run with status 1, before the release.
  flushConsole();
  ending = true;
  releaseAllUnits();
  flushConsole();
  os::system().exitProcess(status);
}

bool runIsEnding() { return ending; }

}  // namespace korvenal

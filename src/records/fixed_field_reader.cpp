// Fixed-column fields of one line, and the text comparison.
#include "records/fixed_field_reader.h"

#include <cassert>
#include <cstring>

#include "records/read_failure.h"
#include "records/real_conversion.h"
#include "records/value_reader.h"

namespace korvenal {

namespace {

constexpr unsigned char CarriageReturn = 13;
constexpr unsigned char CtrlZ = 26;

ReadOutcome fail(const FixedRead& read, const ReadOutcome& outcome) {
  return endWithFailure(*read.line, outcome);
}

// The end-of-file test of the read's first field (or of its end when it has none).
bool isFirstFieldAfterEnd(FixedRead& read) {
  if (!read.firstField) return false;
  read.firstField = false;
  return endMarkHolds(*read.line);
}

}  // namespace

void beginFixedRead(FixedRead& read, LineSource& line) {
  read.line = &line;
  read.firstField = true;
  read.faultyText = FaultyText{};
  read.numberText = FaultyText{};
  read.pointSeen = false;
}

ReadOutcome readTextField(FixedRead& read, char* variable, std::int32_t length, std::int32_t width) {
  assert(read.line != nullptr);
  if (isFirstFieldAfterEnd(read)) return fail(read, endAlreadyReached(*read.line));
  if (const int got = readTextField(*read.line, variable, length, width); got < 0) {
    return fail(read, sourceFailure(*read.line, got));
  }
  return ReadOutcome::ok();
}

// The field's characters are edited into a real's text as they come:
// blanks and TABs are dropped, a leading sign or point gets a 0 ("-" -> "-0",
// ".5" -> "0.5"), a comma or a line end ends the field, byte 26 ends the file.
ReadOutcome readNumberField(FixedRead& read, float& target, std::int32_t width, std::int32_t decimals) {
  assert(read.line != nullptr);
  if (isFirstFieldAfterEnd(read)) return fail(read, endAlreadyReached(*read.line));
  LineSource& line = *read.line;
  const std::int64_t fieldLine = currentLine(line);
  RealForm form;
  FaultyText text;
  std::int64_t textLength = 0;
  bool empty = true;
  for (std::int32_t i = 0; i < width; ++i) {
    const int c = nextByte(line);
    if (c < 0) return fail(read, sourceFailure(line, c));
    if (c == ' ' || c == '\t') continue;
    if (c == LineFeed || c == CarriageReturn) {
      unread(line);
      break;
    }
    if (c == ',') break;
    if (c == CtrlZ) {
      line.atEndOfFile = true;
      return fail(read, ReadOutcome::endOfFile(failure::EndOfFile, linesEnded(line)));
    }
    if (text.length < FaultyText::Capacity) text.bytes[text.length++] = static_cast<char>(c);
    ++textLength;
    if (empty && c == '.') addRealCharacter(form, '0');
    addRealCharacter(form, static_cast<unsigned char>(c));
    if (empty && (c == '+' || c == '-')) addRealCharacter(form, '0');
    empty = false;
  }
  read.numberText = FaultyText{};
  read.pointSeen = false;
  if (empty) {
    target = 0.0f;
    return ReadOutcome::ok();
  }
  const RealResult result = convertReal(form, decimals);
  if (result.failure != 0) {
    // The faulty field's line is given up: the next read starts on the next
    // line. A failed system read on the way is the failure that stands.
    if (const int dropped = finishLine(line); dropped == ReadFailed)
      return fail(read, sourceFailure(line, dropped));
    text.longer = textLength > text.length;
    read.faultyText = text;
    return fail(read, ReadOutcome::error(result.failure, fieldLine));
  }
  target = result.value;
  read.numberText = text;
  read.pointSeen = form.pointSeen;
  return ReadOutcome::ok();
}

ReadOutcome endFixedRead(FixedRead& read) {
  assert(read.line != nullptr);
  if (isFirstFieldAfterEnd(read)) return fail(read, endAlreadyReached(*read.line));
  if (const int done = finishLine(*read.line); done < 0) return fail(read, sourceFailure(*read.line, done));
  return ReadOutcome::ok();
}

bool sameText(const char* a, std::int32_t aLength, const char* b, std::int32_t bLength) {
  const std::int32_t shorter = aLength < bLength ? aLength : bLength;
  if (std::memcmp(a, b, static_cast<std::size_t>(shorter)) != 0) return false;
  const char* rest = aLength > bLength ? a : b;
  const std::int32_t longer = aLength > bLength ? aLength : bLength;
  for (std::int32_t i = shorter; i < longer; ++i) {
    if (rest[i] != ' ') return false;
  }
  return true;
}

}  // namespace korvenal

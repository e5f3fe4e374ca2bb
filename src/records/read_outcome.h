// What a read operation hands back to its caller: Ok, or the failure and the
// line it happened on. The readers end nothing themselves; the caller
// decides what a failure means for the run. The text of a faulty value is
// kept by the read (ValueRead, FixedRead) in a FaultyText: an outcome is
// made for every value read, so it stays small enough to come back in
// registers.
#pragma once

#include <cstdint>
#include <string_view>

#include "records/failure_catalogue.h"

namespace korvenal {

// The first bytes of a faulty value, in fixed room: "1.5Q3" is kept whole;
// a value of a thousand characters keeps its first 40 and says it was longer.
struct FaultyText {
  static constexpr std::int32_t Capacity = 40;
  std::int32_t length = 0;  // bytes kept, at most Capacity
  bool longer = false;      // the value had more bytes than were kept
  char bytes[Capacity] = {};

  constexpr std::string_view view() const { return {bytes, static_cast<std::size_t>(length)}; }
};

// Keeps the first bytes of a value of `fullLength` bytes whose first
// `available` bytes are at hand.
constexpr FaultyText keepFaultyText(std::string_view available, std::int64_t fullLength) {
  FaultyText text;
  for (const char c : available) {
    if (text.length == FaultyText::Capacity) break;
    text.bytes[text.length++] = c;
  }
  text.longer = fullLength > text.length;
  return text;
}

struct ReadOutcome {
  enum class Kind : std::uint8_t { Ok, Error, EndOfFile };
  Kind kind = Kind::Ok;
  int number = 0;  // failure number for Error and EndOfFile (EndOfFile or EndAlreadyReached)
  // Where in the file: for an Error, the line the faulty value (or the failed
  // read) stands on, counting from 1; for EndOfFile, the lines read before
  // the end, so that a report can say "after line N". 0 for Ok.
  std::int64_t line = 0;

  static constexpr ReadOutcome ok() { return {}; }
  static constexpr ReadOutcome error(int n, std::int64_t onLine = 0) {
    ReadOutcome outcome;
    outcome.kind = Kind::Error;
    outcome.number = n;
    outcome.line = onLine;
    return outcome;
  }
  static constexpr ReadOutcome endOfFile(int n = failure::EndOfFile, std::int64_t afterLine = 0) {
    ReadOutcome outcome;
    outcome.kind = Kind::EndOfFile;
    outcome.number = n;
    outcome.line = afterLine;
    return outcome;
  }
  constexpr bool isOk() const { return kind == Kind::Ok; }
  // Equal when they say the same thing happened (kind and number); where it
  // happened is compared on its own.
  friend constexpr bool operator==(const ReadOutcome& a, const ReadOutcome& b) {
    return a.kind == b.kind && a.number == b.number;
  }
};

}  // namespace korvenal

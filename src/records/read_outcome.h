// What a read operation hands back to its caller, and which outcomes the
// caller asked to get back instead of having the run end.
#pragma once

#include "records/failure_catalogue.h"

namespace korvenal {

enum class ReadHandling { NoHandling, EndHandled, AllHandled };

struct ReadOutcome {
  enum class Kind { Ok, Error, EndOfFile };
  Kind kind = Kind::Ok;
  int number = 0;  // failure number for Error and EndOfFile (EndOfFile or EndAlreadyReached)

  static constexpr ReadOutcome ok() { return {}; }
  static constexpr ReadOutcome error(int n) { return {Kind::Error, n}; }
  static constexpr ReadOutcome endOfFile(int n = failure::EndOfFile) { return {Kind::EndOfFile, n}; }
  constexpr bool isOk() const { return kind == Kind::Ok; }
  friend constexpr bool operator==(const ReadOutcome&, const ReadOutcome&) = default;
};

}  // namespace korvenal

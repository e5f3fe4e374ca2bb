// The words of a failure, for korvenal's report (run_end.h) and the
// companions' messages: what failed, its code, a value as a message shows
// it, a system status in words. Nothing here ends anything: a companion's
// help, usage and messages go out through writeStandard (console.h), and
// the companion ends by returning from its main.
#pragma once

#include <string>
#include <string_view>

#include "records/failure_catalogue.h"
#include "records/read_outcome.h"
#include "runtime/os.h"

namespace korvenal {

enum class Statement { Open, Close, Read, Write, Math };

struct RunFailure {
  char letter = 'F';
  int number = 0;
  Statement statement = Statement::Read;
  std::string_view unitName;
  std::string_view message;
};

// The exit status of a run that ended with a failure report, and of a
// command line that is not understood (nothing was read or written).
inline constexpr int FailedStatus = 1;
inline constexpr int UsageStatus = 2;

// The code a report names a failure by: its letter, then the last four
// digits of its number ('M', 42 -> "M0042").
struct FailureCode {
  char text[5] = {};
  constexpr std::string_view view() const { return {text, sizeof text}; }
};
FailureCode failureCode(char letter, int number);

// Room for a value's text as a message shows it: each byte may take 4
// characters, then "..." when it was cut.
inline constexpr std::int32_t ShownTextCapacity = 4 * FaultyText::Capacity + 3;

// Writes `text` as a message shows it into `into` (ShownTextCapacity bytes)
// and returns the length: at most 40 bytes of it, each byte outside
// printable ASCII as \xHH, then "..." when the text is longer or `longer`
// says it was cut already. "4x" -> 4x; a TAB -> \x09.
std::int32_t showValueText(std::string_view text, bool longer, char* into);

// The same as a string, for the companions' messages.
std::string shownValue(std::string_view text, bool longer = false);

// A system status in words for a message: "no space left on the device",
// "access denied", ...; "done" for Ok.
std::string_view statusText(os::Status status);

}  // namespace korvenal

// The run's console messages, each one record on the console.
#pragma once

#include <cstdint>
#include <string_view>

#include "records/console_writer.h"
#include "runtime/console.h"

namespace korvenal {

// One item of a message: a text at its full length, a real or an integer in
// its column.
inline void addItem(ConsoleWriter& out, std::string_view text) { addText(out, text); }
inline void addItem(ConsoleWriter& out, float value) { addReal(out, value); }
inline void addItem(ConsoleWriter& out, std::int32_t value) { addInteger(out, value); }

// Shows one message made of `items` in order on `run`'s console; no item
// gives an empty line.
//   showMessage(run, "No de puntos para T = ", 25.0f, 37)
//     -> "No de puntos para T =       25.000000          37"
template <typename... Items>
void showMessage(RunState& run, const Items&... items) {
  ConsoleWriter& out = console(run);
  beginMessage(out);
  (addItem(out, items), ...);
  endMessage(out);
}

}  // namespace korvenal

// The runtime's one state object.
#include "runtime/runtime_state.h"

#include <memory>

namespace korvenal {
namespace {

RuntimeState state;

// Makes `part` anew in place, as large parts are, without a temporary on
// the stack.
template <typename Part>
void renew(Part& part) {
  std::destroy_at(&part);
  std::construct_at(&part);
}

}  // namespace

RuntimeState& runtimeState() { return state; }

// The unit table is the largest part by far; its slots are freed, not made
// anew byte by byte (a slot is made whole when it is next connected).
void resetRuntimeState() {
  resetUnitTable(state.units);
  renew(state.console);
  renew(state.end);
  renew(state.system);
}

namespace os {

SystemState& systemState() { return state.system; }

}  // namespace os
}  // namespace korvenal

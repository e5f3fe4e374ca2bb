// The runtime's one state object.
#include "runtime/runtime_state.h"

#include <memory>

namespace korvenal {
namespace {

RuntimeState state;

}  // namespace

RuntimeState& runtimeState() { return state; }

// Made anew in place: the object is too large for a temporary on the stack.
void resetRuntimeState() {
  std::destroy_at(&state);
  std::construct_at(&state);
}

namespace os {

SystemState& systemState() { return state.system; }

}  // namespace os
}  // namespace korvenal

// The driver's one state object.
#include "driver/driver_state.h"

#include <memory>

namespace korvenal {
namespace {

DriverState state;

}  // namespace

DriverState& driverState() { return state; }

// Made anew in place: the object is too large for a temporary on the stack.
void resetDriverState() {
  std::destroy_at(&state);
  std::construct_at(&state);
}

}  // namespace korvenal

// The driver's one state object.
#include "driver/driver_state.h"

#include <memory>

namespace korvenal {
namespace {

DriverState state;

}  // namespace

DriverState& driverState() { return state; }

// Made anew in place, so that the 64 KiB buffer is cleared where it stands
// rather than built as a temporary and copied.
void resetDriverState() {
  std::destroy_at(&state);
  std::construct_at(&state);
}

}  // namespace korvenal

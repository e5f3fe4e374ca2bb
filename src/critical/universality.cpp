/*
 * Finds the universality class nearest a (beta, gamma) pair by straight-line distance, scanning
 * the table in order.
 */
#include "critical/universality.h"

#include <cmath>

namespace korvenal::critical {

NearestClass nearestClass(double beta, double gamma) {
  NearestClass nearest;
  for (const UniversalityClass& c : UniversalityClasses) {
    const double distance = std::hypot(beta - c.beta, gamma - c.gamma);
    // The null test takes the first class whatever its distance, so a result is always set, even
    // for NaN input; the strict < keeps the earlier class on a tie.
    if (nearest.universality == nullptr || distance < nearest.distance) nearest = {&c, distance};
  }
  return nearest;
}

}  // namespace korvenal::critical

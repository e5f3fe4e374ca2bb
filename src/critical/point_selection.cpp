/*
 * Selects what the exponent fits use. lowestField sets the field cut, chosenPoints applies it to
 * each isotherm, and windowIsotherms keeps the isotherms near a T_C. followWindow repeats
 * windowIsotherms with the caller's fit `curieOf`, which gives a new T_C for each set, until a set
 * comes back. The point count windowIsotherms checks is that of the vector it is given, so cut
 * points must already be gone from it.
 */
#include "critical/point_selection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvenal::critical {

LowestField lowestField(const std::vector<MagnetisationIsotherm>& isotherms, std::optional<double> given) {
  // A given field wins whatever its value; chosenPoints still drops fields at or below 0.
  if (given) return {*given, false, true};
  double lowestTop = std::numeric_limits<double>::infinity();
  for (const MagnetisationIsotherm& isotherm : isotherms) {
    if (isotherm.points.empty()) continue;
    // top starts at 0, so an isotherm's top is never taken below 0 T.
    double top = 0.0;
    for (const FieldPoint& point : isotherm.points) top = std::max(top, point.field);
    lowestTop = std::min(lowestTop, top);
  }
  // Tops of 1.5 T and 3 T give lowestTop 1.5, below 2, so 0.75 T from the low top; tops all at 2 T
  // or more, or no isotherm with points (infinity), give the default 1 T.
  if (lowestTop < LowTopLimit) return {0.5 * lowestTop, true, false};
  return {};
}

MagnetisationIsotherm chosenPoints(const MagnetisationIsotherm& isotherm, double lowest) {
  MagnetisationIsotherm chosen{isotherm.temperature, {}};
  for (const FieldPoint& point : isotherm.points) {
    // The positivity tests hold even when `lowest` is 0 or negative, so a given field of 0 still
    // drops zero-field and non-positive-moment points.
    if (point.field >= lowest && point.field > 0.0 && point.moment > 0.0) chosen.points.push_back(point);
  }
  return chosen;
}

std::vector<std::size_t> windowIsotherms(const std::vector<MagnetisationIsotherm>& isotherms,
                                         double curieTemperature, double window) {
  std::vector<std::size_t> inside;
  for (std::size_t i = 0; i < isotherms.size(); ++i) {
    // The window is relative to T_C: at 300 K with 0.05 it keeps 285 to 315 K.
    const bool near = std::fabs(isotherms[i].temperature - curieTemperature) <= window * curieTemperature;
    if (near && isotherms[i].points.size() >= FewestPointsOnALine) inside.push_back(i);
  }
  return inside;
}

WindowChoice followWindow(
    const std::vector<MagnetisationIsotherm>& isotherms, double start, double window,
    const std::function<std::optional<double>(const std::vector<std::size_t>&)>& curieOf) {
  WindowChoice choice;
  choice.curieTemperature = start;
  std::vector<std::vector<std::size_t>> seen;
  for (choice.steps = 1; choice.steps <= MostWindowSteps; ++choice.steps) {
    choice.isotherms = windowIsotherms(isotherms, choice.curieTemperature, window);
    // Whole index lists are compared; windowIsotherms returns them in rising order, so equal sets
    // compare equal.
    if (std::find(seen.begin(), seen.end(), choice.isotherms) != seen.end()) {
      // The same set again: settled when it is the last one (a set that
      // comes back after others is a cycle; its fit stands as it is).
      choice.settled = seen.back() == choice.isotherms;
      return choice;
    }
    seen.push_back(choice.isotherms);
    const std::optional<double> next = curieOf(choice.isotherms);
    // A failed fit ends the walk unsettled, keeping the set and the T_C that placed it.
    if (!next) return choice;
    choice.curieTemperature = *next;
  }
  // The loop leaves with steps one past the limit; the set is the last one placed, and
  // curieTemperature is the fit made on it.
  choice.steps = MostWindowSteps;
  return choice;
}

}  // namespace korvenal::critical

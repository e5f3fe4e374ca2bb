// Which points the exponents are taken from: on every isotherm the points at
// or above a lowest field (where the magnetisation is saturated enough that
// domains and demagnetisation no longer shape it), and the isotherms within
// a window around the Curie temperature, the window following T_C until the
// set of isotherms stops changing.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "critical/critical_data.h"

namespace korvenal::critical {

// 1 T, or half the lowest branch top when that top is below 2 T.
inline constexpr double DefaultLowestField = 1.0;      // T
inline constexpr double LowTopLimit = 2.0;             // T
inline constexpr double DefaultWindow = 0.05;          // |T - T_C| <= 0.05 T_C
inline constexpr std::size_t FewestPointsOnALine = 3;  // an isotherm with fewer chosen points is left out

struct LowestField {
  double tesla = DefaultLowestField;
  bool fromLowTop = false;  // half the lowest branch top (below 2 T)
  bool given = false;       // --min-field
};

// The lowest field used: `given` when there is one; else 1 T, or half the
// lowest top field of the isotherms that have points when it is below 2 T.
LowestField lowestField(const std::vector<MagnetisationIsotherm>& isotherms, std::optional<double> given);

// The points of `isotherm` with field >= `lowest` and a positive moment.
MagnetisationIsotherm chosenPoints(const MagnetisationIsotherm& isotherm, double lowest);

// The indices of the isotherms with |T - T_C| <= window T_C and at least
// FewestPointsOnALine points, in their order.
std::vector<std::size_t> windowIsotherms(const std::vector<MagnetisationIsotherm>& isotherms,
                                         double curieTemperature, double window);

// The window followed: from `start`, the isotherms in the window are given
// to `curieOf`, whose T_C places the window again, until the set repeats
// (or MostWindowSteps). `curieOf` returns nothing when it cannot fit.
inline constexpr int MostWindowSteps = 20;

struct WindowChoice {
  std::vector<std::size_t> isotherms;
  double curieTemperature = 0.0;
  int steps = 0;
  bool settled = false;  // the last two sets were the same
};

WindowChoice followWindow(
    const std::vector<MagnetisationIsotherm>& isotherms, double start, double window,
    const std::function<std::optional<double>(const std::vector<std::size_t>&)>& curieOf);

}  // namespace korvenal::critical

/*
 * Estimates delta from the isotherm nearest T_C by fitting ln M against ln H and taking the
 * reciprocal of the slope. criticalIsotherm chooses that isotherm and fits it through logLine. It
 * then asks nearestOnSide for the closest isotherm on the other side of T_C and interpolates the
 * two slopes to T_C. The shift in delta that this gives is added in quadrature to the error of the
 * slope itself.
 */
#include "critical/critical_isotherm.h"

#include <cmath>
#include <optional>

#include "critical/point_selection.h"

namespace korvenal::critical {

namespace {

// ln M against ln H over the points of `isotherm`.
LineFit logLine(const MagnetisationIsotherm& isotherm) {
  std::vector<LinePoint> points;
  for (const FieldPoint& p : isotherm.points) points.push_back({std::log(p.field), std::log(p.moment)});
  return fitLine(points);
}

// The isotherm nearest T_C on the side `above` (true: T > T_C), if any.
std::optional<std::size_t> nearestOnSide(const std::vector<MagnetisationIsotherm>& isotherms, double curie,
                                         bool above) {
  std::optional<std::size_t> nearest;
  for (std::size_t i = 0; i < isotherms.size(); ++i) {
    const double t = isotherms[i].temperature;
    // Isotherms too short for a line are skipped, and the strict comparisons put an isotherm lying
    // exactly at T_C on neither side; a tie in distance keeps the earlier index.
    if (isotherms[i].points.size() < FewestPointsOnALine || (above ? !(t > curie) : !(t < curie))) continue;
    if (!nearest || std::fabs(t - curie) < std::fabs(isotherms[*nearest].temperature - curie)) nearest = i;
  }
  return nearest;
}

}  // namespace

CriticalIsotherm criticalIsotherm(const std::vector<MagnetisationIsotherm>& isotherms,
                                  double curieTemperature) {
  CriticalIsotherm result;
  bool found = false;
  for (std::size_t i = 0; i < isotherms.size(); ++i) {
    if (isotherms[i].points.size() < FewestPointsOnALine) continue;
    const double distance = std::fabs(isotherms[i].temperature - curieTemperature);
    if (!found || distance < std::fabs(result.temperature - curieTemperature)) {
      result.isotherm = i;
      result.temperature = isotherms[i].temperature;
      found = true;
    }
  }
  if (!found) return result;
  result.line = logLine(isotherms[result.isotherm]);
  if (!result.line.ok || !(result.line.slope > 0.0)) return result;
  result.ok = true;
  result.delta = 1.0 / result.line.slope;
  // d(1/s)/ds = -1/s^2 carries the slope's error over to delta: a slope of 0.25 with error 0.01
  // gives delta 4 with error 0.16.
  result.fitError = result.line.slopeError / (result.line.slope * result.line.slope);
  result.misfit = result.line.scatter;
  const double offset = result.temperature - curieTemperature;
  const std::optional<std::size_t> across = nearestOnSide(isotherms, curieTemperature, offset < 0.0);
  if (offset != 0.0 && across) {
    const LineFit other = logLine(isotherms[*across]);
    // The fraction of the way from this isotherm to its partner at which T_C lies: T_C 300 K, this
    // one at 299 K and a partner at 302 K give 1/3.
    const double share = -offset / (isotherms[*across].temperature - result.temperature);
    const double slopeAtCurie = result.line.slope + share * (other.slope - result.line.slope);
    if (other.ok && slopeAtCurie > 0.0) result.offsetError = std::fabs(result.delta - 1.0 / slopeAtCurie);
  }
  result.deltaError = std::hypot(result.fitError, result.offsetError);
  return result;
}

}  // namespace korvenal::critical

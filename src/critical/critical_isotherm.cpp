#include "critical/critical_isotherm.h"

#include <cmath>

#include "critical/point_selection.h"

namespace korvenal::critical {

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
  std::vector<LinePoint> points;
  for (const FieldPoint& p : isotherms[result.isotherm].points)
    points.push_back({std::log(p.field), std::log(p.moment)});
  result.line = fitLine(points);
  if (!result.line.ok || !(result.line.slope > 0.0)) return result;
  result.ok = true;
  result.delta = 1.0 / result.line.slope;
  result.deltaError = result.line.slopeError / (result.line.slope * result.line.slope);
  result.misfit = result.line.scatter;
  return result;
}

}  // namespace korvenal::critical

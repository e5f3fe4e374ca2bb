/*
 * Estimates the moment and temperature uncertainties of one isotherm. momentScatter fits each
 * high-field interior point against the line through its neighbours and scales the median
 * residual. momentUncertainties combines that estimate with each point's error column or the
 * stated error. temperatureUncertainty takes the standard error of the points' temperatures.
 */
#include "report/moment_scatter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "runtime/median.h"

namespace korvenal::report {

namespace {

constexpr double NormalMadScale = 1.4826;

double wide(float value) { return static_cast<double>(value); }

}  // namespace

std::optional<double> momentScatter(std::span<const MeasuredPoint> points) {
  // With fewer than three points there is no point with a neighbour on each side.
  if (points.size() < 3) return std::nullopt;
  double top = 0.0;
  // The top field is taken in absolute value, so a branch measured at negative fields is handled
  // the same way.
  for (const MeasuredPoint& point : points) top = std::max(top, std::fabs(wide(point.field)));
  std::vector<double> scaled;
  for (std::size_t k = 1; k + 1 < points.size(); ++k) {
    const MeasuredPoint& before = points[k - 1];
    const MeasuredPoint& at = points[k];
    const MeasuredPoint& after = points[k + 1];
    if (before.zeroed || at.zeroed || after.zeroed) continue;
    if (std::fabs(wide(at.field)) < top / 2.0) continue;
    const double span = wide(after.field) - wide(before.field);
    if (span == 0.0) continue;
    // Fields 1, 2 and 4 T give span 3, a = 2/3 and b = 1/3, the weights of the line through the
    // neighbours at 2 T.
    const double a = (wide(after.field) - wide(at.field)) / span;
    const double b = 1.0 - a;
    const double residual = wide(at.moment) - (a * wide(before.moment) + b * wide(after.moment));
    // The residual mixes the point's noise with a and b times its neighbours' noise, so it is
    // divided by sqrt(1 + a^2 + b^2) to bring it back to one point's sigma.
    scaled.push_back(std::fabs(residual) / std::sqrt(1.0 + a * a + b * b));
  }
  if (scaled.empty()) return std::nullopt;
  return NormalMadScale * median(std::move(scaled));
}

std::vector<double> momentUncertainties(std::span<const MeasuredPoint> points, const StatedErrors& stated) {
  // When a moment error is stated, the scatter is not worked out at all.
  const double scatter = stated.momentGiven ? 0.0 : momentScatter(points).value_or(0.0);
  std::vector<double> uncertainties;
  uncertainties.reserve(points.size());
  for (const MeasuredPoint& point : points) {
    if (point.zeroed) {
      uncertainties.push_back(0.0);
    } else if (stated.momentGiven) {
      uncertainties.push_back(stated.moment);
    } else {
      uncertainties.push_back(point.hasError ? std::max(std::fabs(point.error), scatter) : scatter);
    }
  }
  return uncertainties;
}

double temperatureUncertainty(std::span<const MeasuredPoint> points, const StatedErrors& stated) {
  double measured = 0.0;
  const std::size_t count = points.size();
  if (count >= 2) {
    double mean = 0.0;
    for (const MeasuredPoint& point : points) mean += point.temperature;
    mean /= static_cast<double>(count);
    double squares = 0.0;
    for (const MeasuredPoint& point : points)
      squares += (point.temperature - mean) * (point.temperature - mean);
    // Two readings, 300 and 302 K, give mean 301, sample deviation sqrt(2 / 1) ≈ 1.414, and u =
    // 1.414 / sqrt(2) = 1.0 K.
    measured = std::sqrt(squares / static_cast<double>(count - 1)) / std::sqrt(static_cast<double>(count));
  }
  return std::sqrt(measured * measured + stated.temperature * stated.temperature);
}

}  // namespace korvenal::report

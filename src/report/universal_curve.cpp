/*
 * Turns each field's entropy-change curve into its universal curve and measures how closely the
 * higher fields' curves agree. universalCurves builds one optional curve per field from that
 * field's figures. collapseSpread then samples every curve on the fixed theta grid through
 * scaledAt, leaving out the lowest field picked by collapseFields, and keeps the widest spread it
 * finds.
 */
#include "report/universal_curve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "report/curve.h"

namespace korvenal::report {

namespace {

// The curve of one field whose figures give its peak and both half-peak
// temperatures on either side of it.
std::optional<UniversalCurve> universalCurve(const ReportTable& table, std::size_t field,
                                             const FieldFigures& figures) {
  // A missing figure gives nullopt, and the caller still stores it, so curve indexes stay equal to
  // field indexes.
  if (!figures.peak || !figures.peakTemperature || !figures.coldTemperature || !figures.hotTemperature) {
    return std::nullopt;
  }
  const double peak = *figures.peak;
  const double top = *figures.peakTemperature;
  const double below = *figures.coldTemperature - top;
  const double above = *figures.hotTemperature - top;
  // The negated tests also reject NaN. Example: top 300, cold 290, hot 315 gives below -10 and
  // above 15; T 295 maps to -0.5, T 305 to 0.33.
  if (!(peak > 0.0) || !(below < 0.0) || !(above > 0.0)) return std::nullopt;
  UniversalCurve curve;
  for (const CurvePoint& point : fieldCurve(table, field)) {
    const double offset = point.temperature - top;
    const double theta = offset <= 0.0 ? -(offset / below) : offset / above;
    const double scaled = point.value / peak;
    // A non-finite point is dropped, not the whole curve.
    if (std::isfinite(theta) && std::isfinite(scaled)) curve.push_back({theta, scaled, point.row});
  }
  return curve;
}

// The curve's y' at `theta`, straight between its points, when theta lies
// within the curve.
std::optional<double> scaledAt(const UniversalCurve& curve, double theta) {
  // There is no extrapolation past the ends, and lower_bound needs the points in ascending theta.
  if (curve.empty() || theta < curve.front().theta || theta > curve.back().theta) return std::nullopt;
  const auto after = std::lower_bound(curve.begin(), curve.end(), theta,
                                      [](const UniversalPoint& point, double t) { return point.theta < t; });
  // after cannot be end, since theta is at most back().theta. Example: (0, 1) and (0.5, 0.8) at
  // theta 0.25 give 0.9.
  if (after->theta == theta || after == curve.begin()) return after->scaled;
  const UniversalPoint& a = *(after - 1);
  const UniversalPoint& b = *after;
  return a.scaled + (theta - a.theta) * (b.scaled - a.scaled) / (b.theta - a.theta);
}

// The columns that take part in the collapse: every field above 0 T but the
// lowest, whether that one has a curve or not.
std::vector<std::size_t> collapseFields(const ReportTable& table) {
  std::vector<std::size_t> fields;
  for (std::size_t f = 0; f < table.fields.size(); ++f) {
    if (table.fields[f] && *table.fields[f] > 0.0) fields.push_back(f);
  }
  if (fields.empty()) return fields;
  const auto lowest = std::min_element(fields.begin(), fields.end(), [&](std::size_t a, std::size_t b) {
    return *table.fields[a] < *table.fields[b];
  });
  // On equal fields min_element picks the first, so only one column is removed.
  fields.erase(lowest);
  return fields;
}

Cell collapseSpread(const ReportTable& table, const std::vector<std::optional<UniversalCurve>>& curves) {
  const std::vector<std::size_t> fields = collapseFields(table);
  Cell spread;
  for (int step = SpreadGridFirst; step <= SpreadGridLast; ++step) {
    const double theta = step / SpreadGridDivisor;
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    int covering = 0;
    for (const std::size_t f : fields) {
      if (!curves[f]) continue;
      const std::optional<double> scaled = scaledAt(*curves[f], theta);
      if (!scaled) continue;
      low = std::min(low, *scaled);
      high = std::max(high, *scaled);
      ++covering;
    }
    // Grid step -30 is theta -1.5. spread stays empty until some grid point is covered by two
    // curves.
    if (covering >= 2 && std::isfinite(high - low)) spread = std::max(spread.value_or(0.0), high - low);
  }
  return spread;
}

}  // namespace

UniversalCurves universalCurves(const ReportTable& table, const ReportFigures& figures) {
  UniversalCurves curves;
  for (std::size_t f = 0; f < table.fields.size() && f < figures.fields.size(); ++f) {
    curves.fields.push_back(universalCurve(table, f, figures.fields[f]));
  }
  curves.collapseSpread = collapseSpread(table, curves.fields);
  return curves;
}

}  // namespace korvenal::report

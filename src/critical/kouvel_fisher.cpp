/*
 * Builds Kouvel-Fisher lines from the two sides of values that the modified Arrott plot produces.
 * Each side is first reduced to distinct temperatures. A three-point parabola then gives the
 * derivative at each inner temperature, and fitLine fits the points (T, value / derivative).
 * kouvelFisher runs this for both sides, takes one exponent from each line and the mean of the
 * lines' zero crossings as T_C, and scores both lines with one relative misfit. Values must arrive
 * in rising temperature, as arrottIntercepts leaves them.
 */
#include "critical/kouvel_fisher.h"

#include <cmath>
#include <cstddef>

namespace korvenal::critical {

namespace {

// The values at distinct temperatures, a repeated temperature's weights summed.
std::vector<SideValue> distinct(const std::vector<SideValue>& values) {
  std::vector<SideValue> kept;
  for (const SideValue& v : values) {
    // Only neighbouring equal temperatures merge, so unsorted input would keep duplicates. The
    // merged entry keeps the first value and error and sums only the weights.
    if (!kept.empty() && kept.back().temperature == v.temperature) {
      kept.back().weight += v.weight;
    } else {
      kept.push_back(v);
    }
  }
  return kept;
}

// The slope at t1 of the parabola through (t0, v0), (t1, v1), (t2, v2).
double parabolaSlope(const SideValue& a, const SideValue& b, const SideValue& c) {
  const double h1 = b.temperature - a.temperature;
  const double h2 = c.temperature - b.temperature;
  // With equal spacing h1 = h2 = h this reduces to the central difference (c - a) / (2h), and the
  // middle term vanishes.
  return -h2 / (h1 * (h1 + h2)) * a.value + (h2 - h1) / (h1 * h2) * b.value + h1 / (h2 * (h1 + h2)) * c.value;
}

double squaredResiduals(const KouvelFisherLine& line, double& squaresOfY) {
  double squares = 0.0;
  for (const LinePoint& p : line.points) {
    const double r = p.y - line.line.intercept - line.line.slope * p.x;
    squares += p.weight * r * r;
    // squaresOfY is passed by reference and never reset, so the caller's two calls add both lines
    // into one denominator.
    squaresOfY += p.weight * p.y * p.y;
  }
  return squares;
}

}  // namespace

KouvelFisherLine kouvelFisherLine(const std::vector<SideValue>& values) {
  KouvelFisherLine result;
  const std::vector<SideValue> kept = distinct(values);
  for (std::size_t i = 1; i + 1 < kept.size(); ++i) {
    const double slope = parabolaSlope(kept[i - 1], kept[i], kept[i + 1]);
    // A zero or non-finite slope would make Y infinite or undefined, so that temperature gives no
    // point.
    if (slope == 0.0 || !std::isfinite(slope)) continue;
    result.points.push_back({kept[i].temperature, kept[i].value / slope, kept[i].weight});
  }
  // Three points need at least five distinct temperatures, because the coldest and hottest give
  // none.
  if (result.points.size() < 3) return result;
  result.line = fitLine(result.points);
  // A zero slope would make both the exponent and the zero crossing infinite.
  if (!result.line.ok || result.line.slope == 0.0) return result;
  result.ok = true;
  // Y = (T - T_C) / p, so a slope of 2.5 gives p = 0.4.
  result.exponent = 1.0 / result.line.slope;
  result.curieTemperature = result.line.rootX();
  return result;
}

KouvelFisher kouvelFisher(const ArrottIntercepts& intercepts) {
  KouvelFisher method;
  method.below = kouvelFisherLine(intercepts.spontaneous);
  method.above = kouvelFisherLine(intercepts.inverseSusceptibility);
  if (!method.below.ok || !method.above.ok) return method;
  method.ok = true;
  // Below T_C, Y = M_S / (dM_S/dT) = (T - T_C) / beta with dM_S/dT < 0:
  // the line's slope is 1/beta as written.
  method.exponents = {method.below.exponent, method.above.exponent,
                      0.5 * (method.below.curieTemperature + method.above.curieTemperature)};
  double squaresOfY = 0.0;
  const double squares =
      squaredResiduals(method.below, squaresOfY) + squaredResiduals(method.above, squaresOfY);
  // The misfit is relative: sqrt(sum of weighted squared residuals / sum of weighted Y^2). It is 0
  // when every Y is 0.
  method.misfit = squaresOfY > 0.0 ? std::sqrt(squares / squaresOfY) : 0.0;
  return method;
}

}  // namespace korvenal::critical

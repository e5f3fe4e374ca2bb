/*
 * Fits a weighted least-squares line, with each weight acting as a repeat count in every sum. The
 * slope comes from sums centred on the weighted means. The standard errors use sw - 2 degrees of
 * freedom, where sw is the summed weight rather than the number of points.
 */
#include "critical/line_fit.h"

#include <cassert>
#include <cmath>

namespace korvenal::critical {

double LineFit::rootXError() const {
  // x0 = -c / s read off the line at y = 0:
  // u(x0) = scatter / |s| * sqrt(1 / n + (0 - mean y)^2 / (s^2 Sxx)).
  return scatter / std::fabs(slope) * std::sqrt(1.0 / count + meanY * meanY / (slope * slope * spreadX));
}

LineFit fitLine(const std::vector<LinePoint>& points) {
  LineFit fit;
  double sw = 0.0;
  double sx = 0.0;
  double sy = 0.0;
  for (const LinePoint& p : points) {
    assert(p.weight >= 0.0);
    sw += p.weight;
    sx += p.weight * p.x;
    sy += p.weight * p.y;
  }
  fit.points = points.size();
  // Empty input or all-zero weights leave ok false and every field but points at 0.
  if (!(sw > 0.0)) return fit;
  fit.count = sw;
  fit.meanX = sx / sw;
  fit.meanY = sy / sw;
  double sxx = 0.0;
  double sxy = 0.0;
  for (const LinePoint& p : points) {
    sxx += p.weight * (p.x - fit.meanX) * (p.x - fit.meanX);
    sxy += p.weight * (p.x - fit.meanX) * (p.y - fit.meanY);
  }
  // A single x value, or a single point, leaves ok false with only the means and count set.
  if (!(sxx > 0.0)) return fit;
  fit.ok = true;
  fit.spreadX = sxx;
  fit.slope = sxy / sxx;
  fit.intercept = fit.meanY - fit.slope * fit.meanX;
  double squares = 0.0;
  for (const LinePoint& p : points) {
    const double r = p.y - fit.intercept - fit.slope * p.x;
    squares += p.weight * r * r;
  }
  // A total weight of 2 or less leaves the errors at 0. For example, two unit-weight points fit
  // exactly and have no degrees of freedom left.
  if (sw > 2.0) {
    fit.scatter = std::sqrt(squares / (sw - 2.0));
    fit.slopeError = fit.scatter / std::sqrt(sxx);
    fit.interceptError = fit.scatter * std::sqrt(1.0 / sw + fit.meanX * fit.meanX / sxx);
  }
  return fit;
}

}  // namespace korvenal::critical

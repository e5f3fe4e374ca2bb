// The least-squares straight line y = slope x + intercept through points,
// with the standard errors of its two coefficients.
#pragma once

#include <cstddef>
#include <vector>

namespace korvenal::critical {

struct LinePoint {
  double x = 0.0;
  double y = 0.0;
  double weight = 1.0;  // a point counts this many times
};

struct LineFit {
  bool ok = false;  // two distinct x at least
  double slope = 0.0;
  double intercept = 0.0;
  double slopeError = 0.0;      // 0 with two points
  double interceptError = 0.0;  // 0 with two points
  double scatter = 0.0;         // the residuals' standard deviation (n - 2 degrees of freedom)
  double meanX = 0.0;
  double meanY = 0.0;
  double spreadX = 0.0;  // sum of weight (x - mean x)^2
  double count = 0.0;    // sum of the weights
  std::size_t points = 0;

  // Where the line crosses y = 0, and that crossing's standard error.
  double rootX() const { return -intercept / slope; }
  double rootXError() const;
};

// The weighted least-squares line through `points` (weights as counts).
LineFit fitLine(const std::vector<LinePoint>& points);

}  // namespace korvenal::critical

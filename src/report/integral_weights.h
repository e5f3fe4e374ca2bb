// korvenal's field integral of an isotherm's moment as weights on its points.
// The integral is linear in the moments: A(B) = sum over k of c_k(B) mu_k,
// with c_k(B) the integral of the unit vector at point k. The weights follow
// korvenal's steps exactly: whole trapezoids while the next point lies within
// B + 0.01 T, then the partial last step up to B on the line through its two
// points, nothing beyond the last point.
//   fields 0, 1, 2, 3 T and B = 2.5 T -> c = 0.5, 1, 0.875, 0.125
#pragma once

#include <span>
#include <vector>

namespace korvenal::report {

// The weights c_k(B) of the points at `fields` (korvenal's integration order,
// as korvenal holds them in single precision), in exact arithmetic: korvenal
// rounds each partial sum to single precision, these do not round. All 0
// with fewer than two points.
std::vector<double> integralWeights(std::span<const float> fields, float field);

// The sum of weights times moments.
double weightedSum(std::span<const double> weights, std::span<const double> moments);

}  // namespace korvenal::report

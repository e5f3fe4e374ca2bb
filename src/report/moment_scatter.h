// Each point's moment uncertainty and each isotherm's temperature
// uncertainty.
//
// The scatter of an isotherm's moments, estimated from the branch itself:
// over the points with field at least half the branch's top field that have
// a neighbour on each side,
//   r_k = mu_k - (a mu_{k-1} + b mu_{k+1}),  a = (H_{k+1} - H_k) / (H_{k+1} - H_{k-1}),  b = 1 - a
// (the point against the line through its neighbours), and
//   sigma = 1.4826 median(|r_k| / sqrt(1 + a^2 + b^2)),
// which is the noise's standard deviation for independent normal noise on a
// curve that is straight over three points, and is not moved by a few spikes.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "report/measured_run.h"

namespace korvenal::report {

// The scatter estimate; nothing when no point qualifies. Points korvenal
// zeroes take no part, nor do points whose neighbours share a field.
std::optional<double> momentScatter(std::span<const MeasuredPoint> points);

// u(mu_k) per point: the larger of its error column and the scatter estimate
// (the estimate alone without the column, 0 when there is none); the stated
// error instead when given; 0 for a point korvenal zeroes.
std::vector<double> momentUncertainties(std::span<const MeasuredPoint> points, const StatedErrors& stated);

// u(T): the sample standard deviation of the points' temperatures over the
// square root of their number (0 for fewer than two points), the stated
// temperature error added in quadrature.
double temperatureUncertainty(std::span<const MeasuredPoint> points, const StatedErrors& stated);

}  // namespace korvenal::report

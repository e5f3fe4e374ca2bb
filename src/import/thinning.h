// A branch longer than korvenal keeps, thinned to exactly `limit` points
// (100). Kept first: the first and the last point, and the point nearest each
// table field. Each of these serves the target nearest its field (for a point
// kept for a table field, nearest that table field) among the targets
// H_max * (k / 99)^2, k = 0 ... 99 (H_max the branch's largest field;
// the targets lie denser at low fields, where the moment changes fastest
// below the transition). Each target left, in rising k, then takes the
// measured point nearest it that is not yet taken. Ties go to the lower k and
// to the point measured first. The points stay in the order measured.
#pragma once

#include <span>
#include <vector>

namespace korvenal::import {

// The indices of the points kept, ascending; all of them when there are no
// more than `limit`. `fields` and `tableFields` in tesla. Requires room for the
// first, the last and one point per table field.
std::vector<int> thinBranch(std::span<const double> fields, std::span<const double> tableFields, int limit);

// The largest field step between neighbouring kept points, tesla.
double largestGap(std::span<const double> fields, const std::vector<int>& kept);

}  // namespace korvenal::import

#include "import/thinning.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

namespace korvenal::import {

namespace {

// The index nearest `value` among those `available` allows; ties to the first.
template <typename Available>
int nearest(std::span<const double> values, double value, Available available) {
  int best = -1;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!available(i)) continue;
    if (best < 0 ||
        std::fabs(values[i] - value) < std::fabs(values[static_cast<std::size_t>(best)] - value)) {
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace

std::vector<int> thinBranch(std::span<const double> fields, std::span<const double> tableFields, int limit) {
  const int count = static_cast<int>(fields.size());
  std::vector<int> kept;
  if (count <= limit) {
    for (int i = 0; i < count; ++i) kept.push_back(i);
    return kept;
  }
  // The executor's limit is MaxPoints (100) and a plan holds at most
  // MaxFields (20) table fields, whatever the export: room for the ends and
  // one point a field.
  assert(static_cast<std::size_t>(limit) >= 2 + tableFields.size());
  std::vector<bool> taken(fields.size(), false);
  taken.front() = true;
  taken.back() = true;
  // A point kept for a table field serves the target nearest that field, not
  // the one nearest where it happened to be measured: so the isotherms of a
  // series, measured on one grid, keep their points at the same fields.
  std::vector<double> servedField(fields.begin(), fields.end());
  const auto any = [](std::size_t) { return true; };
  for (const double field : tableFields) {
    const auto i = static_cast<std::size_t>(nearest(fields, field, any));
    taken[i] = true;
    servedField[i] = field;
  }

  const double top = *std::max_element(fields.begin(), fields.end());
  std::vector<double> targets(static_cast<std::size_t>(limit));
  for (int k = 0; k < limit; ++k) {
    const double share = static_cast<double>(k) / static_cast<double>(limit - 1);
    targets[static_cast<std::size_t>(k)] = top * share * share;
  }
  std::vector<bool> served(targets.size(), false);
  const auto unserved = [&](std::size_t k) { return !served[k]; };
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (taken[i]) served[static_cast<std::size_t>(nearest(targets, servedField[i], unserved))] = true;
  }
  const auto untaken = [&](std::size_t i) { return !taken[i]; };
  for (std::size_t k = 0; k < targets.size(); ++k) {
    if (!served[k]) taken[static_cast<std::size_t>(nearest(fields, targets[k], untaken))] = true;
  }
  for (int i = 0; i < count; ++i) {
    if (taken[static_cast<std::size_t>(i)]) kept.push_back(i);
  }
  // Each point taken first serves one target of its own, and each target
  // left takes one more point (there are more points than targets): limit in
  // all, for any fields.
  assert(static_cast<int>(kept.size()) == limit);
  return kept;
}

double largestGap(std::span<const double> fields, const std::vector<int>& kept) {
  double gap = 0.0;
  for (std::size_t i = 1; i < kept.size(); ++i) {
    const double step =
        fields[static_cast<std::size_t>(kept[i])] - fields[static_cast<std::size_t>(kept[i - 1])];
    gap = std::max(gap, std::fabs(step));
  }
  return gap;
}

}  // namespace korvenal::import

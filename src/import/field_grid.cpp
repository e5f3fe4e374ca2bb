/*
 * Builds one shared grid of internal fields and resamples each branch onto it. sharedGrid sorts
 * copies of the branches, narrows to the stretch all of them cover and walks it in steps of half
 * the median local spacing. ontoGrid walks a branch, turned ascending, alongside the ascending
 * grid fields. It copies measured points that fall exactly on a field and interpolates the rest.
 */
#include "import/field_grid.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "records/layout_limits.h"

namespace korvenal::import {

namespace {

// Takes its vector by value so the sort leaves the caller's values in their order; an even count
// averages the two middle values. Example: {40, 10, 30} sorts to 10, 30, 40, middle 1, median 30.
double medianOf(std::vector<double> values) {
  assert(!values.empty());
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

double fieldOf(const BranchPoint& point) { return static_cast<double>(point.field); }

// The point between `below` and `above` at `field`, interpolated linearly.
BranchPoint between(const BranchPoint& below, const BranchPoint& above, float field) {
  // share is the fraction of the way from below to above. Below at 100 Oe, above at 300 Oe and
  // field 250 give 0.75, so moments 2 and 4 yield 3.5. ontoGrid calls this only with below.field <
  // field < above.field.
  const double share = (static_cast<double>(field) - fieldOf(below)) / (fieldOf(above) - fieldOf(below));
  const auto along = [&](float a, float b) {
    return static_cast<float>(static_cast<double>(a) +
                              share * (static_cast<double>(b) - static_cast<double>(a)));
  };
  BranchPoint point;
  point.temperature = along(below.temperature, above.temperature);
  point.field = field;
  point.moment = along(below.moment, above.moment);
  // An error is carried only when both neighbours have one; otherwise the point has none and its
  // error is 0.
  point.hasError = below.hasError && above.hasError;
  point.error = point.hasError ? along(below.error, above.error) : 0.0f;
  point.line = std::min(below.line, above.line);
  return point;
}

}  // namespace

FieldGrid sharedGrid(std::span<const std::vector<float>> branches) {
  assert(!branches.empty());
  std::vector<std::vector<float>> ascending;
  FieldGrid grid;
  for (const std::vector<float>& branch : branches) {
    ascending.emplace_back(branch);
    std::sort(ascending.back().begin(), ascending.back().end());
    const double lowest = static_cast<double>(ascending.back().front());
    const double top = static_cast<double>(ascending.back().back());
    // The first branch sets both bounds; each later one can only raise the start or lower the top.
    grid.start = ascending.size() == 1 ? lowest : std::max(grid.start, lowest);
    grid.top = ascending.size() == 1 ? top : std::min(grid.top, top);
  }
  // Branches that share no stretch of field return with no fields, which usable() reports as
  // unusable.
  if (!(grid.start < grid.top)) return grid;
  const auto top = static_cast<float>(grid.top);
  std::vector<double> steps(ascending.size());
  for (auto field = static_cast<float>(grid.start); field < top;) {
    if (grid.fields.empty() || tableField(field) > tableField(grid.fields.back()))
      grid.fields.push_back(field);
    for (std::size_t i = 0; i < ascending.size(); ++i) {
      const std::vector<float>& measured = ascending[i];
      // field lies in [start, top) and every branch spans at least start to top, so upper_bound
      // stops short of the end and above - 1 is a measured value at or below field.
      const auto above = std::upper_bound(measured.begin(), measured.end(), field);
      steps[i] = static_cast<double>(*above) - static_cast<double>(*(above - 1));
    }
    const double step = medianOf(steps) / 2.0;
    const auto next = static_cast<float>(static_cast<double>(field) + step);
    // Stops when float rounding leaves the field where it was, which would otherwise loop forever.
    if (!(next > field)) break;
    field = std::min(next, top);
  }
  // The top is always the last field; an earlier field that tableField reads as equal to the top
  // gives way to it.
  if (!grid.fields.empty() && tableField(top) == tableField(grid.fields.back())) grid.fields.pop_back();
  grid.fields.push_back(top);
  return grid;
}

Regridded ontoGrid(std::span<const BranchPoint> points, std::span<const float> fields) {
  Regridded result;
  const bool falling = fieldOf(points.front()) > fieldOf(points.back());
  std::vector<BranchPoint> ascending(points.begin(), points.end());
  if (falling) std::reverse(ascending.begin(), ascending.end());
  std::size_t below = 0;  // the last measured point at or below the field
  for (const float field : fields) {
    while (below + 1 < ascending.size() && ascending[below + 1].field <= field) ++below;
    assert(ascending[below].field <= field);
    if (ascending[below].field == field) {
      result.points.push_back(ascending[below]);
      continue;
    }
    // A field between measured points needs a measured point above it, which holds while the grid
    // fields stay within the branch's range.
    assert(below + 1 < ascending.size());
    result.points.push_back(between(ascending[below], ascending[below + 1], field));
    ++result.interpolated;
  }
  // Falling branches are turned back so the points follow the measured order, their grid fields
  // then descending.
  if (falling) std::reverse(result.points.begin(), result.points.end());
  return result;
}

}  // namespace korvenal::import

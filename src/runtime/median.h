// The median of measured values, for the companions' robust estimates.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <vector>

namespace korvenal {

// The median of a list that is not empty: the middle value, or the mean of
// the two middle values for an even count. {3, 1, 2} -> 2; {4, 1, 3, 2} -> 2.5.
inline double median(std::vector<double> values) {
  assert(!values.empty());
  const std::size_t middle = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
  const double upper = values[middle];
  if (values.size() % 2 == 1) return upper;
  const double lower =
      *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle));
  return (lower + upper) / 2.0;
}

}  // namespace korvenal

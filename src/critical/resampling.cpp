/*
 * Bootstrap draws: next mixes a state that moves by a fixed increment, below scales a draw's top
 * 32 bits into [0, count), and resampleCounts turns count draws into weights.
 */
#include "critical/resampling.h"

#include <cassert>

namespace korvenal::critical {

std::uint64_t RandomSequence::next() {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::size_t RandomSequence::below(std::size_t count) {
  assert(count > 0);
  // The top 32 bits scaled: (r * count) / 2^32.
  return static_cast<std::size_t>(((next() >> 32) * static_cast<std::uint64_t>(count)) >> 32);
}

std::vector<double> resampleCounts(RandomSequence& random, std::size_t count) {
  std::vector<double> counts(count, 0.0);
  // The weights add up to count: for 3 items, {2, 0, 1} is one outcome.
  for (std::size_t i = 0; i < count; ++i) counts[random.below(count)] += 1.0;
  return counts;
}

}  // namespace korvenal::critical

// The bootstrap's draws: a small random sequence defined here in full
// (splitmix64), so that the same seed gives the same draws with every
// compiler and standard library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvenal::critical {

inline constexpr std::uint64_t BootstrapSeed = 0x6b6f7276656e616cULL;
inline constexpr int BootstrapResamples = 200;

class RandomSequence {
 public:
  explicit RandomSequence(std::uint64_t seed) : state(seed) {}
  std::uint64_t next();
  // An index below `count` (> 0), every one equally likely to within 2^-32.
  std::size_t below(std::size_t count);

 private:
  std::uint64_t state;
};

// `count` items drawn with replacement: how many times each was drawn.
std::vector<double> resampleCounts(RandomSequence& random, std::size_t count);

}  // namespace korvenal::critical

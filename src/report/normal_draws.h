// Standard normal numbers from a seed, the same on every platform and
// standard library: a 64-bit splitmix generator, uniform doubles from its top
// 53 bits, and Marsaglia's polar method with a logarithm of our own made of
// IEEE operations alone (the system's log may differ in its last bit from
// one library to the next). The same seed gives the same numbers everywhere.
#pragma once

#include <cstdint>

namespace korvenal::report {

class NormalDraws {
 public:
  explicit NormalDraws(std::uint64_t seed) : state(seed) {}

  // The next standard normal number.
  double next();

  // The next uniform number in [0, 1).
  double uniform();

 private:
  std::uint64_t nextBits();

  std::uint64_t state = 0;
  bool spareHeld = false;
  double spare = 0.0;
};

// The natural logarithm of x > 0 (finite), within a few units in the last
// place, from +, -, *, / and the exact scaling by powers of two alone.
double portableLog(double x);

}  // namespace korvenal::report

// What the generators of example files and exports share: a small random
// sequence defined here in full (splitmix64), so that the noise is the same
// on every platform and library, and printf-style text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace korvenal::example {

struct NoiseSource {
  std::uint64_t state;
  // Returns a value uniform in [-1, 1).
  double next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1.0p-52 - 1.0;
  }
};

// `pattern` with `values` put in, as printf does: format("%.2f K", 292.5) -> "292.50 K".
inline std::string format(const char* pattern, auto... values) {
  char line[512];
  std::snprintf(line, sizeof line, pattern, values...);
  return line;
}

}  // namespace korvenal::example

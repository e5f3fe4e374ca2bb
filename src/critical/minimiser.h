// A derivative-free minimiser for a few parameters (Nelder and Mead's
// simplex), restarted from its best point until a restart gains nothing:
// robust where the function has kinks or flat stretches and no gradient is
// at hand.
#pragma once

#include <array>
#include <cstddef>
#include <functional>

namespace korvenal::critical {

constexpr std::size_t SimplexDimension = 3;
using Parameters = std::array<double, SimplexDimension>;

struct Minimum {
  Parameters at{};
  double value = 0.0;
  int evaluations = 0;
};

struct MinimiserSettings {
  Parameters steps{};        // the first simplex: the start and the start moved by each step alone
  double tolerance = 1e-12;  // stop when the simplex's values differ by less than this, relatively
  int maxEvaluations = 4000;
  int maxRestarts = 6;
};

// The smallest value of `function` found from `start`. The function may
// return +infinity where it is not defined; the start must be finite there.
Minimum minimise(const std::function<double(const Parameters&)>& function, const Parameters& start,
                 const MinimiserSettings& settings);

}  // namespace korvenal::critical

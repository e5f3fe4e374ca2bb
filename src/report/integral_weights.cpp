#include "report/integral_weights.h"

#include <cassert>
#include <cstddef>

#include "records/layout_limits.h"

namespace korvenal::report {

namespace {

double wide(float value) { return static_cast<double>(value); }

}  // namespace

std::vector<double> integralWeights(std::span<const float> fields, float field) {
  std::vector<double> weights(fields.size(), 0.0);
  const double top = wide(field);
  const double reach = fieldReach(field);
  for (std::size_t k = 0; k + 1 < fields.size(); ++k) {
    const double a = wide(fields[k]);
    const double b = wide(fields[k + 1]);
    if (reach < b) {
      // The partial step: (B - a) (mu_a + m) / 2 with
      // m = ((b - B) mu_a + (B - a) mu_b) / (b - a).
      const double half = (top - a) * 0.5;
      weights[k] += half * (1.0 + (b - top) / (b - a));
      weights[k + 1] += half * ((top - a) / (b - a));
      return weights;
    }
    weights[k] += (b - a) * 0.5;
    weights[k + 1] += (b - a) * 0.5;
  }
  return weights;
}

double weightedSum(std::span<const double> weights, std::span<const double> moments) {
  // integralWeights gives one weight a point, and its callers pass the same
  // isotherm's moments: never a file's choice.
  assert(weights.size() == moments.size());
  double sum = 0.0;
  for (std::size_t k = 0; k < weights.size(); ++k) sum += weights[k] * moments[k];
  return sum;
}

}  // namespace korvenal::report

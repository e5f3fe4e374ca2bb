#include "report/cell_uncertainty.h"

#include <cassert>
#include <cmath>

#include "report/integral_weights.h"
#include "report/moment_scatter.h"

namespace korvenal::report {

namespace {

// sum_k c_k^2 u^2(mu_k) of one isotherm at one field.
double momentVariance(const IsothermTerms& isotherm, std::size_t field) {
  const std::vector<double>& weights = isotherm.weights[field];
  double sum = 0.0;
  for (std::size_t k = 0; k < weights.size(); ++k) {
    const double term = weights[k] * isotherm.momentUncertainties[k];
    sum += term * term;
  }
  return sum;
}

}  // namespace

IsothermTerms isothermTerms(const MeasuredIsotherm& isotherm, std::span<const float> fields,
                            const StatedErrors& stated) {
  IsothermTerms terms;
  terms.temperature = static_cast<double>(isotherm.nominalTemperature);
  terms.temperatureUncertainty = temperatureUncertainty(isotherm.points, stated);
  terms.momentUncertainties = momentUncertainties(isotherm.points, stated);
  std::vector<float> pointFields;
  for (const MeasuredPoint& point : isotherm.points) {
    pointFields.push_back(point.field);
    terms.moments.push_back(static_cast<double>(point.moment));
  }
  for (const float field : fields) {
    terms.weights.push_back(integralWeights(pointFields, field));
    terms.integrals.push_back(weightedSum(terms.weights.back(), terms.moments));
  }
  return terms;
}

double pairEntropyChange(const CellPair& pair, std::size_t field) {
  // UncertaintyModel::pair points at two of its own isotherms, whatever the
  // files; its pairs have two different temperatures and the mass is
  // refused unless finite and not 0, so the step and the scale are not 0.
  assert(pair.lower && pair.upper);
  const double step = pair.upper->temperature - pair.lower->temperature;
  return -(pair.upper->integrals[field] - pair.lower->integrals[field]) / (pair.mass * step);
}

double cellUncertainty(const CellPair& pair, std::size_t field) {
  assert(pair.lower && pair.upper);
  const double step = pair.upper->temperature - pair.lower->temperature;
  const double scale = pair.mass * step;
  const double s = pairEntropyChange(pair, field);
  const double uLower = pair.lower->temperatureUncertainty;
  const double uUpper = pair.upper->temperatureUncertainty;
  const double variance =
      (momentVariance(*pair.lower, field) + momentVariance(*pair.upper, field)) / (scale * scale) +
      s * s * (uLower * uLower + uUpper * uUpper) / (step * step);
  return std::sqrt(variance);
}

}  // namespace korvenal::report

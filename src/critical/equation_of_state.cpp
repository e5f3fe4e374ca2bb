#include "critical/equation_of_state.h"

#include <cmath>
#include <limits>

#include "critical/minimiser.h"

namespace korvenal::critical {

namespace {

// The first simplex's steps: in beta, in gamma, and in T_C as a share of it.
constexpr double BetaStep = 0.05;
constexpr double GammaStep = 0.1;
constexpr double CurieStepShare = 0.002;
// a and b are told apart while the normal equations' determinant stays
// above this share of the product of their diagonal.
constexpr double SmallestDeterminant = 1e-13;

bool withinLimits(const Exponents& e) {
  return e.beta >= SmallestExponent && e.beta <= LargestBeta && e.gamma >= SmallestExponent &&
         e.gamma <= LargestGamma && e.curieTemperature > 0.0 && std::isfinite(e.curieTemperature);
}

double weightOf(const std::vector<double>& weights, std::size_t isotherm) {
  return weights.empty() ? 1.0 : weights[isotherm];
}

}  // namespace

std::vector<StatePoint> statePoints(const std::vector<MagnetisationIsotherm>& isotherms) {
  std::vector<StatePoint> points;
  for (std::size_t i = 0; i < isotherms.size(); ++i) {
    for (const FieldPoint& point : isotherms[i].points) {
      points.push_back(
          {std::log(point.field / point.moment), std::log(point.moment), isotherms[i].temperature, i});
    }
  }
  return points;
}

double StateFit::misfit() const { return std::sqrt(meanSquare); }

double StateFit::searched() const { return exponents.gamma * exponents.gamma * meanSquare; }

StateFit stateCoefficients(const std::vector<StatePoint>& points, const Exponents& exponents,
                           const std::vector<double>& weights) {
  StateFit fit;
  fit.exponents = exponents;
  if (!withinLimits(exponents)) return fit;
  // With y = (H/M)^(1/gamma), u = eps / y and v = M^(1/beta) / y the
  // residual is r = 1 - a u - b v: a linear least-squares problem.
  struct Terms {
    double weight, eps, y, x;
  };
  std::vector<Terms> terms;
  terms.reserve(points.size());
  double suu = 0.0;
  double suv = 0.0;
  double svv = 0.0;
  double su = 0.0;
  double sv = 0.0;
  double total = 0.0;
  for (const StatePoint& p : points) {
    const double w = weightOf(weights, p.isotherm);
    if (w == 0.0) continue;
    const Terms t{w, (p.temperature - exponents.curieTemperature) / exponents.curieTemperature,
                  std::exp(p.logRatio / exponents.gamma), std::exp(p.logMoment / exponents.beta)};
    const double u = t.eps / t.y;
    const double v = t.x / t.y;
    suu += w * u * u;
    suv += w * u * v;
    svv += w * v * v;
    su += w * u;
    sv += w * v;
    total += w;
    terms.push_back(t);
  }
  const double determinant = suu * svv - suv * suv;
  if (!(total > 0.0) || !(determinant > SmallestDeterminant * suu * svv) || !std::isfinite(determinant)) {
    return fit;
  }
  fit.a = (su * svv - sv * suv) / determinant;
  fit.b = (suu * sv - suv * su) / determinant;
  // The residuals summed again rather than expanded: near a perfect fit
  // the expansion would lose every digit.
  double squares = 0.0;
  for (const Terms& t : terms) {
    const double r = 1.0 - (fit.a * t.eps + fit.b * t.x) / t.y;
    squares += t.weight * r * r;
  }
  fit.meanSquare = squares / total;
  fit.ok = std::isfinite(fit.meanSquare);
  return fit;
}

StateFit fitEquationOfState(const std::vector<StatePoint>& points, const std::vector<Exponents>& starts,
                            const std::vector<double>& weights, double tolerance) {
  const auto misfitAt = [&](const Parameters& p) {
    const StateFit fit = stateCoefficients(points, {p[0], p[1], p[2]}, weights);
    return fit.ok ? fit.searched() : std::numeric_limits<double>::infinity();
  };
  StateFit best;
  for (const Exponents& start : starts) {
    MinimiserSettings settings;
    settings.tolerance = tolerance;
    settings.steps = {BetaStep, GammaStep, CurieStepShare * start.curieTemperature};
    const Minimum found = minimise(misfitAt, {start.beta, start.gamma, start.curieTemperature}, settings);
    const StateFit fit = stateCoefficients(points, {found.at[0], found.at[1], found.at[2]}, weights);
    if (fit.ok && (!best.ok || fit.searched() < best.searched())) best = fit;
  }
  return best;
}

}  // namespace korvenal::critical

// The Arrott-Noakes equation of state fitted to all chosen points at once:
//   (H/M)^(1/gamma) = a eps + b M^(1/beta),   eps = (T - T_C) / T_C.
// For given beta, gamma, T_C the coefficients a and b are linear: they
// minimise the sum of the squared relative residuals
//   r = ((H/M)^(1/gamma) - a eps - b M^(1/beta)) / (H/M)^(1/gamma)
// in closed form. beta, gamma and T_C minimise the mean of r^2 from several
// starts.
#pragma once

#include <cstddef>
#include <vector>

#include "critical/critical_data.h"

namespace korvenal::critical {

// The exponents the fit accepts; outside them the misfit counts as infinite.
inline constexpr double SmallestExponent = 0.05;
inline constexpr double LargestBeta = 3.0;
inline constexpr double LargestGamma = 8.0;

// The chosen points in the form the fit uses, each with its isotherm.
struct StatePoint {
  double logRatio = 0.0;   // ln(H/M)
  double logMoment = 0.0;  // ln M
  double temperature = 0.0;
  std::size_t isotherm = 0;
};

std::vector<StatePoint> statePoints(const std::vector<MagnetisationIsotherm>& isotherms);

struct StateFit {
  bool ok = false;
  Exponents exponents;
  double a = 0.0;
  double b = 0.0;
  double meanSquare = 0.0;  // mean of r^2
  double misfit() const;    // sqrt of meanSquare: the rms relative residual
  // What the search over beta, gamma and T_C minimises: the mean of
  // (gamma r)^2, the relative residual carried from (H/M)^(1/gamma) to H/M
  // (to first order). r alone shrinks as gamma grows (a relative change x
  // of H/M changes (H/M)^(1/gamma) by x / gamma), so on noisy data its
  // minimum runs off to large gamma and a far T_C.
  double searched() const;
};

// The best a and b for `exponents` and the mean of r^2 they leave; the
// points of isotherm i count weights[i] times (all once when `weights` is
// empty). Not ok where the exponents lie outside their limits or a and b
// cannot be told apart.
StateFit stateCoefficients(const std::vector<StatePoint>& points, const Exponents& exponents,
                           const std::vector<double>& weights = {});

// The fit of beta, gamma and T_C from each start in turn; the best one. The
// search stops when its misfits agree to `tolerance` (relative).
inline constexpr double FullTolerance = 1e-12;
StateFit fitEquationOfState(const std::vector<StatePoint>& points, const std::vector<Exponents>& starts,
                            const std::vector<double>& weights = {}, double tolerance = FullTolerance);

}  // namespace korvenal::critical

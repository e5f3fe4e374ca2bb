// The modified Arrott plot: on each isotherm the straight line of M^(1/beta)
// against (H/M)^(1/gamma). Below T_C it meets the M^(1/beta) axis at
// M_S^(1/beta) (the spontaneous magnetisation); above T_C it meets the
// (H/M)^(1/gamma) axis at (1/chi0)^(1/gamma) (the initial inverse
// susceptibility). The power laws M_S = M0 (-eps)^beta and
// 1/chi0 = (h0/M0) eps^gamma then give beta, gamma and a T_C from each side,
// and the plot is drawn again with them until beta and gamma settle.
#pragma once

#include <cstddef>
#include <vector>

#include "critical/critical_data.h"
#include "critical/line_fit.h"

namespace korvenal::critical {

// One isotherm's value read off its line, with its standard error.
struct SideValue {
  double temperature = 0.0;
  double value = 0.0;  // M_S (A m^2/kg) or 1/chi0 (T kg / (A m^2))
  double error = 0.0;
  double weight = 1.0;  // the isotherm counts this many times
};

// The values of both sides. An isotherm whose line crosses within two
// standard errors of the origin sits on T_C and gives neither.
struct ArrottIntercepts {
  std::vector<SideValue> spontaneous;            // below T_C, rising temperature
  std::vector<SideValue> inverseSusceptibility;  // above T_C, rising temperature
};

// The line of one isotherm in the plot of `exponents`.
LineFit arrottLine(const MagnetisationIsotherm& isotherm, double beta, double gamma);

// Both sides' values for `beta` and `gamma`: M_S from the isotherms below
// `curie` whose line meets the M^(1/beta) axis above 0, 1/chi0 from those
// above it whose line meets the other axis; isotherm i counts weights[i]
// times (once each when `weights` is empty; not at all when 0).
ArrottIntercepts arrottIntercepts(const std::vector<MagnetisationIsotherm>& isotherms, double beta,
                                  double gamma, double curie, const std::vector<double>& weights = {});

// value = amplitude |T - T_C|^exponent, fitted as a straight line in
// logarithms weighted by each value's inverse variance, T_C chosen to leave
// the smallest weighted sum of squares (above every temperature for the
// spontaneous side, below every one for the other).
struct PowerLaw {
  bool ok = false;  // three temperatures at least
  double exponent = 0.0;
  double amplitude = 0.0;
  double curieTemperature = 0.0;
  double misfit = 0.0;  // rms relative deviation of the values from the law
};

enum class Side { BelowCurie, AboveCurie };

PowerLaw fitPowerLaw(const std::vector<SideValue>& values, Side side);

// The iteration: from `start`, until beta and gamma change by less than
// Settled, or MostArrottSteps; the sides split at the start's T_C, then at
// the mean of the two sides' T_C.
inline constexpr double Settled = 1e-4;
inline constexpr int MostArrottSteps = 100;

struct ModifiedArrott {
  bool ok = false;
  bool settled = false;
  int steps = 0;
  Exponents exponents;  // T_C: the mean of the two sides'
  double curieBelow = 0.0;
  double curieAbove = 0.0;
  double misfit = 0.0;  // rms over both sides' values
  PowerLaw spontaneous;
  PowerLaw susceptibility;
  ArrottIntercepts intercepts;  // of the final exponents
};

ModifiedArrott iterateModifiedArrott(const std::vector<MagnetisationIsotherm>& isotherms,
                                     const Exponents& start, const std::vector<double>& weights = {});

// T_C from the mean-field Arrott plot (M^2 against H/M): where the lines'
// intercepts change sign between neighbouring isotherms, interpolated
// linearly; the coldest or hottest isotherm when they never do; `fallback`
// when no isotherm has a line.
double arrottCurieEstimate(const std::vector<MagnetisationIsotherm>& isotherms, double fallback);

}  // namespace korvenal::critical

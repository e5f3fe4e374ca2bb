// The first-order model behind the second example data set: a Landau free
// energy per unit mass with a negative fourth-order term,
//   G(M) = 1/2 a (T - T0) M^2 + 1/4 b M^4 + 1/6 c M^6 - B M,   b < 0 < c,
// whose equilibrium magnetisation is the global minimum of G over M >= 0.
// At zero field M jumps from Mc to 0 at Tc = T0 + 3 b^2 / (16 a c); a field
// moves the jump to higher temperatures, so an isotherm above Tc jumps at a
// critical field (a field-induced transition). Its entropy is
// S = -dG/dT = -1/2 a M^2 plus terms without M, so the isothermal entropy
// change is exact in closed form:
//   -dS(T, B) = 1/2 a (M(T, B)^2 - M(T, 0)^2).
//
// Units: temperature in K, B (mu0 H) in T, M in A m^2/kg (numerically emu/g),
// G in J/kg, -dS in J/(kg K); a in J/(kg K) per (A m^2/kg)^2.
//
// The constants: Mc = 7.5 A m^2/kg, Tc - T0 = 2 K with T0 = 280 K, and
// a Mc = 0.5 J/(kg K) per A m^2/kg, so that the jump's entropy 1/2 a Mc^2 is
// 1.9 J/(kg K) and the jump moves by about 2 / (a Mc) = 4 K per tesla
// (dTc/dB = dM / dS) while it shrinks; the 0-5 T curve of -dS peaks near
// 4 J/(kg K) just above Tc. Mc^2 = -3b / (4c) and Tc - T0 = c Mc^4 / (3a)
// give b and c.
#pragma once

#include <cmath>

namespace korvenal::example::landau {

constexpr double JumpMagnetisation = 7.5;       // Mc, A m^2/kg
constexpr double JumpWidth = 2.0;               // Tc - T0, K
constexpr double ReferenceTemperature = 280.0;  // T0, K
constexpr double A = 0.5 / JumpMagnetisation;   // J/(kg K) per (A m^2/kg)^2
constexpr double C =
    3.0 * A * JumpWidth / (JumpMagnetisation * JumpMagnetisation * JumpMagnetisation * JumpMagnetisation);
constexpr double B = -4.0 * C * JumpMagnetisation * JumpMagnetisation / 3.0;
constexpr double TransitionTemperature = ReferenceTemperature + JumpWidth;  // Tc at zero field, K

// G(M) at temperature T and field `field` (mu0 H), J/kg.
inline double freeEnergy(double m, double temperature, double field) {
  const double m2 = m * m;
  return 0.5 * A * (temperature - ReferenceTemperature) * m2 + 0.25 * B * m2 * m2 + C * m2 * m2 * m2 / 6.0 -
         field * m;
}

// dG/dM and d2G/dM2.
inline double slope(double m, double temperature, double field) {
  return A * (temperature - ReferenceTemperature) * m + B * m * m * m + C * m * m * m * m * m - field;
}
inline double curvature(double m, double temperature) {
  return A * (temperature - ReferenceTemperature) + 3.0 * B * m * m + 5.0 * C * m * m * m * m;
}

// The largest magnetisation the scan looks at: G rises as M^6 beyond it for
// every temperature and field the example uses.
constexpr double ScanLimit = 4.0 * JumpMagnetisation;
constexpr int ScanSteps = 4000;

// The equilibrium magnetisation, A m^2/kg: the lowest G on a fine scan of
// [0, ScanLimit], then Newton's method on dG/dM = 0 from there while the
// curvature is positive (a minimum) and the steps shrink.
inline double magnetisation(double temperature, double field) {
  double best = 0.0;
  double lowest = freeEnergy(0.0, temperature, field);
  for (int i = 1; i <= ScanSteps; ++i) {
    const double m = ScanLimit * i / ScanSteps;
    const double g = freeEnergy(m, temperature, field);
    if (g < lowest) {
      lowest = g;
      best = m;
    }
  }
  double m = best;
  double lastStep = ScanLimit;
  for (int i = 0; i < 100; ++i) {
    const double bend = curvature(m, temperature);
    if (!(bend > 0.0)) break;
    const double next = m - slope(m, temperature, field) / bend;
    const double step = std::fabs(next - m);
    if (!(next >= 0.0) || step >= lastStep) break;
    m = next;
    lastStep = step;
    if (step == 0.0) break;
  }
  return m;
}

// -dS(T, B) for the field change 0 -> B, J/(kg K).
inline double entropyChange(double temperature, double field) {
  const double inField = magnetisation(temperature, field);
  const double atZero = magnetisation(temperature, 0.0);
  return 0.5 * A * (inField * inField - atZero * atZero);
}

}  // namespace korvenal::example::landau

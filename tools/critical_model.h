// The magnet of the critical-exponent sets: the Arrott-Noakes equation of
// state, exact at every field and temperature,
//   H = M (a eps + b M^(1/beta))^gamma,   eps = (T - T_C) / T_C,
// with H the field in tesla and M the magnetisation in A m^2/kg (emu/g).
// The amplitudes follow from two numbers a reader can picture: the
// spontaneous magnetisation M_S = M0 (-eps)^beta below T_C, and the critical
// isotherm H = D M^delta (delta = 1 + gamma / beta) reaching CriticalMoment
// at CriticalField. Then b = D^(1/gamma) and a = b M0^(1/beta); above T_C
// the initial inverse susceptibility is (a eps)^gamma.
#pragma once

#include <cmath>

namespace korvenal::example::critical {

constexpr double SpontaneousAmplitude = 120.0;  // M0, A m^2/kg
constexpr double CriticalMoment = 40.0;         // M on the critical isotherm at CriticalField, A m^2/kg
constexpr double CriticalField = 5.0;           // T

struct ArrottNoakes {
  double beta = 0.5;
  double gamma = 1.0;
  double curieTemperature = 300.0;  // T_C, K

  double delta() const { return 1.0 + gamma / beta; }
  double b() const { return std::pow(CriticalField / std::pow(CriticalMoment, delta()), 1.0 / gamma); }
  double a() const { return b() * std::pow(SpontaneousAmplitude, 1.0 / beta); }

  // The field (T) that holds magnetisation `m` at temperature `temperature`;
  // 0 at or below the spontaneous magnetisation.
  double field(double temperature, double m) const {
    const double inner = a() * reduced(temperature) + b() * std::pow(m, 1.0 / beta);
    return inner > 0.0 ? m * std::pow(inner, gamma) : 0.0;
  }

  // The spontaneous magnetisation: M0 (-eps)^beta below T_C, 0 above.
  double spontaneous(double temperature) const {
    const double e = reduced(temperature);
    return e < 0.0 ? SpontaneousAmplitude * std::pow(-e, beta) : 0.0;
  }

  // The magnetisation at `temperature` in `field` (T >= 0): the root of
  // field(T, M) = H, which rises with M above the spontaneous magnetisation.
  // A bracket [M_S, high] is found by doubling, then halved 200 times (or
  // until it holds no double between its ends): safe whatever the exponents.
  double magnetisation(double temperature, double fieldTesla) const {
    double low = spontaneous(temperature);
    if (!(fieldTesla > 0.0)) return low;
    double high = low > 0.0 ? 2.0 * low : 1.0;
    while (field(temperature, high) < fieldTesla) high *= 2.0;
    for (int i = 0; i < 200; ++i) {
      const double middle = 0.5 * (low + high);
      if (!(middle > low && middle < high)) break;
      (field(temperature, middle) < fieldTesla ? low : high) = middle;
    }
    return 0.5 * (low + high);
  }

  double reduced(double temperature) const { return (temperature - curieTemperature) / curieTemperature; }
};

}  // namespace korvenal::example::critical

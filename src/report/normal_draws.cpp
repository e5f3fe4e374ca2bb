#include "report/normal_draws.h"

#include <cassert>
#include <cmath>

namespace korvenal::report {

namespace {

constexpr double Ln2 = 0.6931471805599453094;
constexpr double Sqrt2 = 1.4142135623730950488;

}  // namespace

std::uint64_t NormalDraws::nextBits() {
  state += 0x9e3779b97f4a7c15ULL;
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

double NormalDraws::uniform() { return static_cast<double>(nextBits() >> 11) * 0x1.0p-53; }

double NormalDraws::next() {
  if (spareHeld) {
    spareHeld = false;
    return spare;
  }
  double u = 0.0;
  double v = 0.0;
  double s = 0.0;
  do {
    u = 2.0 * uniform() - 1.0;
    v = 2.0 * uniform() - 1.0;
    s = u * u + v * v;
  } while (s >= 1.0 || s == 0.0);
  // sqrt is correctly rounded in IEEE arithmetic, so the same everywhere.
  const double scale = std::sqrt(-2.0 * portableLog(s) / s);
  spare = v * scale;
  spareHeld = true;
  return u * scale;
}

// x = m 2^e with m in [sqrt(1/2), sqrt(2)); ln m = 2 atanh(t), t = (m - 1) / (m + 1),
// |t| < 0.172, summed as 2 (t + t^3/3 + t^5/5 + ...) until the terms vanish.
double portableLog(double x) {
  // Called with the polar method's s, drawn until 0 < s < 1: no input
  // reaches it.
  assert(x > 0.0 && std::isfinite(x));
  int exponent = 0;
  double m = std::frexp(x, &exponent);  // [0.5, 1), exact
  if (m < Sqrt2 / 2.0) {
    m *= 2.0;
    exponent -= 1;
  }
  const double t = (m - 1.0) / (m + 1.0);
  const double t2 = t * t;
  double power = t;
  double sum = 0.0;
  for (int k = 1; k < 60; k += 2) {
    const double term = power / k;
    sum += term;
    if (std::fabs(term) < 1e-18 * std::fabs(sum)) break;
    power *= t2;
  }
  return 2.0 * sum + exponent * Ln2;
}

}  // namespace korvenal::report

// The values korvenal-critical works on: isotherms as magnetisation per gram
// against field in tesla, and a set of critical exponents with their Curie
// temperature.
#pragma once

#include <vector>

namespace korvenal::critical {

struct FieldPoint {
  double field = 0.0;   // mu0 H, T
  double moment = 0.0;  // M, A m^2/kg (emu/g)
};

struct MagnetisationIsotherm {
  double temperature = 0.0;        // K, the control file's
  std::vector<FieldPoint> points;  // in rising field
};

struct Exponents {
  double beta = 0.0;
  double gamma = 0.0;
  double curieTemperature = 0.0;  // T_C, K
};

// The critical isotherm's exponent that scaling gives: delta = 1 + gamma / beta.
inline double widomDelta(const Exponents& exponents) { return 1.0 + exponents.gamma / exponents.beta; }

}  // namespace korvenal::critical

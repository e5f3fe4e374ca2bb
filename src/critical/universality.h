// The universality classes a ferromagnet's exponents are compared with, and
// the magnetocaloric link: at T_C the field exponent of -dS is
//   n(T_C) = 1 + (beta - 1) / (beta + gamma).
#pragma once

#include <array>
#include <string_view>

namespace korvenal::critical {

struct UniversalityClass {
  std::string_view name;
  double beta = 0.0;
  double gamma = 0.0;
};

inline constexpr std::array<UniversalityClass, 4> UniversalityClasses = {{
    {"mean field", 0.5, 1.0},
    {"3D Heisenberg", 0.365, 1.386},
    {"3D Ising", 0.326, 1.237},
    {"tricritical mean field", 0.25, 1.0},
}};

struct NearestClass {
  const UniversalityClass* universality = nullptr;
  double distance = 0.0;  // sqrt((beta - beta_c)^2 + (gamma - gamma_c)^2)
};

// The class nearest (beta, gamma), the first one on a tie.
NearestClass nearestClass(double beta, double gamma);

inline double fieldExponentAtCurie(double beta, double gamma) { return 1.0 + (beta - 1.0) / (beta + gamma); }

}  // namespace korvenal::critical

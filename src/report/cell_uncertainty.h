// The standard uncertainty of each cell of the table, analytically. korvenal's
// integral A_j(B) = sum_k c_jk(B) mu_k is linear in the moments, so with
// s = -(A_{j+1} - A_j) / (m dT), dT = T_{j+1} - T_j:
//   u^2(s) = (sum_k c_{j,k}^2 u^2(mu_{j,k}) + sum_k c_{j+1,k}^2 u^2(mu_{j+1,k})) / (m dT)^2
//          + s^2 (u^2(T_j) + u^2(T_{j+1})) / dT^2
// in J/(kg K) for moments in emu, fields in T, the mass in g.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "report/measured_run.h"

namespace korvenal::report {

// One isotherm made ready for the uncertainties of its cells.
struct IsothermTerms {
  double temperature = 0.0;                  // K, the control file's
  double temperatureUncertainty = 0.0;       // u(T), K
  std::vector<double> moments;               // emu, per point
  std::vector<double> momentUncertainties;   // u(mu), emu, per point
  std::vector<std::vector<double>> weights;  // c_k(B) per table field, per point
  std::vector<double> integrals;             // A(B) per table field, emu T
};

IsothermTerms isothermTerms(const MeasuredIsotherm& isotherm, std::span<const float> fields,
                            const StatedErrors& stated);

// The two isotherms of a table row and the mass.
struct CellPair {
  const IsothermTerms* lower = nullptr;
  const IsothermTerms* upper = nullptr;
  double mass = 0.0;  // g
};

// s of `field` (from 0) from the isotherms, in exact arithmetic.
double pairEntropyChange(const CellPair& pair, std::size_t field);

// u(s) of `field` (from 0).
double cellUncertainty(const CellPair& pair, std::size_t field);

}  // namespace korvenal::report

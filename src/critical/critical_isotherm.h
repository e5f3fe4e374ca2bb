// The critical isotherm: at T_C, M = (H / D)^(1/delta), so ln M against ln H
// is a straight line of slope 1/delta. Taken on the chosen points of the
// isotherm nearest T_C. That isotherm lies off T_C, and its slope with it:
// the slope of the nearest isotherm on the other side of T_C, interpolated
// linearly in temperature to T_C, shows by how much, and the difference
// joins the uncertainty.
#pragma once

#include <cstddef>
#include <vector>

#include "critical/critical_data.h"
#include "critical/line_fit.h"

namespace korvenal::critical {

struct CriticalIsotherm {
  bool ok = false;  // an isotherm with three points at least
  std::size_t isotherm = 0;
  double temperature = 0.0;
  double delta = 0.0;
  double deltaError = 0.0;   // the two below in quadrature
  double fitError = 0.0;     // from the slope's standard error
  double offsetError = 0.0;  // |delta - delta interpolated to T_C|; 0 without an isotherm across T_C
  double misfit = 0.0;       // rms residual of ln M: a relative deviation of M
  LineFit line;              // ln M against ln H
};

CriticalIsotherm criticalIsotherm(const std::vector<MagnetisationIsotherm>& isotherms,
                                  double curieTemperature);

}  // namespace korvenal::critical

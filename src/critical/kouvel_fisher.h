// The Kouvel-Fisher method: with Y(T) = value / (d value / dT) the power law
// value = A |T - T_C|^p gives Y = (T - T_C) / p, a straight line of slope
// 1/p crossing zero at T_C, whatever A. Applied to M_S below T_C (p = beta)
// and to 1/chi0 above (p = gamma), both from the modified Arrott plot.
#pragma once

#include <vector>

#include "critical/critical_data.h"
#include "critical/line_fit.h"
#include "critical/modified_arrott.h"

namespace korvenal::critical {

struct KouvelFisherLine {
  bool ok = false;                // three points at least
  std::vector<LinePoint> points;  // (T, Y) at each inner temperature
  LineFit line;
  double exponent = 0.0;  // 1 / slope
  double curieTemperature = 0.0;
};

// The derivative at each inner temperature is the slope of the parabola
// through it and its two neighbours; the coldest and the hottest value have
// none. Values at one temperature (a value drawn twice) count once, with
// their weight.
KouvelFisherLine kouvelFisherLine(const std::vector<SideValue>& values);

struct KouvelFisher {
  bool ok = false;
  KouvelFisherLine below;  // from M_S: beta
  KouvelFisherLine above;  // from 1/chi0: gamma
  Exponents exponents;     // T_C: the mean of the two lines'
  double misfit = 0.0;     // rms residual of both lines over rms |Y|
};

KouvelFisher kouvelFisher(const ArrottIntercepts& intercepts);

}  // namespace korvenal::critical

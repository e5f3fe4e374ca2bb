// The universal curve of the entropy change: each field's curve scaled by its
// peak and placed on a temperature axis measured in its own half-widths, so
// that the curves of a second-order transition fall onto one.
//   y' = -dS / peak
//   theta = -(T - T_peak) / (T_cold - T_peak)  for T <= T_peak   (-1 at T_cold)
//   theta =  (T - T_peak) / (T_hot - T_peak)   above             ( 1 at T_hot)
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "report/figures.h"
#include "report/report_table.h"

namespace korvenal::report {

struct UniversalPoint {
  double theta = 0.0;
  double scaled = 0.0;  // -dS / peak
  std::size_t row = 0;  // index into ReportTable::rows
};

// One field's universal curve, its points in the order of theta.
using UniversalCurve = std::vector<UniversalPoint>;

// The grid the collapse is measured on: theta from -1.5 to 2.5 by 0.05.
inline constexpr int SpreadGridFirst = -30;  // in twentieths
inline constexpr int SpreadGridLast = 50;
inline constexpr double SpreadGridDivisor = 20.0;

struct UniversalCurves {
  // Per field of the table; nothing for a field without a peak above 0 and
  // both half-peak temperatures.
  std::vector<std::optional<UniversalCurve>> fields;
  // The largest difference between the fields' y' (each curve straight
  // between its points) at a grid point that two curves or more cover, the
  // lowest field left out (its curve is the noisiest); nothing when no grid
  // point is covered twice.
  Cell collapseSpread;
};

UniversalCurves universalCurves(const ReportTable& table, const ReportFigures& figures);

}  // namespace korvenal::report

// One field's curve: the table's (temperature, value) points sorted by
// temperature, ascending, and straight between neighbouring points.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "report/report_table.h"

namespace korvenal::report {

struct CurvePoint {
  double temperature = 0.0;  // K
  double value = 0.0;        // -dS, J/(kg K)
  std::size_t row = 0;       // index into ReportTable::rows
};

using Curve = std::vector<CurvePoint>;

// The points of field `field` (from 0), rows with asterisks in the
// temperature or in this field's cell left out, sorted by temperature; rows
// of equal temperature keep their table order. Requires field < fields.size().
Curve fieldCurve(const ReportTable& table, std::size_t field);

// The lowest temperature that two points share, if any. Requires a sorted
// curve.
std::optional<double> repeatedTemperature(const Curve& curve);

// The index of the largest value; on a tie, the first (the lowest
// temperature); 0 for an empty curve.
std::size_t peakIndex(const Curve& curve);

// The exact integral of the curve from `low` to `high`, both inside the
// curve's range; 0 when low >= high. Requires no repeated temperatures.
double integral(const Curve& curve, double low, double high);

// Where the curve first falls to `level` or below, walking from point
// `start` towards lower temperatures (step -1) or higher ones (step +1):
// the crossing on the line between that point and its inner neighbour.
// Nothing when no point of that side lies at or below the level, or when
// the value of point `start` does not lie above `level`.
std::optional<double> crossingBelow(const Curve& curve, std::size_t start, int step, double level);

// The largest mean of the curve over a window [a, a + width] inside its
// temperature range; nothing when the range is narrower than `width` or
// width is not above 0. Requires no repeated temperatures. Linear in the
// points.
std::optional<double> largestWindowMean(const Curve& curve, double width);

}  // namespace korvenal::report

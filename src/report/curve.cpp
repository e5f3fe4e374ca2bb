#include "report/curve.h"

#include <algorithm>
#include <cassert>

namespace korvenal::report {

namespace {

// The value on the line through points a and b at temperature t.
double onLine(const CurvePoint& a, const CurvePoint& b, double t) {
  return a.value + (t - a.temperature) * (b.value - a.value) / (b.temperature - a.temperature);
}

// The mean of the curve over [low, low + width].
double windowMean(const Curve& curve, double low, double width) {
  return integral(curve, low, low + width) / width;
}

// Window starts where the window's mean changes its formula: the range's
// ends, and every start that puts one window end on a point. Sorted.
std::vector<double> windowBreakpoints(const Curve& curve, double width) {
  const double first = curve.front().temperature;
  const double last = curve.back().temperature - width;
  std::vector<double> starts = {first, last};
  for (const CurvePoint& point : curve) {
    for (const double start : {point.temperature, point.temperature - width}) {
      if (start > first && start < last) starts.push_back(start);
    }
  }
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  return starts;
}

}  // namespace

Curve fieldCurve(const ReportTable& table, std::size_t field) {
  assert(field < table.fields.size());
  Curve curve;
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const TableRow& row = table.rows[r];
    if (row.temperature && row.values[field]) curve.push_back({*row.temperature, *row.values[field], r});
  }
  std::stable_sort(curve.begin(), curve.end(),
                   [](const CurvePoint& a, const CurvePoint& b) { return a.temperature < b.temperature; });
  return curve;
}

std::optional<double> repeatedTemperature(const Curve& curve) {
  for (std::size_t k = 0; k + 1 < curve.size(); ++k) {
    if (curve[k].temperature == curve[k + 1].temperature) return curve[k].temperature;
  }
  return std::nullopt;
}

std::size_t peakIndex(const Curve& curve) {
  assert(!curve.empty());
  std::size_t peak = 0;
  for (std::size_t k = 1; k < curve.size(); ++k) {
    if (curve[k].value > curve[peak].value) peak = k;
  }
  return peak;
}

double valueAt(const Curve& curve, double temperature) {
  assert(!curve.empty());
  if (temperature <= curve.front().temperature) return curve.front().value;
  if (temperature >= curve.back().temperature) return curve.back().value;
  std::size_t k = 0;
  while (curve[k + 1].temperature < temperature) ++k;
  return onLine(curve[k], curve[k + 1], temperature);
}

double integral(const Curve& curve, double low, double high) {
  assert(low <= high);
  double sum = 0.0;
  for (std::size_t k = 0; k + 1 < curve.size(); ++k) {
    const double from = std::max(low, curve[k].temperature);
    const double to = std::min(high, curve[k + 1].temperature);
    if (from >= to) continue;
    // Exact on a straight piece: width times the mean of the end values.
    sum += (to - from) * (onLine(curve[k], curve[k + 1], from) + onLine(curve[k], curve[k + 1], to)) / 2.0;
  }
  return sum;
}

std::optional<double> crossingBelow(const Curve& curve, std::size_t start, int step, double level) {
  assert(start < curve.size() && curve[start].value > level);
  for (std::size_t k = start; step < 0 ? k > 0 : k + 1 < curve.size();) {
    const CurvePoint& inner = curve[k];
    k = step < 0 ? k - 1 : k + 1;
    const CurvePoint& outer = curve[k];
    if (outer.value <= level) {
      // T = T_in + (level - v_in)(T_out - T_in)/(v_out - v_in); v_out < v_in here.
      return inner.temperature +
             (level - inner.value) * (outer.temperature - inner.temperature) / (outer.value - inner.value);
    }
  }
  return std::nullopt;
}

std::optional<double> largestWindowMean(const Curve& curve, double width) {
  assert(width > 0.0);
  if (curve.empty() || curve.back().temperature - curve.front().temperature < width) {
    return std::nullopt;
  }
  // Between neighbouring breakpoints both window ends move along straight
  // pieces, so the mean is a parabola in the start a whose slope,
  // (f(a + width) - f(a)) / width, is straight too: its largest value lies at
  // a breakpoint or where that slope changes from rising to falling.
  const std::vector<double> starts = windowBreakpoints(curve, width);
  const auto slope = [&](double a) { return valueAt(curve, a + width) - valueAt(curve, a); };
  double best = windowMean(curve, starts.front(), width);
  for (std::size_t j = 0; j < starts.size(); ++j) {
    best = std::max(best, windowMean(curve, starts[j], width));
    if (j + 1 == starts.size()) break;
    const double rising = slope(starts[j]);
    const double falling = slope(starts[j + 1]);
    if (rising > 0.0 && falling < 0.0) {
      const double top = starts[j] + rising * (starts[j + 1] - starts[j]) / (rising - falling);
      best = std::max(best, windowMean(curve, top, width));
    }
  }
  return best;
}

}  // namespace korvenal::report

#include "report/curve.h"

#include <algorithm>

namespace korvenal::report {

namespace {

// The value on the line through points a and b at temperature t.
double onLine(const CurvePoint& a, const CurvePoint& b, double t) {
  return a.value + (t - a.temperature) * (b.value - a.value) / (b.temperature - a.temperature);
}

// The straight pieces of a curve that hold temperatures that never
// decrease, found by walking forward, so that a sweep over the whole range
// costs one pass. Needs two points or more.
class PieceWalk {
 public:
  explicit PieceWalk(const Curve& walked) : curve(walked) {}

  // The piece that holds t (the first or the last one beyond the curve).
  std::size_t pieceOf(double t) {
    while (piece + 2 < curve.size() && curve[piece + 1].temperature <= t) ++piece;
    return piece;
  }

  double value(double t) {
    const std::size_t k = pieceOf(t);
    return onLine(curve[k], curve[k + 1], std::clamp(t, curve[k].temperature, curve[k + 1].temperature));
  }

 private:
  const Curve& curve;
  std::size_t piece = 0;
};

// The area under the curve from a to b (a <= b, both inside the curve): the
// parts of the pieces that hold a and b exactly, and the whole pieces
// between them from the running areas, so that no large area is taken from
// another when a and b share a piece.
double windowArea(const Curve& curve, const std::vector<double>& areas, PieceWalk& low, PieceWalk& high,
                  double a, double b) {
  const std::size_t i = low.pieceOf(a);
  const std::size_t j = high.pieceOf(b);
  const double fa = low.value(a);
  const double fb = high.value(b);
  if (i == j) return (b - a) * (fa + fb) / 2.0;
  const double head = (curve[i + 1].temperature - a) * (fa + curve[i + 1].value) / 2.0;
  const double tail = (b - curve[j].temperature) * (curve[j].value + fb) / 2.0;
  return head + (areas[j] - areas[i + 1]) + tail;
}

// The area under the curve from its first point to each point.
std::vector<double> areasToPoints(const Curve& curve) {
  std::vector<double> areas(curve.size(), 0.0);
  for (std::size_t k = 1; k < curve.size(); ++k) {
    const CurvePoint& a = curve[k - 1];
    const CurvePoint& b = curve[k];
    areas[k] = areas[k - 1] + (b.temperature - a.temperature) * (a.value + b.value) / 2.0;
  }
  return areas;
}

// Window starts where the window's mean changes its formula: the range's
// ends, and every start that puts one window end on a point; sorted, made
// by merging the two sorted sequences of starts.
std::vector<double> windowBreakpoints(const Curve& curve, double width) {
  const double first = curve.front().temperature;
  const double last = curve.back().temperature - width;
  std::vector<double> starts = {first};
  std::size_t lower = 0;  // the next point as a window's lower end
  std::size_t upper = 0;  // the next point as a window's upper end
  for (;;) {
    const bool lowerLeft = lower < curve.size() && curve[lower].temperature < last;
    const bool upperLeft = upper < curve.size() && curve[upper].temperature - width < last;
    if (!lowerLeft && !upperLeft) break;
    const bool takeLower =
        lowerLeft && (!upperLeft || curve[lower].temperature <= curve[upper].temperature - width);
    const double start = takeLower ? curve[lower++].temperature : curve[upper++].temperature - width;
    if (start > starts.back()) starts.push_back(start);
  }
  if (last > starts.back()) starts.push_back(last);
  return starts;
}

}  // namespace

Curve fieldCurve(const ReportTable& table, std::size_t field) {
  Curve curve;
  if (field >= table.fields.size()) return curve;
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const Cell& temperature = table.rows[r].temperature;
    const Cell& value = table.value(r, field);
    if (temperature && value) curve.push_back({*temperature, *value, r});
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
  std::size_t peak = 0;
  for (std::size_t k = 1; k < curve.size(); ++k) {
    if (curve[k].value > curve[peak].value) peak = k;
  }
  return peak;
}

double integral(const Curve& curve, double low, double high) {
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
  if (start >= curve.size() || !(curve[start].value > level)) return std::nullopt;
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
  if (!(width > 0.0) || curve.size() < 2 || curve.back().temperature - curve.front().temperature < width) {
    return std::nullopt;
  }
  // Between neighbouring breakpoints both window ends move along straight
  // pieces, so the mean is a parabola in the start a whose slope,
  // (f(a + width) - f(a)) / width, is straight too: its largest value lies at
  // a breakpoint or where that slope changes from rising to falling. The
  // starts only grow, so four walks along the curve serve the whole sweep.
  const std::vector<double> areas = areasToPoints(curve);
  const std::vector<double> starts = windowBreakpoints(curve, width);
  PieceWalk lowEnd(curve);
  PieceWalk highEnd(curve);
  PieceWalk lowValue(curve);
  PieceWalk highValue(curve);
  const auto mean = [&](double a) { return windowArea(curve, areas, lowEnd, highEnd, a, a + width) / width; };
  const auto slope = [&](double a) { return highValue.value(a + width) - lowValue.value(a); };
  double best = mean(starts.front());
  double rising = slope(starts.front());
  for (std::size_t j = 0; j + 1 < starts.size(); ++j) {
    const double falling = slope(starts[j + 1]);
    if (rising > 0.0 && falling < 0.0) {
      const double top = starts[j] + rising * (starts[j + 1] - starts[j]) / (rising - falling);
      best = std::max(best, mean(top));
    }
    best = std::max(best, mean(starts[j + 1]));
    rising = falling;
  }
  return best;
}

}  // namespace korvenal::report

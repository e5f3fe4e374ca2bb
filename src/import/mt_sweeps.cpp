/*
 * Turns the M(T) curves found in an export into isotherms. sweepIsotherms picks one sweep
 * direction, keeps one curve per field and finds the temperature range that every kept curve
 * covers. The isotherm temperatures are then the grid given, the curves' shared temperatures, or a
 * grid at the median measured step; on failure only the problem is kept. SweepIsothermReader walks
 * those temperatures in rising order with one cursor per curve. sweepNotes describes the outcome
 * for the summary.
 */
#include "import/mt_sweeps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "import/number_text.h"
#include "records/layout_limits.h"

namespace korvenal::import {

namespace {

std::string kelvinText(double kelvin) {
  char text[32];
  // Adding 0.0 turns a negative zero into a positive one, so it prints as 0.00 rather than -0.00.
  std::snprintf(text, sizeof text, "%.2f", kelvin + 0.0);
  return text;
}

std::string teslaText(double oersted) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", oersted / OerstedPerTesla + 0.0);
  return text;
}

std::string wayText(int direction) { return direction > 0 ? "warming" : "cooling"; }

// This reads the curve's first and last points, so the curve must hold at least one.
std::string curveName(const Curve& curve) {
  return "the " + wayText(curve.direction) + " curve at " + teslaText(curve.field) + " T (lines " +
         std::to_string(curve.firstLine) + " to " + std::to_string(curve.lastLine) + ", " +
         kelvinText(curve.points.front().temperature) + " to " + kelvinText(curve.points.back().temperature) +
         " K)";
}

// Clearing the temperatures and curves means a failed result yields no isotherms; the counts and
// fields already set stay for the notes.
SweepIsotherms failed(SweepIsotherms sweeps, std::int64_t line, std::string message) {
  sweeps.problem = std::move(message);
  sweeps.problemLine = line;
  sweeps.temperatures.clear();
  sweeps.curves.clear();
  return sweeps;
}

// The curves of the direction taken, in the order measured, without those
// whose field (within 0.01 T) an earlier one has.
std::vector<Curve> takeDirection(std::vector<Curve>& curves, int direction, int& repeated) {
  std::vector<Curve> taken;
  // Each taken curve is moved out of `curves`. At any one field the first curve measured wins; a
  // later curve within CurveFieldSpread of a taken field only adds to `repeated`.
  for (Curve& curve : curves) {
    if (curve.direction != direction) continue;
    const bool seen = std::any_of(taken.begin(), taken.end(), [&](const Curve& other) {
      return std::fabs(other.field - curve.field) <= CurveFieldSpread;
    });
    if (seen) {
      ++repeated;
      continue;
    }
    taken.push_back(std::move(curve));
  }
  std::stable_sort(taken.begin(), taken.end(),
                   [](const Curve& a, const Curve& b) { return a.field < b.field; });
  return taken;
}

// The curves' own temperatures within the range every one covers, when they
// agree within 0.01 K point by point: their mean at each point.
std::optional<std::vector<double>> sharedTemperatures(const std::vector<Curve>& curves, double low,
                                                      double high) {
  const auto inRange = [&](const CurvePoint& point) {
    return point.temperature >= low - SameTemperatures && point.temperature <= high + SameTemperatures;
  };
  // Each curve gives the run from its first point inside the range, widened by 0.01 K on both
  // sides, up to its next point outside it. Every run must hold the same non-zero count.
  std::vector<std::size_t> first(curves.size());
  std::size_t count = 0;
  for (std::size_t c = 0; c < curves.size(); ++c) {
    const std::vector<CurvePoint>& points = curves[c].points;
    const auto from = std::find_if(points.begin(), points.end(), inRange);
    const auto to = std::find_if_not(from, points.end(), inRange);
    const auto inside = static_cast<std::size_t>(to - from);
    if (inside == 0 || (c > 0 && inside != count)) return std::nullopt;
    first[c] = static_cast<std::size_t>(from - points.begin());
    count = inside;
  }
  std::vector<double> temperatures;
  for (std::size_t k = 0; k < count; ++k) {
    // Each curve's k-th point must lie within 0.01 K of the first curve's k-th point, and the mean
    // is taken: 10.000 and 10.006 give 10.003.
    const double t0 = curves[0].points[first[0] + k].temperature;
    double sum = 0.0;
    for (std::size_t c = 0; c < curves.size(); ++c) {
      const double t = curves[c].points[first[c] + k].temperature;
      if (std::fabs(t - t0) > SameTemperatures) return std::nullopt;
      sum += t;
    }
    temperatures.push_back(sum / static_cast<double>(curves.size()));
  }
  return temperatures;
}

// The median step between neighbouring points that both lie in [low, high]
// (held in single precision while the median is found).
double medianStep(const std::vector<Curve>& curves, double low, double high) {
  std::vector<float> steps;
  for (const Curve& curve : curves) {
    for (std::size_t k = 1; k < curve.points.size(); ++k) {
      const double a = curve.points[k - 1].temperature;
      const double b = curve.points[k].temperature;
      // Only steps with both ends in the common range count, so a curve reaching far beyond that
      // range does not sway the step.
      if (a >= low && b <= high) steps.push_back(static_cast<float>(b - a));
    }
  }
  if (steps.empty()) return 0.0;
  const auto middle = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2);
  std::nth_element(steps.begin(), middle, steps.end());
  double median = static_cast<double>(*middle);
  // nth_element leaves the lower half before `middle`, and its largest element is the other middle
  // value: steps 0.5, 0.5, 0.6, 0.7 give (0.6 + 0.5) / 2 = 0.55.
  if (steps.size() % 2 == 0)
    median = (median + static_cast<double>(*std::max_element(steps.begin(), middle))) / 2.0;
  return median;
}

// The step in whole hundredths of a kelvin, at least one: 0.064 -> 6.
double hundredthsOf(double step) { return std::fmax(1.0, std::round(step * 100.0)); }

// Every hundredth-of-a-kelvin multiple of the step from the lowest hundredth
// at or above `low` up to `high`: 250.013 to 251.2 by 0.5 -> 250.02, 250.52,
// 251.02. Empty when that would be more than MaxSweepIsotherms temperatures.
std::vector<double> gridOf(double low, double high, double step) {
  const double hundredths = hundredthsOf(step);
  // The count is checked before anything is built; written as a negation, the test also refuses a
  // NaN span.
  if (!((high - low) * 100.0 / hundredths < static_cast<double>(MaxSweepIsotherms))) return {};
  if (!(std::fabs(low) < 1e13 && std::fabs(high) < 1e13)) return {};  // hundredths counted in a long long
  // Stepping in whole hundredths held as integers keeps rounding from piling up along the grid.
  const auto first = static_cast<long long>(std::ceil(low * 100.0));
  const auto each = static_cast<long long>(hundredths);
  std::vector<double> grid;
  for (long long at = first; static_cast<double>(at) / 100.0 <= high; at += each)
    grid.push_back(static_cast<double>(at) / 100.0);
  return grid;
}

std::vector<double> givenGrid(const TemperatureGrid& given) {
  std::vector<double> grid;
  for (long long k = 0;; ++k) {
    // Each point is from + k·step rather than a running sum, and `to` gets a slack of a billionth
    // of a step, so a last point that rounding puts a hair above `to` still counts.
    const double t = given.from + static_cast<double>(k) * given.step;
    if (t > given.to + given.step * 1e-9) break;
    grid.push_back(t);
  }
  return grid;
}

// The curve's value at `t`, which lies within its range: a measured point's
// own, or interpolated linearly between the neighbours.
TabulatedPoint valueAt(const Curve& curve, double t, std::size_t& at, std::int64_t& interpolated) {
  // `at` carries over between calls as `t` rises and moves to the last point at or below `t`, so
  // one pass over the points serves the whole grid. `t` must not lie below the first point.
  const std::vector<CurvePoint>& points = curve.points;
  while (at + 1 < points.size() && points[at + 1].temperature <= t) ++at;
  const CurvePoint& a = points[at];
  TabulatedPoint value{curve.field, static_cast<double>(a.moment), a.hasError() ? a.error : 0.0f,
                       a.hasError(), a.line};
  // An exact match, or `t` at the curve's last point, returns the measured value, and no
  // interpolation is counted.
  if (a.temperature == t || at + 1 == points.size()) return value;
  const CurvePoint& b = points[at + 1];
  // Example: a = 10 K with 2, b = 12 K with 4, t = 10.5 gives share 0.25 and moment 2.5; the line
  // named is a's because share ≤ 0.5.
  const double share = (t - a.temperature) / (b.temperature - a.temperature);
  value.moment =
      static_cast<double>(a.moment) + share * (static_cast<double>(b.moment) - static_cast<double>(a.moment));
  // The error is interpolated only when both neighbours carry one.
  value.hasError = a.hasError() && b.hasError();
  value.error =
      value.hasError
          ? static_cast<float>(static_cast<double>(a.error) + share * static_cast<double>(b.error - a.error))
          : 0.0f;
  value.line = share <= 0.5 ? a.line : b.line;
  ++interpolated;
  return value;
}

// How many values valueAt interpolates over the whole grid (none when the
// curves share their temperatures), curve by curve.
std::int64_t interpolatedValues(const SweepIsotherms& sweeps) {
  // This repeats valueAt's walk without building values, so the count is known before any isotherm
  // is read.
  if (sweeps.gridded) return 0;
  std::int64_t count = 0;
  for (const Curve& curve : sweeps.curves) {
    const std::vector<CurvePoint>& points = curve.points;
    std::size_t at = 0;
    for (const double t : sweeps.temperatures) {
      while (at + 1 < points.size() && points[at + 1].temperature <= t) ++at;
      if (points[at].temperature != t && at + 1 != points.size()) ++count;
    }
  }
  return count;
}

// The curve's point nearest `t` among its own temperatures, taken as measured.
TabulatedPoint sharedAt(const Curve& curve, double t, std::size_t& at) {
  // Each shared temperature lies near one point per curve. The cursor skips points more than 0.01
  // K below it, and next() then steps past the point taken.
  const std::vector<CurvePoint>& points = curve.points;
  while (at + 1 < points.size() && points[at].temperature < t - SameTemperatures) ++at;
  const CurvePoint& p = points[at];
  return {curve.field, static_cast<double>(p.moment), p.hasError() ? p.error : 0.0f, p.hasError(), p.line};
}

}  // namespace

SweepIsotherms sweepIsotherms(std::vector<Curve> curves, SweepDirection direction,
                              const std::optional<TemperatureGrid>& grid) {
  SweepIsotherms sweeps;
  for (const Curve& curve : curves) (curve.direction > 0 ? sweeps.warming : sweeps.cooling) += 1;
  // When no direction is given, the larger count wins and a tie takes warming: 3 cooling curves
  // against 2 warming take cooling.
  sweeps.direction = direction == SweepDirection::Warming   ? 1
                     : direction == SweepDirection::Cooling ? -1
                     : sweeps.cooling > sweeps.warming      ? -1
                                                            : 1;
  const int available = sweeps.direction > 0 ? sweeps.warming : sweeps.cooling;
  if (available == 0) {
    return failed(sweeps, curves.empty() ? 0 : curves.front().firstLine,
                  "--sweep " + wayText(sweeps.direction) + ": the file holds no " +
                      wayText(sweeps.direction) + " curve, only " +
                      countOf(sweeps.direction > 0 ? sweeps.cooling : sweeps.warming, "curve", "curves") +
                      " the other way");
  }
  std::vector<Curve> taken = takeDirection(curves, sweeps.direction, sweeps.repeated);
  // `taken` cannot be empty, since at least one curve runs this way and the first one is never a
  // repeat. Sorted by field, its ends are the lowest and highest fields.
  sweeps.lowestField = taken.front().field;
  sweeps.highestField = taken.back().field;
  if (taken.size() < 2) {
    return failed(sweeps, taken.front().firstLine,
                  "the " + wayText(sweeps.direction) + " curves are all at one field, " +
                      teslaText(taken.front().field) + " T: an isotherm needs two fields");
  }
  const Curve* lowest = &taken.front();
  const Curve* highest = &taken.front();
  // The common range runs from the latest first temperature to the earliest last one: curves over
  // 5–300 K and 10–250 K share 10–250 K.
  for (const Curve& curve : taken) {
    if (curve.points.front().temperature > lowest->points.front().temperature) lowest = &curve;
    if (curve.points.back().temperature < highest->points.back().temperature) highest = &curve;
  }
  sweeps.commonLow = lowest->points.front().temperature;
  sweeps.commonHigh = highest->points.back().temperature;
  if (!(sweeps.commonLow < sweeps.commonHigh)) {
    return failed(sweeps, lowest->firstLine,
                  curveName(*lowest) + " and " + curveName(*highest) +
                      " share no temperature range: an isotherm needs a value of every curve");
  }
  std::vector<double> temperatures;
  if (grid) {
    sweeps.gridGiven = true;
    temperatures = givenGrid(*grid);
    // Each given temperature must lie in the common range, because values are never extrapolated;
    // the curve that bounds the range on that side is named.
    for (const double t : temperatures) {
      if (t >= sweeps.commonLow && t <= sweeps.commonHigh) continue;
      const Curve& outside = t < sweeps.commonLow ? *lowest : *highest;
      return failed(sweeps, outside.firstLine,
                    "--temperatures: " + kelvinText(t) + " K lies outside " + curveName(outside) +
                        ": korvenal-import interpolates between measured points and never beyond them");
    }
  } else if (std::optional<std::vector<double>> shared =
                 sharedTemperatures(taken, sweeps.commonLow, sweeps.commonHigh)) {
    // Shared temperatures are tried before a grid is found, so such curves go through with nothing
    // interpolated.
    sweeps.gridded = true;
    temperatures = std::move(*shared);
  } else {
    const double measured = medianStep(taken, sweeps.commonLow, sweeps.commonHigh);
    sweeps.step = hundredthsOf(measured) / 100.0;
    // gridOf is given the unrounded median. Example: a range of 4 to 1004 K with a step that
    // rounds to 0.01 K spans 100000 hundredths and reaches the limit.
    temperatures = gridOf(sweeps.commonLow, sweeps.commonHigh, measured);
    if (temperatures.empty()) {
      return failed(sweeps, lowest->firstLine,
                    "every " + kelvinText(sweeps.step) + " K (the median measured step) from " +
                        kelvinText(sweeps.commonLow) + " to " + kelvinText(sweeps.commonHigh) +
                        " K makes more than " + std::to_string(MaxSweepIsotherms) +
                        " isotherms: give them with --temperatures FROM:TO:STEP");
    }
  }
  sweeps.temperatures = std::move(temperatures);
  sweeps.curves = std::move(taken);
  // This is counted after the move, because interpolatedValues walks sweeps.curves and
  // sweeps.temperatures.
  sweeps.interpolated = interpolatedValues(sweeps);
  return sweeps;
}

// The reader holds a reference, so `made` must outlive it and stay unchanged while it reads.
SweepIsothermReader::SweepIsothermReader(const SweepIsotherms& made)
    : sweeps(made), at(made.curves.size(), 0) {}

TabulatedIsotherm SweepIsothermReader::next() {
  TabulatedIsotherm isotherm;
  isotherm.temperature = sweeps.temperatures[next_++];
  isotherm.points.reserve(sweeps.curves.size());
  for (std::size_t c = 0; c < sweeps.curves.size(); ++c) {
    const Curve& curve = sweeps.curves[c];
    if (sweeps.gridded) {
      isotherm.points.push_back(sharedAt(curve, isotherm.temperature, at[c]));
      // Stepping past the point taken makes the next, higher temperature start its search at the
      // following point.
      ++at[c];
    } else {
      // Both walks follow one rule, so once every isotherm is read, count equals
      // sweeps.interpolated.
      isotherm.points.push_back(valueAt(curve, isotherm.temperature, at[c], count));
    }
  }
  return isotherm;
}

std::vector<TabulatedIsotherm> allIsotherms(const SweepIsotherms& sweeps) {
  std::vector<TabulatedIsotherm> isotherms;
  SweepIsothermReader reader(sweeps);
  while (!reader.done()) isotherms.push_back(reader.next());
  return isotherms;
}

std::vector<std::string> sweepNotes(const SweepIsotherms& sweeps) {
  std::vector<std::string> notes;
  const int other = sweeps.direction > 0 ? sweeps.cooling : sweeps.warming;
  // This counts the curves found in the direction taken, repeats included, but the fields of the
  // curves kept: 4 warming curves at 3 fields when one repeated a field.
  std::string taken = "M(T) sweeps: " +
                      countOf(sweeps.direction > 0 ? sweeps.warming : sweeps.cooling,
                              wayText(sweeps.direction).append(" curve").c_str(),
                              wayText(sweeps.direction).append(" curves").c_str()) +
                      " taken at " + std::to_string(sweeps.curves.size()) + " fields, " +
                      teslaText(sweeps.lowestField) + " to " + teslaText(sweeps.highestField) + " T";
  if (sweeps.repeated > 0)
    taken += ", " + std::to_string(sweeps.repeated) + " left out at a field taken already";
  if (other > 0) {
    taken += "; " +
             countOf(other, (wayText(-sweeps.direction) + " curve").c_str(),
                     (wayText(-sweeps.direction) + " curves").c_str()) +
             " left out (--sweep " + wayText(-sweeps.direction) + " takes them)";
  }
  notes.push_back(taken);
  std::string grid = "isotherms: " + std::to_string(sweeps.temperatures.size()) + " from ";
  // A failed result has no temperatures and gets only the first note.
  if (sweeps.temperatures.empty()) return notes;
  grid += kelvinText(sweeps.temperatures.front()) + " to " + kelvinText(sweeps.temperatures.back()) + " K, ";
  if (sweeps.gridded) {
    grid += "at the temperatures every curve was measured at (within 0.01 K), nothing interpolated";
  } else {
    grid += sweeps.gridGiven ? std::string("the grid of --temperatures")
                             : "every " + kelvinText(sweeps.step) +
                                   " K (the median measured step) over the range every curve covers";
    grid += "; " + countOf(sweeps.interpolated, "value", "values") + " interpolated linearly in temperature";
  }
  notes.push_back(grid);
  // The field is compared with the spread that tells fields apart, so a lowest field that close to
  // zero raises no note.
  if (sweeps.lowestField >= CurveFieldSpread) {
    notes.push_back("the integrals start at " + teslaText(sweeps.lowestField) +
                    " T, the lowest field measured, not at zero field");
  }
  return notes;
}

}  // namespace korvenal::import

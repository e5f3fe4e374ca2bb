/*
 * Runs the modified Arrott iteration. arrottLine fits one isotherm in the plot for a given beta
 * and gamma. arrottIntercepts turns the lines' axis crossings into spontaneous magnetisation below
 * T_C and inverse susceptibility above it. fitPowerLaw fits each side as a log-log line while
 * searching T_C for the smallest weighted sum of squares. iterateModifiedArrott repeats these
 * three steps, feeding each round's exponents and mean T_C into the next, until the exponents
 * settle or the step limit is reached. arrottCurieEstimate gives a starting T_C from the
 * mean-field plot.
 */
#include "critical/modified_arrott.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvenal::critical {

namespace {

// A line's crossing counts when it lies this many standard errors from 0.
constexpr double SignificantCrossing = 2.0;
// A value's relative error is taken as at least this (a perfect line).
constexpr double SmallestRelativeError = 1e-9;
// The scan for T_C: offsets from the nearest temperature, spread
// logarithmically from ScanClosest to ScanFarthest times the temperature
// span of the values (at least 1 K), then refined by golden sections.
constexpr int ScanSteps = 96;
// With a span of 40 K, the scanned T_C lies between 0.0004 K and 120 K beyond the edge
// temperature.
constexpr double ScanClosest = 1e-5;
constexpr double ScanFarthest = 3.0;
// Each golden step shrinks the bracket by 0.618, so 60 steps shrink it by about 3e-13.
constexpr int GoldenSteps = 60;

double weightOf(const std::vector<double>& weights, std::size_t i) {
  // Empty weights mean every isotherm counts once.
  return weights.empty() ? 1.0 : weights[i];
}

// The values ready for the log fit: ln value and the weight of its inverse
// variance, made once for the whole scan over T_C.
struct LogValue {
  double temperature = 0.0;
  double logValue = 0.0;
  double weight = 0.0;
};

std::vector<LogValue> logValues(const std::vector<SideValue>& values) {
  std::vector<LogValue> prepared;
  for (const SideValue& v : values) {
    // Values here are always positive, because intercepts and roots are required to be positive,
    // so the logarithm is defined. The floor keeps an exact line (error 0) at a finite weight of
    // v.weight * 1e18. A 1% error gives v.weight * 1e4.
    const double relative = std::max(v.error / v.value, SmallestRelativeError);
    prepared.push_back({v.temperature, std::log(v.value), v.weight / (relative * relative)});
  }
  return prepared;
}

struct LogFit {
  bool ok = false;
  double slope = 0.0;
  double intercept = 0.0;
  double squares = std::numeric_limits<double>::infinity();
};

// ln value against ln |T - T_C|, each value weighted by its inverse variance.
LogFit logFit(const std::vector<LogValue>& values, double curie, std::vector<double>& logOffsets) {
  // The caller's buffer is reused, and fitPowerLaw reserves it once, so the many scan calls do not
  // reallocate.
  logOffsets.clear();
  double sw = 0.0;
  double sx = 0.0;
  double sy = 0.0;
  for (const LogValue& v : values) {
    const double x = std::log(std::fabs(v.temperature - curie));
    logOffsets.push_back(x);
    sw += v.weight;
    sx += v.weight * x;
    sy += v.weight * v.logValue;
  }
  const double meanX = sx / sw;
  const double meanY = sy / sw;
  double sxx = 0.0;
  double sxy = 0.0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    sxx += values[i].weight * (logOffsets[i] - meanX) * (logOffsets[i] - meanX);
    sxy += values[i].weight * (logOffsets[i] - meanX) * (values[i].logValue - meanY);
  }
  LogFit fit;
  // A failed fit keeps squares at +infinity, so neither the scan nor the golden sections can
  // settle on that T_C.
  if (!(sxx > 0.0) || !std::isfinite(sxx)) return fit;
  fit.ok = true;
  fit.slope = sxy / sxx;
  fit.intercept = meanY - fit.slope * meanX;
  // The residuals summed again: near a perfect fit an expansion would lose
  // every digit, and the scan would follow rounding noise.
  double squares = 0.0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double r = values[i].logValue - fit.intercept - fit.slope * logOffsets[i];
    squares += values[i].weight * r * r;
  }
  fit.squares = squares;
  return fit;
}

std::size_t distinctTemperatures(const std::vector<SideValue>& values) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Only neighbouring temperatures are compared, so this counts distinct temperatures only in
    // sorted input.
    if (i == 0 || values[i].temperature != values[i - 1].temperature) ++count;
  }
  return count;
}

}  // namespace

LineFit arrottLine(const MagnetisationIsotherm& isotherm, double beta, double gamma) {
  std::vector<LinePoint> points;
  for (const FieldPoint& p : isotherm.points) {
    // Sets x = (H/M)^(1/gamma) and y = M^(1/beta). With beta 0.5 and gamma 1 this is the
    // mean-field M^2 against H/M. Every point has weight 1.
    points.push_back({std::pow(p.field / p.moment, 1.0 / gamma), std::pow(p.moment, 1.0 / beta)});
  }
  return fitLine(points);
}

ArrottIntercepts arrottIntercepts(const std::vector<MagnetisationIsotherm>& isotherms, double beta,
                                  double gamma, double curie, const std::vector<double>& weights) {
  ArrottIntercepts sides;
  for (std::size_t i = 0; i < isotherms.size(); ++i) {
    const double weight = weightOf(weights, i);
    // A zero weight drops the isotherm before its line is fitted.
    if (weight == 0.0) continue;
    const LineFit line = arrottLine(isotherms[i], beta, gamma);
    // Lines with a non-positive or NaN slope are skipped on both sides.
    if (!line.ok || !(line.slope > 0.0)) continue;
    const double temperature = isotherms[i].temperature;
    // For example, an intercept of 0.3 with an error of 0.1 passes (0.3 > 0.2), while 0.15 does
    // not. An isotherm at exactly `curie`, or one failing its side's test, gives no value.
    if (temperature < curie && line.intercept > SignificantCrossing * line.interceptError) {
      // M_S = c^beta, u(M_S) = beta M_S u(c) / c.
      const double value = std::pow(line.intercept, beta);
      sides.spontaneous.push_back(
          {temperature, value, beta * value * line.interceptError / line.intercept, weight});
    } else if (temperature > curie && -line.intercept > SignificantCrossing * line.interceptError) {
      // 1/chi0 = x0^gamma at the crossing x0 of the (H/M)^(1/gamma) axis.
      const double root = line.rootX();
      const double value = std::pow(root, gamma);
      // d(x0^gamma) = gamma x0^(gamma - 1) dx0, so the relative error is gamma times u(x0) / x0.
      sides.inverseSusceptibility.push_back(
          {temperature, value, gamma * value * line.rootXError() / root, weight});
    }
  }
  const auto byTemperature = [](const SideValue& a, const SideValue& b) {
    return a.temperature < b.temperature;
  };
  // Ascending order is what distinctTemperatures, fitPowerLaw's edges and the Kouvel-Fisher
  // derivatives rely on. The stable sort keeps equal temperatures in isotherm order.
  std::stable_sort(sides.spontaneous.begin(), sides.spontaneous.end(), byTemperature);
  std::stable_sort(sides.inverseSusceptibility.begin(), sides.inverseSusceptibility.end(), byTemperature);
  return sides;
}

PowerLaw fitPowerLaw(const std::vector<SideValue>& values, Side side) {
  PowerLaw law;
  // Fewer than three distinct temperatures leave ok false.
  if (distinctTemperatures(values) < 3) return law;
  const double coldest = values.front().temperature;
  const double hottest = values.back().temperature;
  const double span = std::max(hottest - coldest, 1.0);
  // T_C is searched only beyond the side's data: above the hottest temperature below T_C, and
  // below the coldest temperature above it.
  const double edge = side == Side::BelowCurie ? hottest : coldest;
  const double direction = side == Side::BelowCurie ? 1.0 : -1.0;
  // With an edge of 300 K, a span of 40 K, the below side and a log offset of ln 0.01, T_C is
  // 300.4 K.
  const auto curieAt = [&](double logOffset) { return edge + direction * span * std::exp(logOffset); };
  const std::vector<LogValue> prepared = logValues(values);
  std::vector<double> logOffsets;
  logOffsets.reserve(prepared.size());
  const auto squaresAt = [&](double logOffset) {
    return logFit(prepared, curieAt(logOffset), logOffsets).squares;
  };
  // A scan in log offset, then golden sections between the best one's
  // neighbours.
  const double low = std::log(ScanClosest);
  const double high = std::log(ScanFarthest);
  int best = 0;
  double bestSquares = std::numeric_limits<double>::infinity();
  for (int i = 0; i <= ScanSteps; ++i) {
    const double s = squaresAt(low + (high - low) * i / ScanSteps);
    // Ties keep the earlier scan point, which has the smaller offset.
    if (s < bestSquares) bestSquares = s, best = i;
  }
  // Brackets the golden search between the best scan point's neighbours, clamped at the scan's
  // ends. This assumes a single minimum inside that bracket.
  double a = low + (high - low) * std::max(best - 1, 0) / ScanSteps;
  double b = low + (high - low) * std::min(best + 1, ScanSteps) / ScanSteps;
  const double ratio = 0.5 * (std::sqrt(5.0) - 1.0);
  double c = b - ratio * (b - a);
  double d = a + ratio * (b - a);
  double fc = squaresAt(c);
  double fd = squaresAt(d);
  for (int i = 0; i < GoldenSteps; ++i) {
    if (fc < fd) {
      // Each step keeps the sub-interval whose inner point has the smaller sum, reusing one of the
      // two earlier evaluations.
      b = d, d = c, fd = fc, c = b - ratio * (b - a), fc = squaresAt(c);
    } else {
      a = c, c = d, fc = fd, d = a + ratio * (b - a), fd = squaresAt(d);
    }
  }
  // The final T_C is whichever of the last two inner points has the smaller sum.
  const double curie = curieAt(fc < fd ? c : d);
  const LogFit fit = logFit(prepared, curie, logOffsets);
  if (!fit.ok || !std::isfinite(fit.squares)) return law;
  law.ok = true;
  law.curieTemperature = curie;
  law.exponent = fit.slope;
  law.amplitude = std::exp(fit.intercept);
  double squares = 0.0;
  double count = 0.0;
  for (const SideValue& v : values) {
    const double predicted = law.amplitude * std::pow(std::fabs(v.temperature - curie), law.exponent);
    // Measures misfit as the relative deviation from the law, so values of very different size
    // count alike.
    squares += v.weight * (v.value / predicted - 1.0) * (v.value / predicted - 1.0);
    count += v.weight;
  }
  law.misfit = std::sqrt(squares / count);
  return law;
}

ModifiedArrott iterateModifiedArrott(const std::vector<MagnetisationIsotherm>& isotherms,
                                     const Exponents& start, const std::vector<double>& weights) {
  ModifiedArrott plot;
  double beta = start.beta;
  double gamma = start.gamma;
  double curie = start.curieTemperature;
  for (plot.steps = 1; plot.steps <= MostArrottSteps; ++plot.steps) {
    plot.intercepts = arrottIntercepts(isotherms, beta, gamma, curie, weights);
    plot.spontaneous = fitPowerLaw(plot.intercepts.spontaneous, Side::BelowCurie);
    plot.susceptibility = fitPowerLaw(plot.intercepts.inverseSusceptibility, Side::AboveCurie);
    // If either side cannot be fitted, the plot returns with ok false, keeping that round's
    // intercepts and laws.
    if (!plot.spontaneous.ok || !plot.susceptibility.ok) return plot;
    const double nextBeta = plot.spontaneous.exponent;
    const double nextGamma = plot.susceptibility.exponent;
    // Exponents outside these ranges also stop the iteration with ok false.
    if (!(nextBeta >= 0.05 && nextBeta <= 3.0 && nextGamma >= 0.05 && nextGamma <= 8.0)) return plot;
    // Settling compares this round's exponents with the ones the round started from. T_C is not
    // part of the test.
    const bool settled = std::fabs(nextBeta - beta) < Settled && std::fabs(nextGamma - gamma) < Settled;
    beta = nextBeta;
    gamma = nextGamma;
    // The next round splits the isotherms at the mean of the two sides' T_C.
    curie = 0.5 * (plot.spontaneous.curieTemperature + plot.susceptibility.curieTemperature);
    if (settled) {
      plot.settled = true;
      break;
    }
  }
  // A loop that never settles ends with steps at MostArrottSteps + 1, so the count is clamped
  // back.
  plot.steps = std::min(plot.steps, MostArrottSteps);
  plot.ok = true;
  plot.curieBelow = plot.spontaneous.curieTemperature;
  plot.curieAbove = plot.susceptibility.curieTemperature;
  plot.exponents = {beta, gamma, 0.5 * (plot.curieBelow + plot.curieAbove)};
  const double below = plot.spontaneous.misfit;
  const double above = plot.susceptibility.misfit;
  plot.misfit = std::sqrt(0.5 * (below * below + above * above));
  return plot;
}

double arrottCurieEstimate(const std::vector<MagnetisationIsotherm>& isotherms, double fallback) {
  struct Crossing {
    double temperature;
    double intercept;
  };
  std::vector<Crossing> lines;
  for (const MagnetisationIsotherm& isotherm : isotherms) {
    // Uses the mean-field exponents, beta 0.5 and gamma 1.
    const LineFit line = arrottLine(isotherm, 0.5, 1.0);
    if (line.ok) lines.push_back({isotherm.temperature, line.intercept});
  }
  if (lines.empty()) return fallback;
  std::stable_sort(lines.begin(), lines.end(),
                   [](const Crossing& a, const Crossing& b) { return a.temperature < b.temperature; });
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const Crossing& a = lines[i];
    const Crossing& b = lines[i + 1];
    if (a.intercept > 0.0 && b.intercept <= 0.0) {
      // Takes the first change from a positive to a non-positive intercept. For example, 290 K
      // with intercept 4 and 300 K with intercept -1 give 290 + 10 * 4 / 5 = 298 K.
      return a.temperature + (b.temperature - a.temperature) * a.intercept / (a.intercept - b.intercept);
    }
  }
  // With no such change, returns the coldest temperature if its intercept is already non-positive,
  // and the hottest otherwise.
  return lines.front().intercept <= 0.0 ? lines.front().temperature : lines.back().temperature;
}

}  // namespace korvenal::critical

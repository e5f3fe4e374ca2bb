/*
 * Turns a finished analysis into SVG charts by filling report::Chart values with series and
 * passing them to report::chartSvg. markers and line build the two kinds of series: scattered
 * points, and a two-point segment. Both take the isotherm's position as the colour index, so an
 * isotherm's points and its fitted line share a colour. The plain Arrott chart reaches the run's
 * full isotherms through window indices, the other charts draw only the analysis's chosen points,
 * and the scaling chart takes all its exponents from the equation of state.
 */
#include "critical/critical_plots.h"

#include <algorithm>
#include <cmath>

#include "critical/results_text.h"
#include "report/number_text.h"
#include "report/svg_chart.h"

namespace korvenal::critical {

namespace {

using report::Chart;
using report::ChartPoint;
using report::ChartSeries;
using report::fixedText;

// The legend names at most about this many isotherms, evenly spread.
constexpr std::size_t LegendIsotherms = 14;
// Points of the scaling plot closer to T_C than this (|eps|) are left out.
constexpr double NearestReduced = 1e-6;

std::string kelvin(double temperature) { return shortText(temperature, 2) + " K"; }

// Whether isotherm `i` of `count` is named in the legend.
bool named(std::size_t i, std::size_t count) {
  // stride is count / LegendIsotherms rounded up. 30 isotherms give stride 3, which names indices
  // 0, 3, ..., 27 and also the last, 29. With 14 or fewer, every isotherm is named.
  const std::size_t stride = (count + LegendIsotherms - 1) / LegendIsotherms;
  return stride <= 1 || i % stride == 0 || i + 1 == count;
}

ChartSeries markers(std::size_t colour, std::vector<ChartPoint> points, std::string legend) {
  ChartSeries series;
  series.field = colour;
  series.points = std::move(points);
  series.legend = std::move(legend);
  series.joined = false;
  return series;
}

ChartSeries line(std::size_t colour, ChartPoint from, ChartPoint to, std::string legend = "") {
  ChartSeries series;
  series.field = colour;
  series.points = {from, to};
  series.legend = std::move(legend);
  series.marked = false;
  return series;
}

// The modified Arrott plot's exponents: the iteration's final ones, or the
// equation of state's when the iteration gave none.
Exponents plotExponents(const CriticalAnalysis& a) {
  return a.arrott.ok ? a.arrott.exponents : a.state.exponents;
}

std::string exponentsTitle(const Exponents& e) {
  return "\xCE\xB2 = " + fixedText(e.beta, 3) + ", \xCE\xB3 = " + fixedText(e.gamma, 3);
}

}  // namespace

std::string arrottSvg(const std::vector<MagnetisationIsotherm>& isotherms,
                      const std::vector<std::size_t>& window) {
  Chart chart;
  chart.title = "Arrott plot (mean field): M\xC2\xB2 against H/M";
  chart.xLabel = "H/M  (\xCE\xBC\xE2\x82\x80H in T, M in A m\xC2\xB2/kg)";
  chart.yLabel = "M\xC2\xB2  ((A m\xC2\xB2/kg)\xC2\xB2)";
  chart.legendTitle = "isotherm";
  for (std::size_t k = 0; k < window.size(); ++k) {
    const MagnetisationIsotherm& isotherm = isotherms[window[k]];
    ChartSeries series;
    series.field = k;
    for (const FieldPoint& p : isotherm.points) {
      // Only points with positive field and moment are drawn, which keeps H/M finite.
      if (p.field > 0.0 && p.moment > 0.0) series.points.push_back({p.field / p.moment, p.moment * p.moment});
    }
    if (named(k, window.size())) series.legend = kelvin(isotherm.temperature);
    chart.series.push_back(std::move(series));
  }
  return report::chartSvg(chart);
}

std::string modifiedArrottSvg(const CriticalAnalysis& a) {
  const Exponents e = plotExponents(a);
  Chart chart;
  chart.title = "Modified Arrott plot: " + exponentsTitle(e);
  chart.xLabel = "(H/M)^(1/\xCE\xB3)  (\xCE\xBC\xE2\x82\x80H in T, M in A m\xC2\xB2/kg)";
  chart.yLabel = "M^(1/\xCE\xB2)";
  chart.legendTitle = "isotherm (points used, fitted line)";
  // used.size() matches no index, so when the critical isotherm failed, no series is labelled as
  // nearest T_C.
  const std::size_t nearest = a.criticalIsotherm.ok ? a.criticalIsotherm.isotherm : a.used.size();
  for (std::size_t k = 0; k < a.used.size(); ++k) {
    const MagnetisationIsotherm& isotherm = a.used[k];
    std::vector<ChartPoint> points;
    double widest = 0.0;
    for (const FieldPoint& p : isotherm.points) {
      // widest tracks the largest x, so the fitted line reaches the isotherm's outermost point
      // along that axis.
      const double x = std::pow(p.field / p.moment, 1.0 / e.gamma);
      points.push_back({x, std::pow(p.moment, 1.0 / e.beta)});
      widest = std::max(widest, x);
    }
    std::string legend;
    if (k == nearest) {
      legend = kelvin(isotherm.temperature) + " (nearest T_C)";
    } else if (named(k, a.used.size())) {
      legend = kelvin(isotherm.temperature);
    }
    chart.series.push_back(markers(k, std::move(points), legend));
    const LineFit fit = arrottLine(isotherm, e.beta, e.gamma);
    // An isotherm whose line cannot be fitted still shows its points, just without a line.
    if (!fit.ok) continue;
    // From the axis the line meets to the last point: the M^(1/beta) axis
    // below T_C, the other above it; the isotherm nearest T_C meets them
    // near the origin.
    const bool fromRoot = fit.intercept < 0.0;
    // With a negative intercept the segment starts where the line crosses M^(1/beta) = 0, at
    // fit.rootX(); otherwise it starts at the intercept on x = 0.
    const double start = fromRoot ? fit.rootX() : 0.0;
    chart.series.push_back(
        line(k, {start, fromRoot ? 0.0 : fit.intercept}, {widest, fit.intercept + fit.slope * widest}));
  }
  return report::chartSvg(chart);
}

std::string kouvelFisherSvg(const CriticalAnalysis& a) {
  Chart chart;
  chart.title = "Kouvel-Fisher: straight lines of slope 1/\xCE\xB2 and 1/\xCE\xB3 crossing 0 at T_C";
  chart.xLabel = "T  (K)";
  chart.yLabel = "M_S/(dM_S/dT)  and  (1/\xCF\x87\xE2\x82\x80)/(d(1/\xCF\x87\xE2\x82\x80)/dT)  (K)";
  chart.legendTitle = "below T_C, above T_C (T_C in K)";
  const auto side = [&](const KouvelFisherLine& kf, std::size_t colour, const std::string& name,
                        const std::string& exponent) {
    std::vector<ChartPoint> points;
    // farthest starts at T_C, so each line runs from (T_C, 0) to the point whose temperature lies
    // farthest from T_C.
    double farthest = kf.curieTemperature;
    for (const LinePoint& p : kf.points) {
      points.push_back({p.x, p.y});
      if (std::fabs(p.x - kf.curieTemperature) > std::fabs(farthest - kf.curieTemperature)) farthest = p.x;
    }
    std::string legend = name;
    // Without a fit the legend is the bare quantity name, with no exponent and no T_C.
    if (kf.ok)
      legend += ": " + exponent + " " + fixedText(kf.exponent, 3) + ", T_C " + kelvin(kf.curieTemperature);
    chart.series.push_back(markers(colour, std::move(points), legend));
    if (kf.ok) {
      chart.series.push_back(
          line(colour, {kf.curieTemperature, 0.0}, {farthest, kf.line.intercept + kf.line.slope * farthest}));
    }
  };
  side(a.kouvelFisher.below, 0, "M_S", "\xCE\xB2");
  side(a.kouvelFisher.above, 1, "1/\xCF\x87\xE2\x82\x80", "\xCE\xB3");
  return report::chartSvg(chart);
}

std::string criticalIsothermSvg(const CriticalAnalysis& a) {
  const CriticalIsotherm& c = a.criticalIsotherm;
  Chart chart;
  chart.title = "Critical isotherm (" + kelvin(c.temperature) + "): slope 1/\xCE\xB4";
  chart.xLabel = "log\xE2\x82\x81\xE2\x82\x80(\xCE\xBC\xE2\x82\x80H / T)";
  chart.yLabel = "log\xE2\x82\x81\xE2\x82\x80(M / (A m\xC2\xB2/kg))";
  chart.legendTitle = "isotherm nearest T_C";
  chart.withZero = false;
  // An analysis without a critical isotherm gets an empty chart. Past here c.ok holds, which
  // criticalIsotherm sets only for an isotherm with at least FewestPointsOnALine points, so front
  // and back exist.
  if (!c.ok) return report::chartSvg(chart);
  std::vector<ChartPoint> points;
  for (const FieldPoint& p : a.used[c.isotherm].points)
    points.push_back({std::log10(p.field), std::log10(p.moment)});
  // Points come in rising field, so first and last are the smallest and largest log10 H, which are
  // the ends of the fitted segment.
  const double first = points.front().x;
  const double last = points.back().x;
  chart.series.push_back(markers(0, std::move(points), kelvin(c.temperature) + ", points used"));
  // ln M = c + s ln H is log10 M = c / ln 10 + s log10 H.
  const double offset = c.line.intercept / std::log(10.0);
  chart.series.push_back(line(1, {first, offset + c.line.slope * first}, {last, offset + c.line.slope * last},
                              "fit: \xCE\xB4 = " + fixedText(c.delta, 2)));
  return report::chartSvg(chart);
}

std::string scalingSvg(const CriticalAnalysis& a) {
  const Exponents& e = a.state.exponents;
  Chart chart;
  chart.title = "Scaling: " + exponentsTitle(e) + ", T_C = " + fixedText(e.curieTemperature, 2) + " K";
  chart.xLabel = "log\xE2\x82\x81\xE2\x82\x80(\xCE\xBC\xE2\x82\x80H |\xCE\xB5|^-(\xCE\xB2+\xCE\xB3) / T)";
  chart.yLabel = "log\xE2\x82\x81\xE2\x82\x80(M |\xCE\xB5|^-\xCE\xB2 / (A m\xC2\xB2/kg))";
  chart.legendTitle = "branch";
  chart.withZero = false;
  std::vector<ChartPoint> below;
  std::vector<ChartPoint> above;
  for (const MagnetisationIsotherm& isotherm : a.used) {
    const double eps = (isotherm.temperature - e.curieTemperature) / e.curieTemperature;
    // Below |eps| = 1e-6 the log10 |eps| terms grow without bound, and such an isotherm would land
    // far from both branches.
    if (std::fabs(eps) < NearestReduced) continue;
    for (const FieldPoint& p : isotherm.points) {
      // Dividing by a power of |eps| means subtracting its log. For example, eps = -0.01 with beta
      // + gamma = 1.5 adds 3 to log10 H, and beta = 0.5 adds 1 to log10 M.
      const ChartPoint point{std::log10(p.field) - (e.beta + e.gamma) * std::log10(std::fabs(eps)),
                             std::log10(p.moment) - e.beta * std::log10(std::fabs(eps))};
      (eps < 0.0 ? below : above).push_back(point);
    }
  }
  // Colour 0 is the branch below T_C and 1 the branch above, matching the sides of the
  // Kouvel-Fisher chart.
  chart.series.push_back(markers(0, std::move(below), "T < T_C"));
  chart.series.push_back(markers(1, std::move(above), "T > T_C"));
  return report::chartSvg(chart);
}

}  // namespace korvenal::critical

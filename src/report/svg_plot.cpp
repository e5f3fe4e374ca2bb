/*
 * Builds the report's three SVG pictures by filling a Chart and passing it to chartSvg.
 * entropySeries and exponentSeries turn one field's column into a ChartSeries with its legend
 * text, and plotSvg, exponentPlotSvg and universalPlotSvg set the titles, axis labels, guide lines
 * and flagged points around those series. leftOutNote writes the line shown under the universal
 * curve's title. The error vectors are read at row times field count plus field, so they must hold
 * one entry per cell, laid out as the table keeps its cells.
 */
#include "report/svg_plot.h"

#include <algorithm>

#include "report/curve.h"
#include "report/number_text.h"

namespace korvenal::report {

namespace {

constexpr char MinusDeltaS[] = "\xe2\x88\x92\xce\x94S";  // "−ΔS"
constexpr char Theta[] = "\xce\xb8";                     // "θ"
constexpr double MeanFieldExponent = 2.0 / 3.0;
constexpr double FarAboveExponent = 2.0;
constexpr std::string_view Dashed = "6 4";
constexpr std::string_view Dotted = "2 3";

// Points come in the order fieldCurve returns them. Each error follows its point through
// point.row, so errors stay paired with points. A cell without a u is given an error of 0.
ChartSeries entropySeries(const ReportTable& table, std::size_t field, const FieldFigures& figures,
                          const std::vector<Cell>* cellErrors, const double* peakError) {
  ChartSeries series;
  series.field = field;
  for (const CurvePoint& point : fieldCurve(table, field)) {
    series.points.push_back({point.temperature, point.value});
    if (cellErrors) {
      // For example, row 2 of a four-field table at field 1 reads entry 2 * 4 + 1 = 9.
      const Cell& u = (*cellErrors)[point.row * table.fields.size() + field];
      series.errors.push_back(u ? *u : 0.0);
    }
  }
  series.legend = fieldLabel(table, field);
  // Both the peak and its temperature are needed. Without either, the legend is the field label
  // alone and no point is ringed.
  if (figures.peak && figures.peakTemperature) {
    series.ringed = ChartPoint{*figures.peakTemperature, *figures.peak};
    // With its u the peak drops the word "peak" (the legend's title names
    // it), so that the entry keeps to the legend's width.
    series.legend += peakError ? ": " + fixedText(*figures.peak, 3) + " \xc2\xb1 " + fixedText(*peakError, 3)
                               : ": peak " + fixedText(*figures.peak, 3);
    series.legend += " at " + significantText(*figures.peakTemperature) + " K";
  }
  return series;
}

// n against temperature for one field, rows in the order of temperature.
ChartSeries exponentSeries(const ReportTable& table, std::size_t field, const FieldFigures& figures,
                           const ExponentTable& exponents, const std::vector<double>* exponentErrors) {
  ChartSeries series;
  series.field = field;
  struct Point {
    double temperature;
    double exponent;
    double error;
  };
  // n is collected into a local list first, so that each error can be sorted together with its
  // temperature and n.
  std::vector<Point> points;
  Cell atPeak;
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const Cell& temperature = table.rows[r].temperature;
    const Cell& exponent = exponents.at(r, field);
    // Rows without a temperature or without n are left out of the curve.
    if (!temperature || !exponent) continue;
    const double error = exponentErrors ? (*exponentErrors)[r * exponents.fieldCount + field] : 0.0;
    points.push_back({*temperature, *exponent, error});
    // The peak is matched by exact equality of temperatures, so a peak temperature that equals no
    // row gives no n(T_peak) in the legend. If several rows match, the last one wins.
    if (figures.peakTemperature && *temperature == *figures.peakTemperature) atPeak = exponent;
  }
  // The chart joins points in list order, so they are sorted by temperature. The stable sort keeps
  // rows of equal temperature in table order.
  std::stable_sort(points.begin(), points.end(),
                   [](const Point& a, const Point& b) { return a.temperature < b.temperature; });
  for (const Point& point : points) {
    series.points.push_back({point.temperature, point.exponent});
    if (exponentErrors) series.errors.push_back(point.error);
  }
  series.legend = fieldLabel(table, field);
  if (atPeak) series.legend += ": n(T_peak) " + fixedText(*atPeak, 3);
  return series;
}

// Why field f has no universal curve, in a few words.
std::string_view noCurveReason(const FieldFigures& figures) {
  // The checks run in this order and the first one that fails gives the reason. The negated
  // comparison also catches a peak that is NaN.
  if (!figures.peak || !(*figures.peak > 0.0)) return "no peak above 0";
  if (!figures.coldTemperature) return "no T_cold";
  if (!figures.hotTemperature) return "no T_hot";
  // Reached when the peak, T_cold and T_hot are all present but the field still has no curve.
  return "no half-width";
}

}  // namespace

std::string leftOutNote(const ReportTable& table, const UniversalCurves& curves,
                        const ReportFigures& figures) {
  std::string missing;
  // The loop stops at the shorter of the two lists, so fields beyond either list are never named.
  for (std::size_t f = 0; f < curves.fields.size() && f < figures.fields.size(); ++f) {
    if (curves.fields[f]) continue;
    missing += (missing.empty() ? "left out: " : ", ") + fieldLabel(table, f) + " (" +
               std::string(noCurveReason(figures.fields[f])) + ")";
  }
  std::optional<std::size_t> lowest;
  for (std::size_t f = 0; f < table.fields.size(); ++f) {
    // Picks the smallest field above 0 T; the strict less-than keeps the first of equal fields.
    // With no field left out and 0.50 T lowest, the result is "collapse spread without 0.50 T, the
    // lowest field", with no leading separator.
    if (table.fields[f] && *table.fields[f] > 0.0 && (!lowest || *table.fields[f] < *table.fields[*lowest])) {
      lowest = f;
    }
  }
  // With no positive field, the result is the list of left-out fields alone, which may be empty.
  if (!lowest) return missing;
  return missing + (missing.empty() ? "" : "; ") + "collapse spread without " + fieldLabel(table, *lowest) +
         ", the lowest field";
}

std::string plotSvg(const ReportTable& table, const ReportFigures& figures, std::string_view title,
                    const std::vector<QualityFlag>& flags, const std::vector<Cell>* cellErrors,
                    const std::vector<FigureUncertainties>* peakErrors) {
  Chart chart;
  chart.title = std::string(MinusDeltaS) + " against temperature: " + std::string(title);
  chart.xLabel = "T (K)";
  chart.yLabel = std::string(MinusDeltaS) + " (J/(kg K))";
  chart.legendTitle = "field (peak " + std::string(MinusDeltaS) + " in J/(kg K))";
  for (std::size_t f = 0; f < table.fields.size() && f < figures.fields.size(); ++f) {
    // Element 0 of the field's FigureUncertainties is taken as the peak's u. It is passed on only
    // when that cell holds a value.
    const Cell* peakError = peakErrors && f < peakErrors->size() ? &(*peakErrors)[f][0] : nullptr;
    chart.series.push_back(entropySeries(table, f, figures.fields[f], cellErrors,
                                         peakError && *peakError ? &**peakError : nullptr));
  }
  // flag.row is used as an index without a check, so it must name a row of the table. Flags whose
  // row lacks a temperature or a value are not ringed.
  for (const QualityFlag& flag : flags) {
    const Cell& temperature = table.rows[flag.row].temperature;
    const Cell& value = table.value(flag.row, flag.field);
    if (temperature && value) chart.flagged.push_back({*temperature, *value});
  }
  return chartSvg(chart);
}

std::string exponentPlotSvg(const ReportTable& table, const ReportFigures& figures,
                            const ExponentTable& exponents, std::string_view title,
                            const std::vector<double>* exponentErrors) {
  Chart chart;
  chart.title = "Field exponent n against temperature: " + std::string(title);
  chart.xLabel = "T (K)";
  chart.yLabel = "n = d ln|" + std::string(MinusDeltaS) + "| / d ln H";
  chart.legendTitle = "field (n at the peak)";
  // The fields are sorted so that legend rows go in field order, whatever order exponentFields
  // returns.
  std::vector<std::size_t> fields = exponentFields(table);
  std::sort(fields.begin(), fields.end());
  for (const std::size_t f : fields) {
    // A field beyond figures gets empty figures, so its legend shows no n at the peak.
    const FieldFigures none;
    chart.series.push_back(exponentSeries(table, f, f < figures.fields.size() ? figures.fields[f] : none,
                                          exponents, exponentErrors));
  }
  chart.guides = {{FarAboveExponent, Dashed, "n = 2"}, {MeanFieldExponent, Dotted, "n = 2/3"}};
  return chartSvg(chart);
}

std::string universalPlotSvg(const ReportTable& table, const UniversalCurves& curves, std::string_view title,
                             const ReportFigures* figures) {
  Chart chart;
  // The left-out note is written only when figures are given; otherwise chart.note stays empty and
  // no line appears under the title.
  if (figures) chart.note = leftOutNote(table, curves, *figures);
  chart.title = "Universal curve: " + std::string(title);
  chart.xLabel = std::string(Theta) + " (-1 at T_cold, 0 at T_peak, 1 at T_hot)";
  chart.yLabel = std::string(MinusDeltaS) + " / peak";
  chart.legendTitle = "field (collapse spread " +
                      (curves.collapseSpread ? fixedText(*curves.collapseSpread, 3) : std::string("-")) + ")";
  for (std::size_t f = 0; f < curves.fields.size(); ++f) {
    // Fields without a universal curve get no series and no legend row. These series carry no
    // errors and no ring.
    if (!curves.fields[f]) continue;
    ChartSeries series;
    series.field = f;
    for (const UniversalPoint& point : *curves.fields[f])
      series.points.push_back({point.theta, point.scaled});
    series.legend = fieldLabel(table, f);
    chart.series.push_back(std::move(series));
  }
  // The y axis is ΔS divided by the peak, so 0.5 marks half the peak.
  chart.guides = {{0.5, Dotted, "half the peak"}};
  return chartSvg(chart);
}

}  // namespace korvenal::report

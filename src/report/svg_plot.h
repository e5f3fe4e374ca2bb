// The report's pictures as SVG documents, each made of a chart (svg_chart.h)
// in the same colours and marker shapes per field:
// - the plot of -dS against temperature: one curve per field, the peak of
//   each ringed, flagged values ringed in red, a legend with the fields and
//   their peaks;
// - n(T) per field, with n = 2 dashed and n = 2/3 dotted;
// - the universal curve, -dS / peak against theta, per field that has one,
//   with a line saying which fields it leaves out and why.
// With uncertainties, every point of the first two carries its error bar
// (+-u).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/field_exponent.h"
#include "report/figures.h"
#include "report/monte_carlo.h"
#include "report/quality_flags.h"
#include "report/report_table.h"
#include "report/svg_chart.h"
#include "report/universal_curve.h"

namespace korvenal::report {

// `title` names the table; any bytes, escaped for XML.
// `cellErrors`: u of every cell as the table keeps its cells; `peakErrors`:
// u of each field's peak, shown in the legend ("5.00 T: 10.008 ± 0.056 at
// 293 K").
std::string plotSvg(const ReportTable& table, const ReportFigures& figures, std::string_view title,
                    const std::vector<QualityFlag>& flags = {}, const std::vector<Cell>* cellErrors = nullptr,
                    const std::vector<FigureUncertainties>* peakErrors = nullptr);

// `exponentErrors`: u(n) of every cell as the table keeps its cells.
std::string exponentPlotSvg(const ReportTable& table, const ReportFigures& figures,
                            const ExponentTable& exponents, std::string_view title,
                            const std::vector<double>* exponentErrors = nullptr);

// With `figures`, the line of the fields left out.
std::string universalPlotSvg(const ReportTable& table, const UniversalCurves& curves, std::string_view title,
                             const ReportFigures* figures = nullptr);

// That line: "left out: 0.50 T (no T_cold); collapse spread without 0.50 T,
// the lowest field": a field without a curve, with the first reason found
// (no peak above 0, the curve not falling to half on the cold or the hot
// side), and the lowest field the spread leaves out. Empty for a table
// without a field above 0 T.
std::string leftOutNote(const ReportTable& table, const UniversalCurves& curves,
                        const ReportFigures& figures);

}  // namespace korvenal::report

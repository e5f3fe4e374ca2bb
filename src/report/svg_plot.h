// The report's pictures as SVG documents, each made of a chart (svg_chart.h)
// in the same colours and marker shapes per field:
// - the plot of -dS against temperature: one curve per field, the peak of
//   each ringed, flagged values ringed in red, a legend with the fields and
//   their peaks;
// - n(T) per field, with n = 2 dashed and n = 2/3 dotted;
// - the universal curve, -dS / peak against theta, per field that has one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/field_exponent.h"
#include "report/figures.h"
#include "report/quality_flags.h"
#include "report/report_table.h"
#include "report/svg_chart.h"
#include "report/universal_curve.h"

namespace korvenal::report {

// `title` names the table; any bytes, escaped for XML.
std::string plotSvg(const ReportTable& table, const ReportFigures& figures, std::string_view title,
                    const std::vector<QualityFlag>& flags = {});

std::string exponentPlotSvg(const ReportTable& table, const ReportFigures& figures,
                            const ExponentTable& exponents, std::string_view title);

std::string universalPlotSvg(const ReportTable& table, const UniversalCurves& curves, std::string_view title);

}  // namespace korvenal::report

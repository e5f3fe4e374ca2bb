// korvenal-critical's five pictures as SVG documents, each a chart of the
// report's library (report/svg_chart.h), one colour and marker shape per
// isotherm:
// - the mean-field Arrott plot, M^2 against H/M, one curve per isotherm;
// - the modified Arrott plot with the final exponents, each isotherm's
//   chosen points and its fitted line drawn from the axis it meets (the
//   isotherm nearest T_C, named in the legend, meets them at the origin);
// - the two Kouvel-Fisher lines;
// - the critical isotherm, log10 M against log10 H, with its line;
// - the scaling plot, log10(M |eps|^-beta) against log10(H |eps|^-(beta+gamma)),
//   the branches below and above T_C.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "critical/critical_analysis.h"

namespace korvenal::critical {

// `isotherms`: the run's isotherms with all their points; `window`: the
// indices of those in the window.
std::string arrottSvg(const std::vector<MagnetisationIsotherm>& isotherms,
                      const std::vector<std::size_t>& window);

std::string modifiedArrottSvg(const CriticalAnalysis& analysis);
std::string kouvelFisherSvg(const CriticalAnalysis& analysis);
std::string criticalIsothermSvg(const CriticalAnalysis& analysis);
std::string scalingSvg(const CriticalAnalysis& analysis);

}  // namespace korvenal::critical

// The uncertainties of the figures and of n by Monte Carlo: each copy of the
// run draws every moment as mu_k + N(0, u(mu_k)) and every isotherm's
// temperature as T_j + N(0, u(T_j)), makes its table through korvenal's
// integral weights, and works out its figures and n(T, H) as for the real
// table; a quantity's u is the sample standard deviation over the copies.
// A copy's cell is the table's own value moved by what the draws change in
// s, so that the copies centre on the table as written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "report/figures.h"
#include "report/report_table.h"
#include "report/uncertainty_model.h"

namespace korvenal::report {

struct CopySettings {
  int copies = 400;
  std::uint64_t seed = 1;
};

inline constexpr int DefaultCopies = 400;
inline constexpr std::uint64_t DefaultSeed = 1;
// The most copies asked for on the command line.
inline constexpr int MaxCopies = 1000000;

// The figures that get a u, in the order of their columns "u_peak", ...
struct UncertainFigure {
  std::string_view name;
  Cell FieldFigures::*member;
};
inline constexpr std::array<UncertainFigure, 7> UncertainFigures = {{
    {"u_peak", &FieldFigures::peak},
    {"u_T_peak", &FieldFigures::peakTemperature},
    {"u_FWHM", &FieldFigures::fwhm},
    {"u_RCP", &FieldFigures::rcp},
    {"u_RC", &FieldFigures::rc},
    {"u_TEC3", &FieldFigures::tec3},
    {"u_TEC10", &FieldFigures::tec10},
}};
using FigureUncertainties = std::array<Cell, UncertainFigures.size()>;

struct CopySpread {
  // Per field of the table; a u is empty where the table's figure is, or
  // where more than a tenth of the copies have none.
  std::vector<FigureUncertainties> figures;
  // u(n) per cell as the table keeps its cells; +infinity where more than a
  // tenth of the copies have no n (or the table has none).
  std::vector<double> exponents;
};

CopySpread copySpread(const ReportTable& table, const ReportFigures& figures, const UncertaintyModel& model,
                      const CopySettings& settings);

}  // namespace korvenal::report

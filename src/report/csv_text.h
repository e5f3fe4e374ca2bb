// The report's CSV files, as text with CR LF line ends; numbers with 9
// significant digits, an empty cell where a value is missing.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "report/field_exponent.h"
#include "report/figures.h"
#include "report/monte_carlo.h"
#include "report/report_table.h"
#include "report/transition_order.h"

namespace korvenal::report {

// The table: "T_K" and one column per field in tesla, then one line per row;
// asterisks become empty cells.
//   T_K,0.5,5
//   293,2.132,10.008
std::string tableCsv(const ReportTable& table);

// The figures, one line per field, under the header
// "field_T,peak,T_peak,T_cold,T_hot,FWHM,RCP,RC,TEC3,TEC10,n_step"; an empty
// figure is an empty cell. With uncertainties, the columns
// "u_peak,u_T_peak,u_FWHM,u_RCP,u_RC,u_TEC3,u_TEC10" follow.
std::string figuresCsv(const ReportFigures& figures,
                       const std::vector<FigureUncertainties>* uncertainties = nullptr);

// n(T, H): "T" and one column per field named after it ("n_0.5T", "n_5T";
// "n_field3" for a field shown as asterisks), then one line per table row
// in the table's order.
//   T,n_0.5T,n_5T
//   293,0.693,0.646
// With uncertainties, the columns "u_n_0.5T", ... follow the n columns,
// empty where u(n) counts as infinite.
std::string exponentCsv(const ReportTable& table, const ExponentTable& exponents,
                        const std::vector<double>* uncertainties = nullptr);

// u of every cell of the table in J/(kg K): "T" and one column per field
// ("u_0.5T", "u_5T"; "u_field3"), then one line per row.
//   T,u_0.5T,u_5T
//   293,0.0123,0.0456
std::string uncertaintyCsv(const ReportTable& table, const std::vector<Cell>& cells);

// The order of the transition in one line under the header
// "n_max,T_n_max,n_T_peak,collapse_spread,verdict,flags": the verdict as
// "first order", "second order" or "undecided", then the number of flags.
std::string orderCsv(const TransitionOrder& order, std::size_t flagCount);

}  // namespace korvenal::report

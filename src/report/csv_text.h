// The report's CSV files, as text with CR LF line ends; numbers with 9
// significant digits, an empty cell where a value is missing.
#pragma once

#include <cstddef>
#include <string>

#include "report/field_exponent.h"
#include "report/figures.h"
#include "report/report_table.h"
#include "report/transition_order.h"

namespace korvenal::report {

// The table: "T_K" and one column per field in tesla, then one line per row;
// asterisks become empty cells.
//   T_K,0.5,5
//   293,2.132,10.008
std::string tableCsv(const ReportTable& table);

// The figures, one line per field, under the header
// "field_T,peak,T_peak,T_cold,T_hot,FWHM,RCP,RC,TEC3,TEC10,n"; an empty
// figure is an empty cell.
std::string figuresCsv(const ReportFigures& figures);

// n(T, H): "T" and one column per field named after it ("n_0.5T", "n_5T";
// "n_field3" for a field shown as asterisks), then one line per table row
// in the table's order.
//   T,n_0.5T,n_5T
//   293,0.693,0.646
std::string exponentCsv(const ReportTable& table, const ExponentTable& exponents);

// The order of the transition in one line under the header
// "n_max,T_n_max,n_T_peak,collapse_spread,verdict,flags": the verdict as
// "first order", "second order" or "undecided", then the number of flags.
std::string orderCsv(const TransitionOrder& order, std::size_t flagCount);

}  // namespace korvenal::report

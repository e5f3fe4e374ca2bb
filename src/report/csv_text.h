// The report's two CSV files, as text with CR LF line ends.
#pragma once

#include <string>

#include "report/figures.h"
#include "report/report_table.h"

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

}  // namespace korvenal::report

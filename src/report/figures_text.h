// The figures as an aligned table for the console, rounded for reading.
#pragma once

#include <string>
#include <string_view>

#include "report/figures.h"
#include "report/invocation.h"

namespace korvenal::report {

// One line of column names, then one line per field; every column is
// right-aligned to its widest entry, columns two blanks apart, an empty figure
// shown as "-", lines ending in LF.
//   field_T    peak  T_peak
//      5.00  10.008  293.00
std::string figuresTable(const ReportFigures& figures);

// All that korvenal-report prints after a report: a title naming the table
// and the units, the figures table, the notes, and where the files went.
std::string consoleReport(std::string_view tableName, const ReportFigures& figures, const OutputPaths& paths);

}  // namespace korvenal::report

// Facts about a table that deserve a look, not errors: the report still
// writes everything. The report does not guess at spikes: a sharp
// first-order peak and a damaged isotherm look alike in a table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "report/figures.h"
#include "report/report_table.h"

namespace korvenal::report {

enum class FlagKind {
  Sign,  // a value whose sign differs from its field's peak (the field's largest value)
  Edge,  // a field's peak on the first or last point of its curve
};

struct QualityFlag {
  std::int64_t line = 0;  // the table's line
  std::size_t row = 0;    // index into ReportTable::rows
  std::size_t field = 0;  // column, from 0
  FlagKind kind = FlagKind::Sign;
};

// Every flag, one per cell and kind, in the order of the table's lines, then
// of its columns, a sign before an edge. 0 has no sign; cells of rows without
// a temperature take no part; `edge` is the figures' peakAtEdge.
std::vector<QualityFlag> qualityFlags(const ReportTable& table, const ReportFigures& figures);

}  // namespace korvenal::report

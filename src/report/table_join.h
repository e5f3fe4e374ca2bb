// Tables of one series joined into one (the parts korvenal-import --split
// writes, neighbouring parts sharing an isotherm): the same fields, the rows
// in the order of temperature, a row two parts share kept once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/report_table.h"

namespace korvenal::report {

struct TableJoin {
  ReportTable table;
  std::optional<std::size_t> differentFields;  // the first part whose fields are not the first's
};

// The join of `parts` (at least one). Rows of equal temperature are one row
// (the first part's); rows without a temperature come last, in part order.
TableJoin joinTables(const std::vector<ReportTable>& parts);

}  // namespace korvenal::report

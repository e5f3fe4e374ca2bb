// The table's rows tied to the isotherms they are made of: each row of the
// table is the pair of neighbouring isotherms of one run whose mean
// temperature korvenal writes in the row, so that every cell's uncertainty
// can be traced to the points behind it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "report/cell_uncertainty.h"
#include "report/measured_run.h"
#include "report/report_table.h"

namespace korvenal::report {

struct RowPair {
  std::size_t lower = 0;  // into UncertaintyModel::isotherms
  std::size_t upper = 0;
  double mass = 0.0;  // g
};

struct UncertaintyModel {
  std::vector<IsothermTerms> isotherms;      // every run's, one after the other
  std::vector<std::optional<RowPair>> rows;  // per table row; nothing for a row without a temperature
  CellPair pair(std::size_t row) const {
    const RowPair& p = *rows[row];
    return {&isotherms[p.lower], &isotherms[p.upper], p.mass};
  }
};

struct ModelBuild {
  std::optional<UncertaintyModel> model;
  std::string problem;  // why there is none: "the table's fields differ from KORVENAL.inp's"
};

// The model of `table` made of `runs` (one per table joined). Fails when the
// table's fields are not the runs' (each within 0.005 T, as the header rounds
// them) or a row's temperature is no pair's mean temperature as korvenal
// writes it (three decimals).
ModelBuild buildModel(const ReportTable& table, const std::vector<MeasuredRun>& runs,
                      const StatedErrors& stated);

// u(s) of every cell, analytically, as the table keeps its cells: nothing
// where the cell shows asterisks or the row has no temperature.
std::vector<Cell> cellUncertainties(const ReportTable& table, const UncertaintyModel& model);

}  // namespace korvenal::report

#include "report/uncertainty_model.h"

#include <cmath>
#include <map>

#include "report/number_text.h"

namespace korvenal::report {

namespace {

constexpr double HeaderFieldTolerance = 0.005;  // the header shows the fields with two decimals

// The row temperature korvenal writes for isotherms at t1 and t2, as text.
std::string rowTemperatureText(float t1, float t2) {
  const double mean = (static_cast<double>(t2) + static_cast<double>(t1)) / 2.0;
  return fixedText(static_cast<double>(static_cast<float>(mean)), 3);
}

bool sameFields(const ReportTable& table, const MeasuredRun& run) {
  if (table.fields.size() != run.fields.size()) return false;
  for (std::size_t f = 0; f < run.fields.size(); ++f) {
    if (!table.fields[f]) continue;
    if (std::fabs(*table.fields[f] - static_cast<double>(run.fields[f])) > HeaderFieldTolerance) return false;
  }
  return true;
}

}  // namespace

ModelBuild buildModel(const ReportTable& table, const std::vector<MeasuredRun>& runs,
                      const StatedErrors& stated) {
  ModelBuild build;
  UncertaintyModel model;
  std::map<std::string, RowPair> pairs;
  for (const MeasuredRun& run : runs) {
    if (!sameFields(table, run)) {
      build.problem = "the table's fields are not those of KORVENAL.inp";
      return build;
    }
    const std::size_t first = model.isotherms.size();
    for (const MeasuredIsotherm& isotherm : run.isotherms) {
      model.isotherms.push_back(isothermTerms(isotherm, run.fields, stated));
    }
    for (std::size_t j = 0; j + 1 < run.isotherms.size(); ++j) {
      const std::string text =
          rowTemperatureText(run.isotherms[j].nominalTemperature, run.isotherms[j + 1].nominalTemperature);
      pairs.emplace(text, RowPair{first + j, first + j + 1, static_cast<double>(run.mass)});
    }
  }
  for (const TableRow& row : table.rows) {
    if (!row.temperature) {
      model.rows.emplace_back();
      continue;
    }
    const auto found = pairs.find(fixedText(*row.temperature, 3));
    if (found == pairs.end()) {
      build.problem = "line " + std::to_string(row.line) + " (" + significantText(*row.temperature) +
                      " K) is no pair of isotherms of KORVENAL.inp";
      return build;
    }
    model.rows.emplace_back(found->second);
  }
  build.model = std::move(model);
  return build;
}

std::vector<Cell> cellUncertainties(const ReportTable& table, const UncertaintyModel& model) {
  std::vector<Cell> cells(table.cells.size());
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    if (!model.rows[r]) continue;
    const CellPair pair = model.pair(r);
    for (std::size_t f = 0; f < table.fields.size(); ++f) {
      if (!table.value(r, f)) continue;
      const double u = cellUncertainty(pair, f);
      if (std::isfinite(u)) cells[r * table.fields.size() + f] = u;
    }
  }
  return cells;
}

}  // namespace korvenal::report

#include "report/uncertainty_model.h"

#include <algorithm>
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

bool samePoint(const MeasuredPoint& a, const MeasuredPoint& b) {
  return a.field == b.field && a.moment == b.moment && a.temperature == b.temperature &&
         a.zeroed == b.zeroed && a.hasError == b.hasError && a.error == b.error;
}

bool sameIsotherm(const MeasuredIsotherm& a, const MeasuredIsotherm& b) {
  return a.nominalTemperature == b.nominalTemperature &&
         std::equal(a.points.begin(), a.points.end(), b.points.begin(), b.points.end(), samePoint);
}

}  // namespace

ModelBuild buildModel(const ReportTable& table, const std::vector<MeasuredRun>& runs,
                      const StatedErrors& stated) {
  ModelBuild build;
  UncertaintyModel model;
  std::map<std::string, RowPair> pairs;
  // An isotherm two joined runs share (the parts of a split series share
  // their boundary isotherm) is one measurement: drawn once in the copies.
  struct KeptIsotherm {
    const MeasuredIsotherm* isotherm;
    float mass;
    std::size_t index;
  };
  std::vector<KeptIsotherm> kept;
  for (const MeasuredRun& run : runs) {
    if (!sameFields(table, run)) {
      build.problem = "the table's fields are not those of KORVENAL.inp";
      return build;
    }
    std::vector<std::size_t> index;
    for (const MeasuredIsotherm& isotherm : run.isotherms) {
      const auto same = std::find_if(kept.begin(), kept.end(), [&](const KeptIsotherm& other) {
        return other.mass == run.mass && sameIsotherm(*other.isotherm, isotherm);
      });
      if (same != kept.end()) {
        index.push_back(same->index);
        continue;
      }
      index.push_back(model.isotherms.size());
      kept.push_back({&isotherm, run.mass, model.isotherms.size()});
      model.isotherms.push_back(isothermTerms(isotherm, run.fields, stated));
    }
    for (std::size_t j = 0; j + 1 < run.isotherms.size(); ++j) {
      const std::string text =
          rowTemperatureText(run.isotherms[j].nominalTemperature, run.isotherms[j + 1].nominalTemperature);
      pairs.emplace(text, RowPair{index[j], index[j + 1], static_cast<double>(run.mass)});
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

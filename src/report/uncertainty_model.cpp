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

// The model's isotherms and the rows their pairs make, run by run. An
// isotherm two joined runs share (the parts of a split series share their
// boundary isotherm) is one measurement, drawn once in the copies.
struct ModelMaker {
  struct KeptIsotherm {
    const MeasuredIsotherm* isotherm;
    float mass;
    std::size_t index;
  };
  UncertaintyModel model;
  std::map<std::string, RowPair> pairs;  // by the row temperature korvenal writes
  std::vector<KeptIsotherm> kept;

  // The index of the isotherm in the model, added when it is new.
  std::size_t indexOf(const MeasuredIsotherm& isotherm, const MeasuredRun& run, const StatedErrors& stated) {
    for (const KeptIsotherm& other : kept) {
      if (other.mass == run.mass && sameIsotherm(*other.isotherm, isotherm)) return other.index;
    }
    kept.push_back({&isotherm, run.mass, model.isotherms.size()});
    model.isotherms.push_back(isothermTerms(isotherm, run.fields, stated));
    return kept.back().index;
  }

  void add(const MeasuredRun& run, const StatedErrors& stated) {
    std::vector<std::size_t> index;
    for (const MeasuredIsotherm& isotherm : run.isotherms) index.push_back(indexOf(isotherm, run, stated));
    for (std::size_t j = 0; j + 1 < run.isotherms.size(); ++j) {
      const float lower = run.isotherms[j].nominalTemperature;
      const float upper = run.isotherms[j + 1].nominalTemperature;
      // Two isotherms at one temperature make no row korvenal can write.
      if (lower == upper) continue;
      pairs.emplace(rowTemperatureText(lower, upper),
                    RowPair{index[j], index[j + 1], static_cast<double>(run.mass)});
    }
  }
};

}  // namespace

ModelBuild buildModel(const ReportTable& table, const std::vector<MeasuredRun>& runs,
                      const StatedErrors& stated) {
  ModelBuild build;
  ModelMaker maker;
  for (const MeasuredRun& run : runs) {
    if (!sameFields(table, run)) {
      build.problem = "the table's fields are not those of KORVENAL.inp";
      return build;
    }
    const double mass = static_cast<double>(run.mass);
    if (!(std::fabs(mass) > 0.0) || !std::isfinite(mass)) {
      build.problem = "the mass is 0";
      return build;
    }
    maker.add(run, stated);
  }
  for (const TableRow& row : table.rows) {
    if (!row.temperature) {
      maker.model.rows.emplace_back();
      continue;
    }
    const auto found = maker.pairs.find(fixedText(*row.temperature, 3));
    if (found == maker.pairs.end()) {
      build.problem = "line " + std::to_string(row.line) + " (" + significantText(*row.temperature) +
                      " K) is no pair of isotherms of KORVENAL.inp";
      return build;
    }
    maker.model.rows.emplace_back(found->second);
  }
  build.model = std::move(maker.model);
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

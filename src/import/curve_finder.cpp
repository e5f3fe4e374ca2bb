/*
 * Splits rows given one at a time into runs at one field, cuts each run where its temperature
 * turns, and keeps the parts that are long and wide enough as curves whose temperature moves
 * strictly one way. add gathers a run until the field jumps, closeRun finds the turns and hands
 * each part to takePart, and takePart filters the part's rows and stores the curve. finish closes
 * the last run and hands the curves over. fields and looksLikeSweeps read only the curves still
 * held, so after finish empties them fields gives 0.
 */
#include "import/curve_finder.h"

#include <algorithm>
#include <cmath>

namespace korvenal::import {

void CurveFinder::add(const Measurement& row) {
  ++added;
  // The field is compared with the run's first row, not its last: for rows at 0, 60 and 120 Oe,
  // the row at 120 is more than 100 Oe from 0, so it starts a new run.
  if (!run.empty() && std::fabs(row.field - run.front().field) > CurveFieldSpread) closeRun();
  run.push_back({row.temperature, row.field, static_cast<float>(row.moment), static_cast<float>(row.error),
                 row.hasError, row.line});
}

// The run's parts between the turns of its temperature.
void CurveFinder::closeRun() {
  std::size_t low = 0;
  std::size_t high = 0;
  std::size_t start = 0;
  std::size_t extreme = 0;
  int direction = 0;
  const auto t = [&](std::size_t i) { return run[i].temperature; };
  // Until a direction is known, the lowest and highest rows are tracked, and once they are more
  // than 1 K apart the later of the two gives the direction: for 5, 5.4 and 6.2 K, high follows
  // low, so the part is warming from row 0 and its extreme is row 2.
  for (std::size_t i = 1; i < run.size(); ++i) {
    if (direction == 0) {
      if (t(i) < t(low)) low = i;
      if (t(i) > t(high)) high = i;
      if (t(high) - t(low) > CurveReversal) {
        direction = high > low ? 1 : -1;
        start = direction > 0 ? low : high;
        extreme = i;
      }
      continue;
    }
    if (direction * (t(i) - t(extreme)) > 0.0) {
      extreme = i;
    } else if (direction * (t(extreme) - t(i)) > CurveReversal) {
      takePart(start, extreme, direction);
      start = extreme;
      direction = -direction;
      extreme = i;
    }
  }
  // Rows before the first start and rows after the last extreme are dropped, and a run whose
  // spread never exceeds 1 K gives no part.
  if (direction != 0) takePart(start, extreme, direction);
  run.clear();
}

// The part's rows at its field (within CurveFieldSettled of the median: the
// rows while the field is set at its ends are left out) that every later row
// of the part goes beyond: the temperature overshooting the start as it
// settles, and a reading that a later one undercuts, are left out too.
void CurveFinder::takePart(std::size_t first, std::size_t last, int direction) {
  const int rows = static_cast<int>(last - first + 1);
  if (rows < CurveMinRows || !(std::fabs(run[last].temperature - run[first].temperature) > CurveReversal))
    return;
  std::vector<double> fields;
  for (std::size_t i = first; i <= last; ++i) fields.push_back(run[i].field);
  // For an even count this is the upper of the two middle fields: with 4 fields it is index 2.
  const auto middle = fields.begin() + static_cast<std::ptrdiff_t>(fields.size() / 2);
  std::nth_element(fields.begin(), middle, fields.end());
  const double median = *middle;
  Curve curve;
  curve.direction = direction;
  curve.rows = rows;
  curve.firstLine = run[first].line;
  curve.lastLine = run[last].line;
  double sum = 0.0;
  // The walk goes from last to first: warming temperatures of 10, 11, 10.8, 12 and 13 K keep 13,
  // 12, 10.8 and 10, and 11 is dropped because 10.8 comes after it.
  for (std::size_t i = last + 1; i-- > first;) {
    const RunRow& row = run[i];
    if (std::fabs(row.field - median) > CurveFieldSettled) continue;
    if (!curve.points.empty() && !(direction * (curve.points.back().temperature - row.temperature) > 0.0))
      continue;
    sum += row.field;
    curve.points.push_back(
        {row.temperature, row.moment, row.hasError ? row.error : CurvePoint::NoError, row.line});
  }
  if (curve.points.size() < 2) return;
  curve.points.shrink_to_fit();
  curve.field = sum / static_cast<double>(curve.points.size());
  // Warming points are gathered from the hottest down and cooling points from the coldest up, so
  // after this reverse both run in rising temperature.
  if (direction > 0) std::reverse(curve.points.begin(), curve.points.end());
  // This counts the part's rows, not the points kept, so a turning row shared by two curves is
  // counted twice.
  inCurves += rows;
  curves.push_back(std::move(curve));
}

std::vector<Curve> CurveFinder::finish() {
  // The last run has no field jump after it, so it is cut here. added and inCurves are not reset.
  closeRun();
  std::vector<Curve> found;
  found.swap(curves);
  return found;
}

std::vector<Curve> findCurves(std::span<const Measurement> rows) {
  CurveFinder finder;
  for (const Measurement& row : rows) finder.add(row);
  return finder.finish();
}

int CurveFinder::fields() const {
  std::vector<double> distinct;
  // Each field is compared only with the fields already listed: 0, 90 and 180 Oe give 2 fields,
  // because 90 lies within 100 Oe of 0 and 180 does not.
  for (const Curve& curve : curves) {
    const bool seen = std::any_of(distinct.begin(), distinct.end(), [&](double field) {
      return std::fabs(field - curve.field) <= CurveFieldSpread;
    });
    if (!seen) distinct.push_back(curve.field);
  }
  return static_cast<int>(distinct.size());
}

bool looksLikeSweeps(const CurveFinder& finder) {
  // With 100 rows, 60 in curves passes this test and 50 does not.
  return 2 * finder.rowsInCurves() > finder.rows() && finder.fields() >= 2;
}

}  // namespace korvenal::import

/*
 * Cuts a group of rows into isotherms where neighbouring field segments lie at different
 * temperatures. The fields go to findSegments, and each segment's spread is taken from its
 * sweeping rows and compared with the segment before. A segment that differs starts a cut. Each
 * piece ends at a cut row; the next begins at the last row before the field moves on, and the rows
 * skipped count as settling.
 */
#include "import/temperature_steps.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "import/sweep.h"
#include "runtime/median.h"

namespace korvenal::import {

namespace {

// The temperatures of a segment's sweeping rows: those more than 0.01 T from
// the field the segment starts at (its turning row at least).
std::vector<double> sweepingTemperatures(std::span<const GroupRow> rows, const Segment& segment) {
  std::vector<double> temperatures;
  const double start = rows[static_cast<std::size_t>(segment.first)].field;
  for (int i = segment.first; i <= segment.last; ++i) {
    const GroupRow& row = rows[static_cast<std::size_t>(i)];
    if (std::fabs(row.field - start) > ReversalOersted) temperatures.push_back(row.temperature);
  }
  // A segment with no sweeping row falls back to its extreme row, so spreadOf, which asserts on
  // empty input, always gets one temperature.
  if (temperatures.empty())
    temperatures.push_back(rows[static_cast<std::size_t>(segment.extreme)].temperature);
  return temperatures;
}

// The last row, from `first` on, still within 0.01 T of the field at `first`.
int lastBeforeMoving(std::span<const GroupRow> rows, int first) {
  // The last cut equals rows.size(), and no row lies at or past it.
  if (first >= static_cast<int>(rows.size())) return first;
  const double start = rows[static_cast<std::size_t>(first)].field;
  int last = first;
  while (last + 1 < static_cast<int>(rows.size()) &&
         std::fabs(rows[static_cast<std::size_t>(last + 1)].field - start) <= ReversalOersted)
    ++last;
  return last;
}

}  // namespace

TemperatureSpread spreadOf(std::span<const double> temperatures) {
  assert(!temperatures.empty());
  TemperatureSpread spread;
  spread.median = median(std::vector<double>(temperatures.begin(), temperatures.end()));
  double sum = 0.0;
  for (const double t : temperatures) sum += t;
  const double mean = sum / static_cast<double>(temperatures.size());
  double squares = 0.0;
  for (const double t : temperatures) squares += (t - mean) * (t - mean);
  // Divided by the count, not count - 1: 299.98, 300.00, 300.01 have mean 299.99667, squares
  // summing to 0.0004667, scatter sqrt(0.0001556) = 0.01247.
  spread.scatter = std::sqrt(squares / static_cast<double>(temperatures.size()));
  return spread;
}

bool differentTemperatures(const TemperatureSpread& a, const TemperatureSpread& b) {
  // Scatters 0.01 and 0.02 allow max(0.05, 0.06) = 0.06 K; medians 300.0 and 300.2 differ by 0.2,
  // so they are different.
  const double allowed = std::fmax(SmallestTemperatureStep, ScattersApart * std::fmax(a.scatter, b.scatter));
  return std::fabs(a.median - b.median) > allowed;
}

std::vector<GroupPiece> cutAtTemperatureSteps(std::vector<GroupRow> rows, double groupMedian) {
  std::vector<double> fields;
  fields.reserve(rows.size());
  for (const GroupRow& row : rows) fields.push_back(row.field);
  const std::vector<Segment> segments = findSegments(fields);
  // The field copy is released before the rows are copied into pieces.
  fields = {};
  // The first row of each piece but the first.
  std::vector<int> cuts;
  TemperatureSpread before;
  // A lone segment is never compared, so it makes no cut.
  for (std::size_t k = 0; k < segments.size() && segments.size() > 1; ++k) {
    const TemperatureSpread spread = spreadOf(sweepingTemperatures(rows, segments[k]));
    if (k > 0 && differentTemperatures(before, spread)) cuts.push_back(segments[k].first);
    // Each segment is compared with the one just before, not with the piece's first, so a slow
    // drift can pass uncut.
    before = spread;
  }
  std::vector<GroupPiece> pieces;
  if (cuts.empty()) {
    pieces.push_back({std::move(rows), groupMedian, 0});
    return pieces;
  }
  cuts.push_back(static_cast<int>(rows.size()));
  int from = 0;
  int settling = 0;
  for (const int turning : cuts) {
    // The piece includes the cut row itself, the turning row both pieces share.
    const int to = std::min(turning, static_cast<int>(rows.size()) - 1);
    GroupPiece piece;
    piece.rows.assign(rows.begin() + from, rows.begin() + to + 1);
    piece.settlingBefore = settling;
    std::vector<double> temperatures;
    temperatures.reserve(piece.rows.size());
    for (const GroupRow& row : piece.rows) temperatures.push_back(row.temperature);
    // The median is taken over all the piece's rows, not only its sweeping ones.
    piece.median = median(std::move(temperatures));
    pieces.push_back(std::move(piece));
    // A cut at 50 with rows 51 to 53 within ReversalOersted of row 50's field starts the next
    // piece at 53, with settling 53 - 50 - 1 = 2.
    from = lastBeforeMoving(rows, turning);
    settling = std::max(0, from - turning - 1);
  }
  return pieces;
}

}  // namespace korvenal::import

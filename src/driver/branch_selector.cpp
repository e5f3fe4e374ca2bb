// The branch of one sweep direction and its order by field magnitude.
#include "driver/branch_selector.h"

#include <algorithm>
#include <cmath>

#include "runtime/arithmetic.h"

namespace korvenal {

namespace {

double stepBetween(const RawPoint& previous, const RawPoint& current) {
  return static_cast<double>(current.field) - static_cast<double>(previous.field);
}

}  // namespace

bool stepInSweepDirection(const RawPoint& previous, const RawPoint& current, std::int32_t sweepSign) {
  // The step is taken in double and then rounded to single, so a difference too small for a float
  // becomes 0 and fails the direction test.
  const float step = roundToSingle(stepBetween(previous, current)).value;
  return stepFollowsSweep(static_cast<double>(step), sweepSign);
}

bool stepOverflows(const RawPoint& previous, const RawPoint& current) {
  return roundToSingle(stepBetween(previous, current)).overflow;
}

// The first passing step brings in the file's first kept row as point 1,
// wherever in the file that step lies.
BranchRows selectBranchRows(const RawPoints& raw, std::int32_t sweepSign) {
  BranchRows branch;
  for (std::int32_t j = 1; j < raw.count; ++j) {
    // The overflow test comes before the direction test, so an overflowing step anywhere, even
    // against the sweep, discards every row gathered so far.
    if (stepOverflows(raw.points[j - 1], raw.points[j])) {
      BranchRows stopped;
      stopped.overflow = true;
      return stopped;
    }
    if (!stepInSweepDirection(raw.points[j - 1], raw.points[j], sweepSign)) continue;
    // For fields 0 1 2 1 0 falling, the first passing step is j = 3, giving rows 0 and 3, then row
    // 4.
    if (branch.count == 0) branch.rows[branch.count++] = 0;
    branch.rows[branch.count++] = j;
  }
  return branch;
}

Isotherm selectBranch(const RawPoints& raw, std::int32_t sweepSign) {
  return branchPoints(raw, selectBranchRows(raw, sweepSign));
}

Isotherm branchPoints(const RawPoints& raw, const BranchRows& rows) {
  Isotherm branch;
  for (std::int32_t k = 0; k < rows.count; ++k) branch.points[k] = raw.points[rows.rows[k]];
  branch.count = rows.count;
  return branch;
}

bool fallsInFieldMagnitude(const Isotherm& isotherm) {
  // An isotherm with fewer than two points never counts as falling.
  if (isotherm.count < 2) return false;
  return std::fabs(isotherm.points[0].field) > std::fabs(isotherm.points[isotherm.count - 1].field);
}

Isotherm orderByField(const Isotherm& isotherm) {
  Isotherm ordered = isotherm;
  // Only the two ends are compared, and reversing keeps the order of the points between them.
  if (fallsInFieldMagnitude(ordered)) std::reverse(ordered.points, ordered.points + ordered.count);
  return ordered;
}

}  // namespace korvenal

// Keeps the points of one sweep direction and puts them in rising order of
// field magnitude for the integration. Pure: values in, an isotherm out; the
// driver shows what came of it.
#pragma once

#include <cstdint>

#include "driver/run_tables.h"

namespace korvenal {

// True when the step from `previous` to `current` goes in the sweep
// direction: the sign times the step (stored as a float) is positive, so
// equal neighbouring fields never pass. A step too large for a float still
// has its direction (see selectBranchRows for its fault).
bool stepInSweepDirection(const RawPoint& previous, const RawPoint& current, std::int32_t sweepSign);

// True when the step from `previous` to `current`, stored as a float,
// overflows: an arithmetic fault of the branch's selection.
bool stepOverflows(const RawPoint& previous, const RawPoint& current);

// Which of the kept rows make the branch that `sweepSign` chooses: their
// indices into the rows, in file order (see selectBranch).
//   fields 0 1 2 1 0, rising  -> rows 0 1 2
//   fields 0 1 2 1 0, falling -> rows 0 3 4
// A step that overflows single precision stops the selection: `overflow`
// says so, and the rows are none.
struct BranchRows {
  std::int32_t rows[MaxPoints] = {};
  std::int32_t count = 0;  // 0, or 2 to MaxPoints
  bool overflow = false;
};
BranchRows selectBranchRows(const RawPoints& raw, std::int32_t sweepSign);

// The points of `raw` at `rows`, in that order.
Isotherm branchPoints(const RawPoints& raw, const BranchRows& rows);

// The points of the branch that `sweepSign` chooses (> 0 rising field, < 0
// falling, 0 none): the file's first kept row, then every row reached by a
// step in that direction, in file order. Equal neighbouring fields are no
// step. No passing step, or fewer than two rows, give an empty isotherm, and
// so does a step that overflows (selectBranchRows tells that fault).
//   fields 0 1 2 1 0, rising  -> 0 1 2
//   fields 0 1 2 1 0, falling -> 0 1 0   (the first row, then the steps down)
Isotherm selectBranch(const RawPoints& raw, std::int32_t sweepSign);

// True when the isotherm has two points or more and its first field is
// larger in magnitude than its last.
bool fallsInFieldMagnitude(const Isotherm& isotherm);

// The isotherm in rising order of field magnitude: reversed when it falls.
Isotherm orderByField(const Isotherm& isotherm);

}  // namespace korvenal

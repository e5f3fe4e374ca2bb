// Steps of a branch that its neighbours fill: a step between neighbouring
// points of an isotherm more than GapFactor times its median step, where the
// neighbouring isotherms (in control-file order) have points inside it, most
// likely misses a row. A gap that a neighbour shares is the campaign's own
// field list, not a hole.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "check/findings.h"
#include "driver/run_tables.h"

namespace korvenal::check {

inline constexpr double GapFactor = 1.5;
// A neighbour's point fills a step when it lies farther than this share of
// the step from both of its ends.
inline constexpr double InsideShare = 0.25;

// One entry's branch as the gap rule sees it.
struct EntryBranch {
  int entry = 0;  // counting from 1
  float nominal = 0.0f;
  std::string file;                      // empty when the entry has no data file to read
  Isotherm isotherm;                     // as korvenal orders it; no points when it was not read
  std::vector<std::int64_t> pointLines;  // the line of each point
  // Steps already found as holes over dropped rows: the lines of their two
  // rows, in file order.
  std::vector<std::pair<std::int64_t, std::int64_t>> holes;
};

// The median of the steps between neighbouring points (their field
// differences, in magnitude): the middle one, or the mean of the two middle
// ones for an even count; 0 for fewer than two points.
//   fields 0 0.25 0.5 1   -> steps 0.25 0.25 0.5     -> 0.25
//   fields 0 0.1 0.3 0.6 1 -> steps 0.1 0.2 0.3 0.4 -> 0.25
double medianStep(const Isotherm& isotherm);

// The findings of the gap rule for every branch of `branches` (in
// control-file order), each with its entry.
std::vector<Finding> gapsTheNeighboursFill(const std::vector<EntryBranch>& branches);

}  // namespace korvenal::check

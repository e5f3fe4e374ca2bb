#include "check/branch_gaps.h"

#include <algorithm>
#include <cmath>

#include "check/wording.h"

namespace korvenal::check {

namespace {

double stepAt(const Isotherm& isotherm, int k) {
  return std::fabs(static_cast<double>(isotherm.points[k + 1].field) -
                   static_cast<double>(isotherm.points[k].field));
}

// The first point of `neighbour` well inside the range from `low` to `high`:
// farther than a quarter of the range, and than the field tolerance, from
// both ends; -1 for none. A point next to an end is the same measured field
// picked a little apart (as thinned branches of a series are), not a row
// this isotherm lacks: a missing row leaves its neighbours' point near the
// middle of the step.
//   step 0 to 0.5 T, neighbour at 0.25 T -> inside;  step 1.99 to 2.09 T,
//   neighbour at 2.01 T -> not inside
int pointInside(const Isotherm& neighbour, double low, double high) {
  const double tolerance = std::max(static_cast<double>(FieldTolerance), (high - low) * InsideShare);
  for (int k = 0; k < neighbour.count; ++k) {
    const auto field = static_cast<double>(neighbour.points[k].field);
    if (field > low + tolerance && field < high - tolerance) return k;
  }
  return -1;
}

bool foundAsHole(const EntryBranch& branch, int k) {
  const std::int64_t a = branch.pointLines[static_cast<std::size_t>(k)];
  const std::int64_t b = branch.pointLines[static_cast<std::size_t>(k) + 1];
  const std::pair<std::int64_t, std::int64_t> step{std::min(a, b), std::max(a, b)};
  return std::find(branch.holes.begin(), branch.holes.end(), step) != branch.holes.end();
}

// "the isotherm at 277 has a point in between (at 0.25 T)" or both neighbours'.
std::string filledBy(const std::vector<const EntryBranch*>& neighbours, const std::vector<int>& points) {
  std::string temperatures;
  std::string fields;
  for (std::size_t n = 0; n < neighbours.size(); ++n) {
    const std::string joint = n == 0 ? "" : " and ";
    temperatures += joint + number(static_cast<double>(neighbours[n]->nominal));
    fields += joint + number(static_cast<double>(neighbours[n]->isotherm.points[points[n]].field)) + " T";
  }
  return neighbours.size() == 1
             ? "the isotherm at " + temperatures + " has a point in between (at " + fields + ")"
             : "the isotherms at " + temperatures + " have points in between (at " + fields + ")";
}

void gapsOf(const std::vector<EntryBranch>& branches, std::size_t i, std::vector<Finding>& findings) {
  const EntryBranch& branch = branches[i];
  const Isotherm& isotherm = branch.isotherm;
  const double median = medianStep(isotherm);
  if (median <= 0.0 || branch.pointLines.size() != static_cast<std::size_t>(isotherm.count)) return;
  std::vector<const EntryBranch*> neighbours;
  if (i > 0) neighbours.push_back(&branches[i - 1]);
  if (i + 1 < branches.size()) neighbours.push_back(&branches[i + 1]);
  if (neighbours.empty()) return;
  for (int k = 0; k + 1 < isotherm.count; ++k) {
    if (stepAt(isotherm, k) <= GapFactor * median || foundAsHole(branch, k)) continue;
    const auto from = static_cast<double>(isotherm.points[k].field);
    const auto to = static_cast<double>(isotherm.points[k + 1].field);
    std::vector<int> points;
    for (const EntryBranch* neighbour : neighbours)
      points.push_back(pointInside(neighbour->isotherm, std::min(from, to), std::max(from, to)));
    if (std::find(points.begin(), points.end(), -1) != points.end()) continue;
    findings.push_back({branch.file, branch.pointLines[static_cast<std::size_t>(k) + 1],
                        "a hole in the branch: it steps from " + number(from) + " T to " + number(to) +
                            " T here, more than " + number(GapFactor) + " times its median step (" +
                            number(median) + " T), while " + filledBy(neighbours, points) +
                            "; a row may be missing",
                        branch.entry});
  }
}

}  // namespace

double medianStep(const Isotherm& isotherm) {
  if (isotherm.count < 2) return 0.0;
  std::vector<double> steps;
  for (int k = 0; k + 1 < isotherm.count; ++k) steps.push_back(stepAt(isotherm, k));
  std::sort(steps.begin(), steps.end());
  const std::size_t middle = steps.size() / 2;
  return steps.size() % 2 == 1 ? steps[middle] : (steps[middle - 1] + steps[middle]) / 2.0;
}

std::vector<Finding> gapsTheNeighboursFill(const std::vector<EntryBranch>& branches) {
  std::vector<Finding> findings;
  for (std::size_t i = 0; i < branches.size(); ++i) gapsOf(branches, i, findings);
  return findings;
}

}  // namespace korvenal::check

/*
 * Decides whether every counted branch of the run starts at one field away from zero, and settles
 * the start findings to match. sharedStart stops at the first counted branch that starts at zero,
 * and otherwise tracks the lowest and highest start. settleStartFindings then either drops every
 * start finding, or adds to each the other isotherms that start farther than the tolerance from
 * it.
 */
#include "check/shared_start.h"

#include <algorithm>
#include <cmath>

#include "check/line_text.h"
#include "check/wording.h"
#include "records/layout_limits.h"

namespace korvenal::check {

namespace {

// True when the branch findings were made for the branch: it has two
// points or more, and each point's line is known.
bool counted(const EntryBranch& branch) {
  // Branches with fewer than two points, or with a point whose line is unknown, are left out of
  // every comparison here.
  return branch.isotherm.count >= 2 &&
         branch.pointLines.size() == static_cast<std::size_t>(branch.isotherm.count);
}

// Valid only for a counted branch, which has at least two points.
float startOf(const EntryBranch& branch) { return branch.isotherm.points[0].field; }

bool apart(float a, float b) {
  // Strictly greater, so two starts exactly the tolerance apart count as one.
  return std::fabs(static_cast<double>(a) - static_cast<double>(b)) > static_cast<double>(FieldTolerance);
}

// "; 1 other isotherm starts elsewhere: 306 (d.dat, at 0 T)", with at most
// IsothermsNamed named; empty when every other branch starts within the
// tolerance of `start`.
std::string elsewhere(const std::vector<EntryBranch>& branches, int entry, float start) {
  std::string named;
  int count = 0;
  for (const EntryBranch& other : branches) {
    // Skips the finding's own branch, uncounted branches and branches within the tolerance of its
    // start.
    if (other.entry == entry || !counted(other) || !apart(startOf(other), start)) continue;
    if (++count <= IsothermsNamed) {
      named += std::string(count > 1 ? ", " : "") + number(static_cast<double>(other.nominal)) + " (" +
               shownName(other.file) + ", at " + number(static_cast<double>(startOf(other))) + " T)";
    }
  }
  if (count == 0) return {};
  if (count > IsothermsNamed) named += " and " + std::to_string(count - IsothermsNamed) + " more";
  return "; " + std::to_string(count) + (count == 1 ? " other isotherm starts" : " other isotherms start") +
         " elsewhere: " + named;
}

}  // namespace

SharedStart sharedStart(const std::vector<EntryBranch>& branches) {
  SharedStart shared;
  for (const EntryBranch& branch : branches) {
    if (!counted(branch)) {
      // Uncounted branches are tallied but take no part in the start.
      ++shared.withoutBranch;
      continue;
    }
    const float start = startOf(branch);
    // One counted branch starting within the tolerance of zero means no shared start, returned as
    // an empty SharedStart with isotherms 0.
    if (std::fabs(start) <= FieldTolerance) return {};
    // The first counted branch sets both bounds.
    shared.lowest = shared.isotherms == 0 ? start : std::fmin(shared.lowest, start);
    shared.highest = shared.isotherms == 0 ? start : std::fmax(shared.highest, start);
    ++shared.isotherms;
  }
  // Starts of 0.2384 T and 0.5 T are apart, so nothing is shared; 0.2384 T on every branch gives
  // lowest equal to highest, which is shared.
  if (shared.isotherms < 2 || apart(shared.lowest, shared.highest)) return {};
  return shared;
}

void settleStartFindings(const std::vector<EntryBranch>& branches, const SharedStart& shared,
                         std::vector<Finding>& findings) {
  if (shared.isotherms > 0) {
    // A shared start is stated once in the summary, so no branch keeps a finding about it.
    std::erase_if(findings, [](const Finding& finding) { return finding.aboutTheStart; });
    return;
  }
  for (Finding& finding : findings) {
    if (!finding.aboutTheStart) continue;
    const auto branch = std::find_if(branches.begin(), branches.end(),
                                     [&](const EntryBranch& b) { return b.entry == finding.entry; });
    // Findings whose entry has no counted branch get no list.
    if (branch == branches.end() || !counted(*branch)) continue;
    finding.message += elsewhere(branches, branch->entry, startOf(*branch));
  }
}

}  // namespace korvenal::check

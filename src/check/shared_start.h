// Where the run's integrals start. An isotherm that starts away from zero
// field is a finding of its own: korvenal integrates it from there, while
// the others start elsewhere. When every branch of the run starts at one
// field (the same within korvenal's field tolerance, and away from zero),
// as korvenal-import makes them below T_C with --demag, from one grid of
// internal fields, or from M(T) sweeps, every integral starts at that field:
// the table is consistent, and the start is stated once instead.
//   starts 0.2384, 0.2384, 0.2384 T -> shared: no finding, one summary line
//   starts 0.2384, 0.2384, 0 T      -> two findings, each naming the
//                                      isotherm at 0 T as starting elsewhere
#pragma once

#include <vector>

#include "check/branch_gaps.h"
#include "check/findings.h"

namespace korvenal::check {

// The start every branch of `branches` shares; `isotherms` 0 when fewer than
// two isotherms have a branch, or when one starts within the tolerance of
// zero or farther than it from another. A branch counts when its points'
// lines are known: the branch findings were made for it.
SharedStart sharedStart(const std::vector<EntryBranch>& branches);

// The start findings among `findings` settled for the run: removed when
// `shared` is a shared start, else each told which isotherms start
// elsewhere (farther than the tolerance from its own start), if any.
void settleStartFindings(const std::vector<EntryBranch>& branches, const SharedStart& shared,
                         std::vector<Finding>& findings);

}  // namespace korvenal::check

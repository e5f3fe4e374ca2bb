// Carries out an import plan: the data file of every isotherm kept (thinned
// when its branch is longer than korvenal keeps) and each part's control
// file, written into the staging folder. Nothing is decided here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "import/import_plan.h"
#include "import/invocation.h"
#include "import/staging.h"
#include "runtime/os.h"

namespace korvenal::import {

// What was written of one isotherm's branch.
struct WrittenBranch {
  int points = 0;
  int interpolated = 0;     // with --demag: points put onto the grid between two measured ones
  double largestGap = 0.0;  // T, between neighbouring points written
  float firstField = 0.0f;  // the first and last point written, T as korvenal takes them
  float lastField = 0.0f;
};

// The branches kept while planning, handed back in the order kept: true with
// the isotherm's index and its points, false after the last. A branch that
// cannot be read back ends the execution with `problem` set.
struct BranchFeed {
  std::function<bool(std::int32_t& isotherm, std::vector<BranchPoint>& points, std::string& problem)> next;
};

struct Execution {
  std::vector<WrittenBranch> written;  // indexed as ImportPlan::isotherms (its first part's, with --demag)
  std::vector<std::int64_t> interpolated;  // with --demag, per part: points put onto its grid
  std::string problem;                     // "PATH: message" when a file cannot be written
};

Execution executePlan(const ImportPlan& plan, const ImportOptions& options, const BranchFeed& branches,
                      Staging& staging);

}  // namespace korvenal::import

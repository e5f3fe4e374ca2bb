// The names in the folder closest to a data file name that names no file,
// or an empty one (korvenal makes a missing data file empty, so a run with a
// mistyped name leaves one behind).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvenal::check {

// A name that differs from `name` only in the case of its letters, when
// there is one (the first in byte order); else at most three names within
// two edits (a byte added, dropped or changed), nearest first, then in byte
// order. `name` itself is never among them.
//   "MH_291k_run3.csv" among "MH_291K_run3.csv", "MH_291k_run4.csv" -> "MH_291K_run3.csv"
std::vector<std::string> closestNames(std::string_view name, const std::vector<std::string>& candidates);

// "did you mean a.dat?", "did you mean a.dat or b.dat?", "did you mean a.dat,
// b.dat or c.dat?"; empty for no name.
std::string didYouMean(const std::vector<std::string>& names);

}  // namespace korvenal::check

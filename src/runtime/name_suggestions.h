// The names in a folder closest to a name that names no file: a data file
// korvenal-check finds missing or empty (korvenal makes a missing data file
// empty, so a run with a mistyped name leaves one behind), an export
// korvenal-import cannot find.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvenal {

// A name that differs from `name` only in the case of its letters, when
// there is one (the first in byte order); else at most three names within
// two edits (a byte added, dropped or changed), nearest first, then in byte
// order. `name` itself is never among them.
//   "MH_291k_run3.csv" among "MH_291K_run3.csv", "MH_291k_run4.csv" -> "MH_291K_run3.csv"
std::vector<std::string> closestNames(std::string_view name, const std::vector<std::string>& candidates);

// "did you mean a.dat?", "did you mean a.dat or b.dat?", "did you mean a.dat,
// b.dat or c.dat?", each name whole with a byte outside printable ASCII as
// \xHH; empty for no name.
std::string didYouMean(const std::vector<std::string>& names);

}  // namespace korvenal

// The check of a whole run: reads the control file and every data file as
// korvenal reads them, through the same readers, and returns what it found.
#pragma once

#include <string>
#include <vector>

#include "check/file_view.h"
#include "check/findings.h"

namespace korvenal::check {

// Checks the run korvenal would make in the folder `files` shows, with the
// command-line arguments `arguments` (used for blank data file names, in
// order, as korvenal uses them).
CheckReport checkRun(FileView& files, const std::vector<std::string>& arguments);

}  // namespace korvenal::check

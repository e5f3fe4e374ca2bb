// The whole import: every FILE read in one streaming pass, its isotherms
// found and their branches kept aside in a temporary folder beside DIR, then
// the data files and control file(s) written there and the folder put in
// DIR's place. On a failure the temporary folder is removed and DIR is left
// as it was. Files and folders are reached through the system seam.
#pragma once

#include <string>

#include "import/invocation.h"
#include "import/summary.h"
#include "runtime/os.h"

namespace korvenal::import {

struct RunOutput {
  int status = 0;        // 0 written, 1 an input that cannot be converted or a failed write,
                         // 2 table fields given that do not fit the data
  ImportReport report;   // what was found and written, for the summary (status 0)
  std::string err;       // "FILE:LINE: message", or the usage error and the usage line
  std::string warnings;  // for standard error before the summary (status 0)
};

RunOutput runImport(const ImportOptions& options, os::Os& system);

}  // namespace korvenal::import

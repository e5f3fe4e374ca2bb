// The whole run: control file to table, in one pass.
#pragma once

namespace korvenal {

// Performs the run and ends the process through the one exit path: status 0
// after the table, or 1 after a failure report. The run's state (its units,
// its console, how it ends) is made here and handed to every step. Returns
// the status only when a test's system seam came back from the exit.
int run();

}  // namespace korvenal

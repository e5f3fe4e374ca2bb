// A run's isotherms read from its folder exactly as korvenal reads them, for
// the companions that compute from them: no unit, no console, no pause, and
// never the end of the process. Files are opened through the system seam as
// regular files only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/run_tables.h"

namespace korvenal {

struct IsothermPoint {
  float field = 0.0f;        // tesla, as korvenal integrates it (0 where korvenal zeroes the row)
  float moment = 0.0f;       // emu, as korvenal integrates it (0 where korvenal zeroes the row)
  float temperature = 0.0f;  // K, the row's measured temperature (third value)
  bool zeroed = false;       // korvenal zeroed this row's field and moment (field below 0.01 T)
  bool hasError = false;  // the data file names a column holding "Err" after the moment, and the row has it
  float error = 0.0f;     // emu, that column's value (the row's eighth value)
};

struct RunIsotherm {
  float nominalTemperature = 0.0f;    // the control file's temperature
  std::string fileName;               // the data file's name as korvenal uses it (trailing blanks removed)
  std::vector<IsothermPoint> points;  // the branch in korvenal's integration order (rising field magnitude)
};

struct RunIsotherms {
  RunSettings settings;  // settings.mass is the mass korvenal uses (from the data file when the control
                         // file's is below the threshold)
  std::vector<RunIsotherm> isotherms;  // the control file's entries, in its order, at most MaxIsotherms
};

// The run in `folder` (KORVENAL.inp and its data files) read as korvenal
// reads it. On failure, `problem` holds "FILE:LINE: message" in plain
// English (FILE the path as opened; "FILE: message" when no line is at
// fault, as for a file that cannot be opened) and `run` is empty.
struct RunIsothermsRead {
  RunIsotherms run;
  bool ok = false;
  std::string problem;
};
RunIsothermsRead readRunIsotherms(std::string_view folder);

}  // namespace korvenal

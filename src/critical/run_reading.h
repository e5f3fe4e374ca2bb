// The run's isotherms as the analysis takes them: read as korvenal reads
// them (the driver's readRunIsotherms: mass, branch, order, fields in tesla),
// the moments divided by the mass korvenal uses, the rows korvenal zeroes
// left out; a negative field's point turned round (|H|, -M).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "critical/critical_data.h"

namespace korvenal::critical {

struct RunRead {
  bool ok = false;
  std::string problem;                           // "FILE:LINE: message"
  std::vector<MagnetisationIsotherm> isotherms;  // the control file's order
  double mass = 0.0;                             // g
};

RunRead readRun(std::string_view folder);

}  // namespace korvenal::critical

// The run behind a table read from the table's folder as korvenal reads it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "report/measured_run.h"

namespace korvenal::report {

struct MeasuredRead {
  bool present = false;  // the folder holds KORVENAL.inp
  std::optional<MeasuredRun> run;
  std::string problem;  // when present and not read: "FILE:LINE: message"
};

MeasuredRead readMeasuredRun(const std::filesystem::path& folder);

}  // namespace korvenal::report

// What korvenal-critical is asked to do, from its command line.
#pragma once

#include <optional>
#include <string>

#include "critical/point_selection.h"
#include "runtime/program.h"

namespace korvenal::critical {

constexpr char UsageLine[] = "usage: korvenal-critical [--window F] [--min-field T] [FOLDER]\n";

enum class Request { Analyse, UsageError };

struct Invocation {
  Request request = Request::Analyse;
  std::string folder;  // "" the current one; holds KORVENAL.inp, the data files and perhaps KORVENAL.dat
  double window = DefaultWindow;      // |T - T_C| <= window T_C
  std::optional<double> lowestField;  // T
  std::string usageError;             // what was wrong, for Request::UsageError
};

// The command line once the shell has taken its part: "--window F"
// (0 < F <= 0.5), "--min-field T" (T >= 0), and at most one folder.
Invocation parseArguments(const CommandLine& line);

// The text --help prints.
std::string helpText();

// korvenal-critical as the shell knows it.
const ProgramInfo& programInfo();

}  // namespace korvenal::critical

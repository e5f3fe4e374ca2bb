// What korvenal-critical is asked to do, from its command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "critical/point_selection.h"

namespace korvenal::critical {

constexpr char UsageLine[] = "usage: korvenal-critical [--window F] [--min-field T] [FOLDER]\n";

enum class Request { Analyse, Help, Version, UsageError };

struct Invocation {
  Request request = Request::Analyse;
  std::string folder;  // "" the current one; holds KORVENAL.inp, the data files and perhaps KORVENAL.dat
  double window = DefaultWindow;      // |T - T_C| <= window T_C
  std::optional<double> lowestField;  // T
  std::string usageError;             // what was wrong, for Request::UsageError
};

// The arguments after the program name: at most one folder, "--window F"
// (0 < F <= 0.5), "--min-field T" (T >= 0), "--help", "--version", and
// "--" before a folder whose name begins with '-'.
Invocation parseArguments(const std::vector<std::string_view>& arguments);

// The text --help prints.
std::string helpText();

}  // namespace korvenal::critical

// What korvenal-report is asked to do, from its command line, and where its
// output files go.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "records/layout_limits.h"
#include "report/measured_run.h"
#include "report/monte_carlo.h"
#include "runtime/program.h"

namespace korvenal::report {

constexpr char UsageLine[] = "usage: korvenal-report [options] [TABLE | TABLE... --out DIR]\n";

enum class Request { Report, UsageError };

// How the uncertainties are worked out, from the options.
struct UncertaintyOptions {
  CopySettings copies;  // --copies N, --seed S
  StatedErrors stated;  // --moment-error EMU, --temperature-error K, --mass-error G
};

struct Invocation {
  Request request = Request::Report;
  std::filesystem::path table = TableFileName;
  std::vector<std::filesystem::path> joined;  // the tables after the first, joined to it
  std::filesystem::path outFolder;            // --out DIR: where the files go ("" beside the table)
  UncertaintyOptions uncertainty;
  std::string usageError;  // what was wrong, for Request::UsageError
};

// The command line once the shell has taken its part: the options of the
// uncertainties and --out with their values, and the table paths (more than
// one only with --out; "--" before one that begins with '-').
Invocation parseArguments(const CommandLine& line);

// The text --help prints.
std::string helpText();

// korvenal-report as the shell knows it.
const ProgramInfo& programInfo();

// The report's files beside the table, named after its stem:
// "data/run3.dat" -> "data/run3.svg", "data/run3.csv", "data/run3-figures.csv",
// "data/run3-n.svg", "data/run3-universal.svg", "data/run3-n.csv",
// "data/run3-order.csv".
struct OutputPaths {
  std::filesystem::path svg;
  std::filesystem::path csv;
  std::filesystem::path figures;
  std::filesystem::path exponentPlot;
  std::filesystem::path universalPlot;
  std::filesystem::path exponentCsv;
  std::filesystem::path orderCsv;
};

OutputPaths outputPaths(const std::filesystem::path& table);

// "data/run3-uncertainty.csv": u of every cell, written with the isotherms.
std::filesystem::path uncertaintyPath(const std::filesystem::path& table);

}  // namespace korvenal::report

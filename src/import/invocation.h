// What korvenal-import is asked to do, from its command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "import/column_plan.h"
#include "import/isotherm.h"
#include "import/sweep.h"
#include "import/table_options.h"
#include "runtime/program.h"

namespace korvenal::import {

// What happens to two isotherms measured at one temperature (no further
// apart than the larger of 0.05 K and three times their rows' scatter): an
// error, or the first (the last) measured is kept.
enum class Repeat { Refuse, First, Last };

struct ImportOptions {
  std::vector<std::string> files;
  std::string out;
  bool force = false;
  bool split = false;
  std::optional<double> mass;  // grams
  bool massOverride = false;   // keep `mass` where a record gives another
  std::vector<double> fields;  // tesla; empty: 0.5 T and whole teslas up to the branches' top
  BranchChoice branch;
  double tolerance = 0.25;  // K
  int minPoints = 5;
  Repeat repeat = Repeat::Refuse;
  ColumnChoice columns;
  std::optional<Demagnetisation> demag;
  TableOptions table;  // plain tables, matrices and M(T) sweeps
};

enum class Request { Import, UsageError };

struct Invocation {
  Request request = Request::Import;
  ImportOptions options;
  std::string usageError;  // what was wrong, for Request::UsageError
};

inline constexpr char UsageLine[] = "usage: korvenal-import [options] FILE... --out DIR\n";

// The options and operands the shell took from the command line (an
// option's value follows it or is joined to it by '=': "--out DIR",
// "--out=DIR"; "--" ends the options).
Invocation parseArguments(const CommandLine& line);

// The text --help prints.
std::string helpText();

// korvenal-import as the shell knows it: its options and texts.
const ProgramInfo& programInfo();

}  // namespace korvenal::import

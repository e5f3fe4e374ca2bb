#include "report/invocation.h"

namespace korvenal::report {

namespace {

Invocation usageError(std::string message) {
  Invocation invocation;
  invocation.request = Request::UsageError;
  invocation.usageError = std::move(message);
  return invocation;
}

}  // namespace

Invocation parseArguments(const CommandLine& line) {
  Invocation invocation;
  if (line.operands.size() > 1) return usageError("more than one table given");
  if (line.operands.empty()) return invocation;
  if (line.operands.front().empty()) return usageError("the table's name is empty");
  invocation.table = std::filesystem::path(line.operands.front());
  return invocation;
}

std::string helpText() {
  return std::string(UsageLine) +
         "\n"
         "Reads a korvenal entropy-change table (default KORVENAL.dat) and writes beside it,\n"
         "named after its stem:\n"
         "  STEM.svg            -dS against temperature, one curve per field, peaks ringed\n"
         "  STEM.csv            the table as CSV (asterisks become empty cells)\n"
         "  STEM-figures.csv    per field: peak, T_peak, T_cold, T_hot, FWHM, RCP, RC, TEC3, TEC10, n\n"
         "  STEM-n.svg          the field exponent n = d ln|-dS| / d ln H against temperature\n"
         "  STEM-universal.svg  -dS / peak against the temperature in half-widths (theta)\n"
         "  STEM-n.csv          n for every row and field\n"
         "  STEM-order.csv      n_max, T_n_max, n_T_peak, collapse_spread, verdict, flags\n"
         "and prints the figures, the order of the transition (first order, second order or\n"
         "undecided) and the flags: sign (a value of the other sign than its field's peak)\n"
         "and edge (a peak on the first or last row of its field). The files take their\n"
         "places together once all are written; the table itself is never changed.\n"
         "\n"
         "  --help     show this text\n"
         "  --version  show the version\n";
}

const ProgramInfo& programInfo() {
  static const std::string help = helpText();
  static const ProgramInfo program{"korvenal-report", UsageLine, help};
  return program;
}

OutputPaths outputPaths(const std::filesystem::path& table) {
  const std::filesystem::path folder = table.parent_path();
  const std::string stem = table.stem().string();
  return {folder / (stem + ".svg"),      folder / (stem + ".csv"),           folder / (stem + "-figures.csv"),
          folder / (stem + "-n.svg"),    folder / (stem + "-universal.svg"), folder / (stem + "-n.csv"),
          folder / (stem + "-order.csv")};
}

}  // namespace korvenal::report

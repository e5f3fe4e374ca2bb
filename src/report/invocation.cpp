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

Invocation parseArguments(const std::vector<std::string_view>& arguments) {
  Invocation invocation;
  bool tableGiven = false;
  bool optionsEnded = false;
  for (const std::string_view argument : arguments) {
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && argument == "--help") {
      invocation.request = Request::Help;
    } else if (!optionsEnded && argument == "--version") {
      if (invocation.request != Request::Help) invocation.request = Request::Version;
    } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
      return usageError("unknown option " + std::string(argument));
    } else if (tableGiven) {
      return usageError("more than one table given");
    } else if (argument.empty()) {
      return usageError("the table's name is empty");
    } else {
      invocation.table = std::filesystem::path(argument);
      tableGiven = true;
    }
  }
  return invocation;
}

std::string helpText() {
  return std::string(UsageLine) +
         "\n"
         "Reads a korvenal entropy-change table (default KORVENAL.dat) and writes beside it,\n"
         "named after its stem:\n"
         "  STEM.svg          -dS against temperature, one curve per field, peaks ringed\n"
         "  STEM.csv          the table as CSV (asterisks become empty cells)\n"
         "  STEM-figures.csv  per field: peak, T_peak, T_cold, T_hot, FWHM, RCP, RC, TEC3, TEC10, n\n"
         "and prints the figures. The table itself is never changed.\n"
         "\n"
         "  --help     show this text\n"
         "  --version  show the version\n";
}

OutputPaths outputPaths(const std::filesystem::path& table) {
  const std::filesystem::path folder = table.parent_path();
  const std::string stem = table.stem().string();
  return {folder / (stem + ".svg"), folder / (stem + ".csv"), folder / (stem + "-figures.csv")};
}

}  // namespace korvenal::report

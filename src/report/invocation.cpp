#include "report/invocation.h"

#include <cstdint>

#include "runtime/failure.h"

namespace korvenal::report {

namespace {

Invocation usageError(std::string message) {
  Invocation invocation;
  invocation.request = Request::UsageError;
  invocation.usageError = std::move(message);
  return invocation;
}

// "unknown option -v", the option shown as korvenal shows a value: cut at
// 40 bytes, bytes outside printable ASCII as \xHH, so that no terminal
// control reaches the terminal.
Invocation unknownOption(std::string_view option) {
  char shown[ShownTextCapacity];
  const std::int32_t length = showValueText(option, false, shown);
  return usageError("unknown option " + std::string(shown, static_cast<std::size_t>(length)));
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
      return unknownOption(argument);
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

OutputPaths outputPaths(const std::filesystem::path& table) {
  const std::filesystem::path folder = table.parent_path();
  const std::string stem = table.stem().string();
  return {folder / (stem + ".svg"),      folder / (stem + ".csv"),           folder / (stem + "-figures.csv"),
          folder / (stem + "-n.svg"),    folder / (stem + "-universal.svg"), folder / (stem + "-n.csv"),
          folder / (stem + "-order.csv")};
}

}  // namespace korvenal::report

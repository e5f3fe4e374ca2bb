/*
 * Turns the shell's parsed command line into an Invocation and names the report's output files.
 * parseArguments applies each option in the order given through applyOption. applyOption checks
 * the value, writing counts and seeds with readWhole and uncertainties with readStated, and
 * returns a message at the first bad value. The operands are then checked, and the first becomes
 * the table. helpText and programInfo describe the program to the shell. outputPaths and
 * uncertaintyPath derive every file name from the table's folder and stem.
 */
#include "report/invocation.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "report/report_table.h"
#include "runtime/failure.h"

namespace korvenal::report {

namespace {

// Only the request and the message are set; every other field keeps Invocation's defaults.
Invocation usageError(std::string message) {
  Invocation invocation;
  invocation.request = Request::UsageError;
  invocation.usageError = std::move(message);
  return invocation;
}

// A count or a seed: decimal digits only, at most `largest`.
bool readWhole(std::string_view text, std::uint64_t largest, std::uint64_t& value) {
  // Text longer than 20 characters, the digit count of the largest 64-bit value, is rejected
  // before any arithmetic.
  if (text.empty() || text.size() > 20) return false;
  std::uint64_t result = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // This tests for overflow before multiplying. With largest 100, "100" passes (10 > (100 - 0) /
    // 10 is false), but "101" fails because 10 > (100 - 1) / 10 = 9.
    if (result > (largest - digit) / 10) return false;
    result = result * 10 + digit;
  }
  // value is written only on success, so a rejected text leaves the caller's variable as it was.
  value = result;
  return true;
}

// An uncertainty in the option's unit: a number, 0 or above.
bool readStated(std::string_view text, double& value) {
  const std::optional<double> number = readNumber(text);
  // Negative numbers and texts readNumber cannot read are both rejected; zero is accepted.
  if (!number || *number < 0.0) return false;
  value = *number;
  return true;
}

std::string shownOption(std::string_view text) {
  char shown[ShownTextCapacity];
  // The rejected text is run through showValueText into a fixed buffer, and only the returned
  // length is kept for the message.
  const std::int32_t length = showValueText(text, false, shown);
  return std::string(shown, static_cast<std::size_t>(length));
}

// Sets the option `name` ("--copies") from `text`; the usage error when the
// text is no value for it.
std::optional<std::string> applyOption(std::string_view name, std::string_view text, Invocation& invocation) {
  UncertaintyOptions& options = invocation.uncertainty;
  std::uint64_t whole = 0;
  const std::string bad = std::string(name) + " takes ";
  if (name == "--copies") {
    // Counts below 2 are refused even when they fit under MaxCopies, since a spread needs at least
    // two copies.
    if (!readWhole(text, static_cast<std::uint64_t>(MaxCopies), whole) || whole < 2) {
      return bad + "a whole number of copies from 2 to " + std::to_string(MaxCopies) + ", not " +
             shownOption(text);
    }
    options.copies.copies = static_cast<int>(whole);
  } else if (name == "--seed") {
    // Any 64-bit value, including 0, is accepted as a seed.
    if (!readWhole(text, std::numeric_limits<std::uint64_t>::max(), whole))
      return bad + "a whole number, not " + shownOption(text);
    options.copies.seed = whole;
  } else if (name == "--moment-error") {
    if (!readStated(text, options.stated.moment)) return bad + "emu, 0 or above, not " + shownOption(text);
    // The Given flags let later code tell a stated 0 apart from no statement; the temperature
    // error has no flag because it is always added in quadrature.
    options.stated.momentGiven = true;
  } else if (name == "--temperature-error") {
    if (!readStated(text, options.stated.temperature)) return bad + "K, 0 or above, not " + shownOption(text);
  } else if (name == "--mass-error") {
    if (!readStated(text, options.stated.mass)) return bad + "grams, 0 or above, not " + shownOption(text);
    options.stated.massGiven = true;
  } else if (text.empty()) {
    return "--out takes a folder";
  } else {
    invocation.outFolder = std::filesystem::path(text);
  }
  return std::nullopt;
}

}  // namespace

Invocation parseArguments(const CommandLine& line) {
  Invocation invocation;
  // Options are applied in order, so a repeated option keeps its last value, and parsing stops at
  // the first bad one.
  for (const GivenOption& option : line.options) {
    if (const auto problem = applyOption(option.name, option.value, invocation)) return usageError(*problem);
  }
  for (const std::string& operand : line.operands) {
    if (operand.empty()) return usageError("the table's name is empty");
  }
  // Joining needs somewhere to write the combined files, so several tables without --out is a
  // usage error.
  if (line.operands.size() > 1 && invocation.outFolder.empty()) {
    return usageError("more than one table given: joining tables needs --out DIR");
  }
  // With no operand, the table stays at the default path set in Invocation.
  if (line.operands.empty()) return invocation;
  invocation.table = std::filesystem::path(line.operands.front());
  // Tables after the first are kept in command-line order as the ones joined to it.
  for (std::size_t t = 1; t < line.operands.size(); ++t) invocation.joined.emplace_back(line.operands[t]);
  return invocation;
}

std::string helpText() {
  // UsageLine already ends in a newline, so the extra "\n" leaves a blank line before the
  // description.
  return std::string(UsageLine) +
         "\n"
         "Reads a korvenal entropy-change table (default KORVENAL.dat) and writes beside it\n"
         "(or in --out DIR), named after its stem:\n"
         "  STEM.svg            -dS against temperature, one curve per field, peaks ringed\n"
         "  STEM.csv            the table as CSV (asterisks become empty cells)\n"
         "  STEM-figures.csv    per field: peak, T_peak, T_cold, T_hot, FWHM, RCP, RC, TEC3,\n"
         "                      TEC10, n_step (n from the next lower field at T_peak)\n"
         "  STEM-n.svg          the field exponent n = d ln|-dS| / d ln H against temperature\n"
         "  STEM-universal.svg  -dS / peak against the temperature in half-widths (theta)\n"
         "  STEM-n.csv          n for every row and field\n"
         "  STEM-order.csv      n_max, T_n_max, n_T_peak, collapse_spread, verdict, flags\n"
         "  STEM-uncertainty.csv  u of every value of the table (with the isotherms)\n"
         "and prints the figures, the order of the transition (first order, second order or\n"
         "undecided) and the flags: sign (a value of the other sign than its field's peak)\n"
         "and edge (a peak on the first or last row of its field). The files take their\n"
         "places together once all are written; the table itself is never changed.\n"
         "\n"
         "When KORVENAL.inp stands beside the table, the run's isotherms are read as\n"
         "korvenal reads them and every value gets its standard uncertainty u: each\n"
         "moment's from its error column or the isotherm's own scatter (the larger), each\n"
         "temperature's from the spread of its readings; the table's u analytically, the\n"
         "figures' and n's from copies of the run with every moment and temperature drawn\n"
         "again (u_ columns in STEM-figures.csv and STEM-n.csv, error bars in the plots).\n"
         "First order then needs n - 2 > 3u(n) on two neighbouring rows; without the\n"
         "isotherms, n > 2.2 on two neighbouring rows. Several tables (the parts of\n"
         "korvenal-import --split) are joined into one with --out.\n"
         "\n"
         "  --copies N             copies of the run for the figures' u (default 400)\n"
         "  --seed S               the copies' seed (default 1): the same files every run\n"
         "  --moment-error EMU     every moment's u instead of the column and the scatter\n"
         "  --temperature-error K  added in quadrature to every isotherm's u(T)\n"
         "  --mass-error G         the mass's u, reported apart as a scale of every value\n"
         "  --out DIR              write the files in DIR (needed to join tables)\n"
         "  --help                 show this text\n"
         "  --version              show the version\n";
}

const ProgramInfo& programInfo() {
  // Built on the first call and then shared by later ones, as function-local statics.
  static const std::string help = helpText();
  static constexpr OptionSpec Options[] = {{"--copies", true},       {"--seed", true},
                                           {"--moment-error", true}, {"--temperature-error", true},
                                           {"--mass-error", true},   {"--out", true}};
  static const ProgramInfo program{"korvenal-report", UsageLine, help, Options};
  return program;
}

std::filesystem::path uncertaintyPath(const std::filesystem::path& table) {
  // The name keeps the table's folder and stem and drops its extension: "data/run3.dat" gives
  // "data/run3-uncertainty.csv".
  return table.parent_path() / (table.stem().string() + "-uncertainty.csv");
}

OutputPaths outputPaths(const std::filesystem::path& table) {
  const std::filesystem::path folder = table.parent_path();
  const std::string stem = table.stem().string();
  // The braces fill OutputPaths in declaration order (svg, csv, figures, exponentPlot,
  // universalPlot, exponentCsv, orderCsv), so reordering either side mismatches the names. These
  // paths always sit beside the table; this function does not read outFolder.
  return {folder / (stem + ".svg"),      folder / (stem + ".csv"),           folder / (stem + "-figures.csv"),
          folder / (stem + "-n.svg"),    folder / (stem + "-universal.svg"), folder / (stem + "-n.csv"),
          folder / (stem + "-order.csv")};
}

}  // namespace korvenal::report

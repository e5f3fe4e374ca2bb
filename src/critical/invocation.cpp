/*
 * Turns the shell's options and operands into an Invocation, and supplies the program's help text
 * and description. parseArguments requires each option's value to be a whole finite number within
 * its range. It stops at the first bad one with a usage error that prints the value through shown.
 * programInfo builds the help text and option list once and returns the same description on every
 * call.
 */
#include "critical/invocation.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "runtime/failure.h"

namespace korvenal::critical {

namespace {

// The upper bound of --window, as a share of T_C; the lower bound, 0, is excluded.
constexpr double LargestWindow = 0.5;

Invocation usageError(std::string message) {
  Invocation invocation;
  invocation.request = Request::UsageError;
  invocation.usageError = std::move(message);
  return invocation;
}

// `text` shown as korvenal shows a value: cut at 40 bytes, bytes outside
// printable ASCII as \xHH, so that no terminal control reaches the terminal.
std::string shown(std::string_view text) { return shownValue(text); }

// The whole of `text` as a finite number, or nothing.
std::optional<double> numberOf(std::string_view text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars must consume every character, so "0.05x" and " 0.05" are refused, and it takes no
  // leading plus sign. "inf" and "nan" parse but then fail isfinite.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

Invocation parseArguments(const CommandLine& line) {
  Invocation invocation;
  for (const GivenOption& option : line.options) {
    // The value is parsed for every option. Options other than the two below leave the invocation
    // unchanged, and a repeated option keeps its last value.
    const std::optional<double> value = numberOf(option.value);
    if (option.name == "--window") {
      // The window must lie in (0, 0.5]: 0.05 passes, while 0 and 0.6 are refused.
      if (!value || !(*value > 0.0 && *value <= LargestWindow)) {
        return usageError("--window needs a share of T_C above 0 and at most 0.5, not " +
                          shown(option.value));
      }
      invocation.window = *value;
    } else if (option.name == "--min-field") {
      // 0 is accepted here, unlike for --window.
      if (!value || !(*value >= 0.0)) {
        return usageError("--min-field needs a field in tesla, 0 or more, not " + shown(option.value));
      }
      invocation.lowestField = *value;
    }
  }
  // Operands are checked only after every option has passed, so a bad option is reported first.
  // More than one folder is refused rather than ignored.
  if (line.operands.size() > 1) return usageError("more than one folder given");
  if (!line.operands.empty()) {
    if (line.operands.front().empty()) return usageError("the folder's name is empty");
    // With no operand, the folder keeps Invocation's default.
    invocation.folder = line.operands.front();
  }
  return invocation;
}

std::string helpText() {
  return std::string(UsageLine) +
         "\n"
         "Reads the korvenal run in FOLDER (default the current one: KORVENAL.inp and its data\n"
         "files, read as korvenal reads them) and works out the critical exponents beta, gamma\n"
         "and delta and the Curie temperature T_C, each method on one console line:\n"
         "  equation of state  the Arrott-Noakes equation (H/M)^(1/gamma) = a eps + b M^(1/beta)\n"
         "                     fitted to all points at once; uncertainties from 200 bootstrap\n"
         "                     resamples of the isotherms (the primary result)\n"
         "  modified Arrott    M^(1/beta) against (H/M)^(1/gamma), iterated to straight lines\n"
         "  Kouvel-Fisher      M_S/(dM_S/dT) and (1/chi0)/(d(1/chi0)/dT) against T\n"
         "  critical isotherm  ln M against ln H at T_C: slope 1/delta; beside it Widom's\n"
         "                     1 + gamma/beta\n"
         "then n(T_C) = 1 + (beta - 1)/(beta + gamma) beside n at T_peak from KORVENAL.dat, and\n"
         "the nearest universality class. Points used: isotherms with |T - T_C| <= 0.05 T_C (the\n"
         "window follows T_C), fields of 1 T and more (half the lowest branch top when that top\n"
         "is below 2 T). When KORVENAL.dat shows a first-order transition the exponents do not\n"
         "apply: it says so and why, and writes nothing.\n"
         "\n"
         "Writes into FOLDER, all together or none:\n"
         "  KORVENAL-critical.csv           method, beta, gamma, T_C, delta, their uncertainties, misfit\n"
         "  KORVENAL-arrott.svg             M^2 against H/M, one curve per isotherm\n"
         "  KORVENAL-map.svg                the modified Arrott plot with its fitted lines\n"
         "  KORVENAL-kouvel-fisher.svg      the two Kouvel-Fisher lines\n"
         "  KORVENAL-critical-isotherm.svg  log M against log H at T_C\n"
         "  KORVENAL-scaling.svg            M|eps|^-beta against H|eps|^-(beta+gamma)\n"
         "\n"
         "  --window F     the window's half-width as a share of T_C (default 0.05)\n"
         "  --min-field T  the lowest field used, in tesla\n"
         "  --help         show this text\n"
         "  --version      show the version\n";
}

const ProgramInfo& programInfo() {
  static constexpr OptionSpec Options[] = {{"--window", true}, {"--min-field", true}};
  // Function statics are built on the first call and live until exit, so the returned reference
  // stays valid and the help text is formatted only once.
  static const std::string help = helpText();
  static const ProgramInfo program{"korvenal-critical", UsageLine, help, Options};
  return program;
}

}  // namespace korvenal::critical

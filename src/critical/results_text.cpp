/*
 * Builds korvenal-critical's console text and CSV from a finished CriticalAnalysis and an
 * OrderCheck. Each method has its own line helper, and methodLines joins them in a fixed order.
 * Numbers go through withError, shortText and fixedText, so a small uncertainty can widen the
 * decimals shown. criticalCsv builds every row with appendCell, which puts a comma before each
 * value, so a row keeps the header's ten columns even where values are missing.
 */
#include "critical/results_text.h"

#include <algorithm>
#include <cmath>

#include "report/number_text.h"

namespace korvenal::critical {

namespace {

constexpr char PlusMinus[] = " \xC2\xB1 ";  // " ± "
constexpr int ExponentDecimals = 3;
constexpr int CurieDecimals = 2;
constexpr int DeltaDecimals = 2;
constexpr int PercentDecimals = 2;

using report::fixedText;

// The most decimals an uncertainty may ask for.
constexpr int MostDecimals = 6;

// "0.365 ± 0.002", or "0.365" without an uncertainty. An uncertainty
// smaller than the last decimal asks for more, down to its first
// significant digit: 0.00015 with 3 decimals -> "0.3650 ± 0.0001".
std::string withError(const Uncertain& value, int decimals) {
  if (value.error && *value.error > 0.0 && std::isfinite(*value.error)) {
    // -floor(log10) is the place of the first significant digit: 1e-8 gives 8, clamped to 6; 0.02
    // with 3 decimals gives 2, raised back to 3. Zero, negative or non-finite errors leave
    // decimals as they are.
    const int needed = static_cast<int>(-std::floor(std::log10(*value.error)));
    decimals = std::clamp(needed, decimals, std::max(decimals, MostDecimals));
  }
  std::string text = fixedText(value.value, decimals);
  // Any present error is printed after the ±, even one that did not change the decimals.
  if (value.error) text += PlusMinus + fixedText(*value.error, decimals);
  return text;
}

// A misfit of 0.0002 becomes "0.02 %".
std::string percent(double fraction) { return fixedText(100.0 * fraction, PercentDecimals) + " %"; }

// "beta 0.365 ± 0.002, gamma 1.386 ± 0.006, T_C 300.00 ± 0.02 K"
std::string exponentsText(const MethodExponents& e) {
  return "beta " + withError(e.beta, ExponentDecimals) + ", gamma " + withError(e.gamma, ExponentDecimals) +
         ", T_C " + withError(e.curieTemperature, CurieDecimals) + " K";
}

// Why a method's values stand without an uncertainty: fewer than half the
// bootstrap resamples gave the method a value.
std::string withoutErrors(const MethodExponents& e) {
  // Each of the three is tested, so one missing error is enough for the note.
  if (e.beta.error && e.gamma.error && e.curieTemperature.error) return "";
  return "; no uncertainty: fewer than half the resamples gave a value";
}

// "H >= 1 T", "H >= 0.75 T (half the lowest branch top)".
std::string fieldText(const LowestField& lowest) {
  return "H >= " + shortText(lowest.tesla, 3) + " T" +
         (lowest.fromLowTop ? " (half the lowest branch top)" : "");
}

std::string stateLine(const CriticalAnalysis& a) {
  // front() needs a.used to hold at least one isotherm; the scan finds the range whatever their
  // order.
  double coldest = a.used.front().temperature;
  double hottest = coldest;
  for (const MagnetisationIsotherm& isotherm : a.used) {
    coldest = std::min(coldest, isotherm.temperature);
    hottest = std::max(hottest, isotherm.temperature);
  }
  return "equation of state: " + exponentsText(a.stateExponents) + " (" + std::to_string(a.used.size()) +
         " isotherms " + shortText(coldest, 2) + "-" + shortText(hottest, 2) + " K, " + fieldText(a.lowest) +
         ", misfit " + percent(a.state.misfit()) + ")\n";
}

std::string arrottLine(const CriticalAnalysis& a) {
  // Without a result the line gives no exponents at all.
  if (!a.arrott.ok)
    return "modified Arrott: no value (fewer than 3 isotherms on a side of T_C give a line)\n";
  // "1 step" but "2 steps".
  const std::string steps = std::to_string(a.arrott.steps) + (a.arrott.steps == 1 ? " step" : " steps");
  return "modified Arrott: " + exponentsText(a.arrottExponents) + " (T_C " +
         fixedText(a.arrott.curieBelow, CurieDecimals) + " K from M_S, " +
         fixedText(a.arrott.curieAbove, CurieDecimals) + " K from 1/chi0; " +
         (a.arrott.settled ? "settled after " : "not settled after ") + steps + ", misfit " +
         percent(a.arrott.misfit) + withoutErrors(a.arrottExponents) + ")\n";
}

std::string kouvelFisherLine(const CriticalAnalysis& a) {
  if (!a.kouvelFisher.ok) return "Kouvel-Fisher: no value (fewer than 5 isotherms on a side of T_C)\n";
  return "Kouvel-Fisher: " + exponentsText(a.kouvelFisherExponents) + " (T_C " +
         fixedText(a.kouvelFisher.below.curieTemperature, CurieDecimals) + " K from M_S, " +
         fixedText(a.kouvelFisher.above.curieTemperature, CurieDecimals) + " K from 1/chi0, misfit " +
         percent(a.kouvelFisher.misfit) + withoutErrors(a.kouvelFisherExponents) + ")\n";
}

std::string criticalIsothermLine(const CriticalAnalysis& a) {
  const CriticalIsotherm& c = a.criticalIsotherm;
  if (!c.ok) return "critical isotherm: no value\n";
  return "critical isotherm: delta " + withError({c.delta, c.deltaError}, DeltaDecimals) + " (the " +
         shortText(c.temperature, 2) + " K isotherm, " + fieldText(a.lowest) + ", misfit " +
         percent(c.misfit) + ")\n";
}

std::string mceLine(const CriticalAnalysis& a, const OrderCheck& check) {
  std::string line =
      "MCE link: n(T_C) " + withError(a.fieldExponent, ExponentDecimals) + " from beta and gamma";
  // No table is told before missing values, so a missing KORVENAL.dat is never reported as giving
  // no n.
  if (!check.tablePresent) return line + "; no KORVENAL.dat to compare with\n";
  if (!check.exponentAtPeak || !check.peakTemperature || !check.highestField) {
    return line + "; KORVENAL.dat gives no n at T_peak\n";
  }
  return line + ", n(T_peak) " + fixedText(*check.exponentAtPeak, ExponentDecimals) + " at " +
         shortText(*check.peakTemperature, 2) + " K for " + shortText(*check.highestField, 2) +
         " T in KORVENAL.dat\n";
}

std::string classLine(const CriticalAnalysis& a) {
  // nearestClass always sets universality, because its first class is taken through the null test.
  const UniversalityClass& c = *a.nearest.universality;
  return "universality class: nearest " + std::string(c.name) + " (beta " + shortText(c.beta, 3) +
         ", gamma " + shortText(c.gamma, 3) + "), " + fixedText(a.nearest.distance, ExponentDecimals) +
         " away in (beta, gamma)\n";
}

void appendCell(std::string& row, const std::optional<double>& value) {
  // The comma comes first, so an absent value leaves an empty cell in its column.
  row += ',';
  if (value) report::appendSignificant(row, *value);
}

void appendExponents(std::string& row, const MethodExponents& e) {
  for (const Uncertain* value : {&e.beta, &e.gamma, &e.curieTemperature}) {
    // A method that is not ok gets six empty cells, even if it holds values.
    appendCell(row, e.ok ? std::optional<double>(value->value) : std::nullopt);
    appendCell(row, e.ok ? value->error : std::nullopt);
  }
}

}  // namespace

std::string shortText(double value, int decimals) {
  std::string text = fixedText(value, decimals);
  // Text without a point is returned as it is, so "300" keeps its zeros; (300.0, 2) gives
  // "300.00", then "300.", then "300".
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string orderLine(const OrderCheck& check) {
  if (!check.tablePresent) {
    return "order of the transition: not checked (no KORVENAL.dat; run korvenal first to have it checked)\n";
  }
  return "order of the transition: " + check.verdict + " (KORVENAL.dat" +
         (check.measured ? " with u(n) from the isotherms: " : " alone: ") + check.reason + ")\n";
}

std::string firstOrderText(const OrderCheck& check) {
  return orderLine(check) +
         "critical exponents: not given; they describe a continuous (second-order) transition, and this one "
         "is "
         "first order\n";
}

std::string methodLines(const CriticalAnalysis& a, const OrderCheck& check) {
  std::string text = stateLine(a) + arrottLine(a) + kouvelFisherLine(a) + criticalIsothermLine(a);
  text +=
      "Widom: delta " + withError(a.widom, DeltaDecimals) + " (1 + gamma/beta of the equation of state)\n";
  text += mceLine(a, check) + classLine(a);
  // The note appears only when followWindow ended without two equal sets in a row.
  if (!a.windowChoice.settled) {
    text += "note: the window did not settle on one set of isotherms; the last set is used\n";
  }
  return text;
}

std::string criticalCsv(const CriticalAnalysis& a) {
  std::string csv = std::string(CsvHeader) + "\r\n";
  const auto methodRow = [&](const char* name, const MethodExponents& e, bool ok, double misfit) {
    std::string row = name;
    appendExponents(row, e);
    // The two empty cells are delta and u_delta, so the misfit falls in the tenth column.
    row += ",,";
    appendCell(row, ok ? std::optional<double>(misfit) : std::nullopt);
    csv += row + "\r\n";
  };
  // The equation of state always gives its misfit.
  methodRow("equation of state", a.stateExponents, true, a.state.misfit());
  methodRow("modified Arrott", a.arrottExponents, a.arrott.ok, a.arrott.misfit);
  methodRow("Kouvel-Fisher", a.kouvelFisherExponents, a.kouvelFisher.ok, a.kouvelFisher.misfit);
  const CriticalIsotherm& c = a.criticalIsotherm;
  // Six commas leave beta through u_T_C empty, so the next cells are delta, u_delta and misfit.
  std::string row = "critical isotherm,,,,,,";
  appendCell(row, c.ok ? std::optional<double>(c.delta) : std::nullopt);
  appendCell(row, c.ok ? std::optional<double>(c.deltaError) : std::nullopt);
  appendCell(row, c.ok ? std::optional<double>(c.misfit) : std::nullopt);
  csv += row + "\r\n";
  row = "Widom,,,,,,";
  appendCell(row, a.widom.value);
  appendCell(row, a.widom.error);
  // The trailing comma is the empty misfit cell that keeps this row at ten columns.
  csv += row + ",\r\n";
  return csv;
}

}  // namespace korvenal::critical

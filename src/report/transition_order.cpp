/*
 * Decides the transition order from n at the highest field. It collects that field's temperature
 * and n pairs, takes from them the largest n, the hottest n and n at the peak temperature, then
 * builds the rows for decideOrder (with flags and optional u(n)) and copies its verdict into the
 * TransitionOrder. With fewer than two exponent fields it returns early, with only the reason, the
 * collapse spread and measured set.
 */
#include "report/transition_order.h"

#include <algorithm>
#include <vector>

namespace korvenal::report {

namespace {

// n at the highest field with the temperature of its row.
struct ExponentPoint {
  double temperature = 0.0;
  double exponent = 0.0;
};

// Keeps table order and leaves out rows that lack a temperature or an n.
std::vector<ExponentPoint> highestFieldExponents(const ReportTable& table, const ExponentTable& exponents,
                                                 std::size_t highest) {
  std::vector<ExponentPoint> points;
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const Cell& temperature = table.rows[r].temperature;
    const Cell& exponent = exponents.at(r, highest);
    if (temperature && exponent) points.push_back({*temperature, *exponent});
  }
  return points;
}

// Rows in table order: the largest n (the lowest temperature on a tie) and
// the hottest row's n (the first such row on a tie).
void extremes(const std::vector<ExponentPoint>& points, TransitionOrder& order) {
  const ExponentPoint* largest = nullptr;
  const ExponentPoint* hottest = nullptr;
  // A larger n wins; on an equal n, the lower temperature wins. For example, n = 2.1 at both 250 K
  // and 240 K gives largestExponentAt = 240. Hottest uses a strict greater-than, so the first row
  // wins a tie.
  for (const ExponentPoint& point : points) {
    if (!largest || point.exponent > largest->exponent ||
        (point.exponent == largest->exponent && point.temperature < largest->temperature)) {
      largest = &point;
    }
    if (!hottest || point.temperature > hottest->temperature) hottest = &point;
  }
  // Both pointers are set on the first point, so hottest is non-null whenever largest is. With no
  // points, all four figures stay empty.
  if (largest) {
    order.largestExponent = largest->exponent;
    order.largestExponentAt = largest->temperature;
    order.hottestExponent = hottest->exponent;
    order.hottestExponentAt = hottest->temperature;
  }
}

// Only an exact temperature match counts, and the first match in table order wins. There is no
// interpolation, so a peak between rows gives no n at the peak.
Cell exponentAtTemperature(const std::vector<ExponentPoint>& points, double temperature) {
  for (const ExponentPoint& point : points) {
    if (point.temperature == temperature) return point.exponent;
  }
  return std::nullopt;
}

// Every flag is scanned for each row, so the cost grows with rows times flags.
bool flagged(const std::vector<QualityFlag>& flags, std::size_t row, std::size_t field) {
  return std::any_of(flags.begin(), flags.end(),
                     [&](const QualityFlag& flag) { return flag.row == row && flag.field == field; });
}

// The rows of the highest field as the verdict takes them.
VerdictInput verdictInput(const ReportTable& table, const ExponentTable& exponents, std::size_t highest,
                          const std::vector<QualityFlag>& flags, const std::vector<double>* uncertainties) {
  VerdictInput input;
  input.measured = uncertainties != nullptr;
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const Cell& temperature = table.rows[r].temperature;
    // Unlike highestFieldExponents, a row with a temperature is kept even without an n; its
    // exponent stays empty for decideOrder to handle.
    if (!temperature) continue;
    VerdictRow& row = input.rows.emplace_back();
    row.temperature = *temperature;
    row.exponent = exponents.at(r, highest);
    // u(n) is read at row times field count plus the highest field, so the vector must hold one
    // entry per cell.
    if (uncertainties) row.exponentUncertainty = (*uncertainties)[r * exponents.fieldCount + highest];
    row.flagged = flagged(flags, r, highest);
  }
  return input;
}

}  // namespace

TransitionOrder transitionOrder(const ReportTable& table, const ReportFigures& figures,
                                const ExponentTable& exponents, const Cell& collapseSpread,
                                const std::vector<QualityFlag>& flags,
                                const std::vector<double>* exponentUncertainties) {
  TransitionOrder order;
  order.collapseSpread = collapseSpread;
  order.measured = exponentUncertainties != nullptr;
  const std::vector<std::size_t> grid = exponentFields(table);
  if (grid.size() < 2) {
    order.reason = "no n at the highest field";
    return order;
  }
  // The last entry of exponentFields is taken as the highest field.
  const std::size_t highest = grid.back();
  const std::vector<ExponentPoint> points = highestFieldExponents(table, exponents, highest);
  extremes(points, order);
  // The peak temperature is empty when the highest field lies beyond figures.fields. In that case
  // no n at the peak is looked up.
  const Cell peakTemperature =
      highest < figures.fields.size() ? figures.fields[highest].peakTemperature : std::nullopt;
  if (peakTemperature) order.exponentAtPeak = exponentAtTemperature(points, *peakTemperature);
  VerdictInput input = verdictInput(table, exponents, highest, flags, exponentUncertainties);
  // The peak temperature is set after verdictInput, which leaves it unset.
  input.peakTemperature = peakTemperature;
  OrderVerdict verdict = decideOrder(input);
  order.verdict = verdict.verdict;
  order.why = verdict.why;
  order.reason = std::move(verdict.reason);
  order.decidingTemperatures = std::move(verdict.decidingTemperatures);
  return order;
}

}  // namespace korvenal::report

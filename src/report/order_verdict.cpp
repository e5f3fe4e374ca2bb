/*
 * Decides a transition's order from the rows at the highest field. decideOrder sorts a copy of the
 * rows by temperature and looks for two neighbouring rows that both pass the over-two test in
 * exceedsTail; the coldest such pair gives first order. A passing row with no passing neighbour
 * leaves the verdict undecided. Failing both, a row above the peak temperature with n at or above
 * RisingExponent gives second order. The reason text names the deciding rows, with temperatures in
 * significant digits and n to two decimals.
 */
#include "report/order_verdict.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "report/number_text.h"

namespace korvenal::report {

namespace {

std::string kelvin(double temperature) { return significantText(temperature); }

// The test a row must pass to speak for first order, in words.
std::string overTwo(bool measured) { return measured ? "n - 2 > 3u(n)" : "n > 2.2"; }

// Flagged rows and rows without n never pass. With a measured u(n), n = 2.5 and u = 0.1 passes,
// since 0.5 > 0.3. A u of +infinity makes the right side infinite, so such a row never passes.
bool exceedsTail(const VerdictRow& row, bool measured) {
  if (row.flagged || !row.exponent) return false;
  if (!measured) return *row.exponent > FirstOrderExponent;
  return *row.exponent - TailExponent > CoverageFactor * row.exponentUncertainty;
}

OrderVerdict undecided(Undecided why, std::string reason) {
  OrderVerdict verdict;
  verdict.why = why;
  verdict.reason = std::move(reason);
  return verdict;
}

// The first row above T_peak with n >= 1.3, if any.
const VerdictRow* risingRow(const std::vector<VerdictRow>& rows, double peakTemperature) {
  // The rows arrive sorted by temperature, so the first match is the coldest such row. The test is
  // strict, so a row at T_peak itself is not taken.
  for (const VerdictRow& row : rows) {
    if (!row.flagged && row.exponent && row.temperature > peakTemperature &&
        *row.exponent >= RisingExponent) {
      return &row;
    }
  }
  return nullptr;
}

}  // namespace

OrderVerdict decideOrder(const VerdictInput& input) {
  // The copy is sorted so that r and r + 1 are neighbours in temperature. stable_sort keeps rows
  // of equal temperature in their input order.
  std::vector<VerdictRow> rows = input.rows;
  std::stable_sort(rows.begin(), rows.end(),
                   [](const VerdictRow& a, const VerdictRow& b) { return a.temperature < b.temperature; });
  const bool anyExponent = std::any_of(rows.begin(), rows.end(),
                                       [](const VerdictRow& row) { return !row.flagged && row.exponent; });
  // Only unflagged rows that carry an n count here. A table whose every n sits on a flagged row
  // ends here too.
  if (!anyExponent) return undecided(Undecided::NoExponent, "no n at the highest field");
  const VerdictRow* lone = nullptr;
  // The first pair found returns at once, so the coldest pair decides. A flagged or n-less row at
  // r + 1 fails exceedsTail and so breaks the pair.
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!exceedsTail(rows[r], input.measured)) continue;
    if (r + 1 < rows.size() && exceedsTail(rows[r + 1], input.measured)) {
      OrderVerdict verdict;
      verdict.verdict = Verdict::FirstOrder;
      verdict.why = Undecided::None;
      verdict.reason = overTwo(input.measured) + " at " + kelvin(rows[r].temperature) + " and " +
                       kelvin(rows[r + 1].temperature) + " K";
      verdict.decidingTemperatures = {rows[r].temperature, rows[r + 1].temperature};
      return verdict;
    }
    if (!lone) lone = &rows[r];
  }
  // A single passing row blocks second order even when a rising row exists.
  if (lone) {
    OrderVerdict verdict =
        undecided(Undecided::LoneRow, overTwo(input.measured) + " at " + kelvin(lone->temperature) +
                                          " K alone, no neighbouring row");
    verdict.decidingTemperatures = {lone->temperature};
    return verdict;
  }
  // The peak is needed only once the first-order tests have found nothing.
  if (!input.peakTemperature) return undecided(Undecided::NoPeak, "the highest field has no peak");
  const VerdictRow* rising = risingRow(rows, *input.peakTemperature);
  if (!rising) return undecided(Undecided::NoRise, "the data end before n rises");
  OrderVerdict verdict;
  verdict.verdict = Verdict::SecondOrder;
  verdict.why = Undecided::None;
  verdict.reason = "n " + fixedText(*rising->exponent, 2) + " at " + kelvin(rising->temperature) +
                   " K above T_peak, no row with " + overTwo(input.measured);
  verdict.decidingTemperatures = {rising->temperature};
  return verdict;
}

// Undecided breaks out to the return after the switch, as would any value outside the three
// enumerators.
std::string_view verdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::FirstOrder:
      return "first order";
    case Verdict::SecondOrder:
      return "second order";
    case Verdict::Undecided:
      break;
  }
  return "undecided";
}

}  // namespace korvenal::report

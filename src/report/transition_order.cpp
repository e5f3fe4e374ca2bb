#include "report/transition_order.h"

#include <vector>

namespace korvenal::report {

namespace {

// n at the highest field with the temperature of its row.
struct ExponentPoint {
  double temperature = 0.0;
  double exponent = 0.0;
};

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
  for (const ExponentPoint& point : points) {
    if (!largest || point.exponent > largest->exponent ||
        (point.exponent == largest->exponent && point.temperature < largest->temperature)) {
      largest = &point;
    }
    if (!hottest || point.temperature > hottest->temperature) hottest = &point;
  }
  if (largest) {
    order.largestExponent = largest->exponent;
    order.largestExponentAt = largest->temperature;
    order.hottestExponent = hottest->exponent;
    order.hottestExponentAt = hottest->temperature;
  }
}

Cell exponentAtTemperature(const std::vector<ExponentPoint>& points, double temperature) {
  for (const ExponentPoint& point : points) {
    if (point.temperature == temperature) return point.exponent;
  }
  return std::nullopt;
}

bool riseSeen(const std::vector<ExponentPoint>& points, double peakTemperature) {
  for (const ExponentPoint& point : points) {
    if (point.temperature > peakTemperature && point.exponent >= RisingExponent) return true;
  }
  return false;
}

}  // namespace

TransitionOrder transitionOrder(const ReportTable& table, const ReportFigures& figures,
                                const ExponentTable& exponents, const Cell& collapseSpread) {
  TransitionOrder order;
  order.collapseSpread = collapseSpread;
  const std::vector<std::size_t> grid = exponentFields(table);
  if (grid.size() < 2) return order;
  const std::size_t highest = grid.back();
  const std::vector<ExponentPoint> points = highestFieldExponents(table, exponents, highest);
  extremes(points, order);
  const Cell peakTemperature =
      highest < figures.fields.size() ? figures.fields[highest].peakTemperature : std::nullopt;
  if (peakTemperature) order.exponentAtPeak = exponentAtTemperature(points, *peakTemperature);
  if (!order.largestExponent) return order;
  if (*order.largestExponent > FirstOrderExponent) {
    order.verdict = Verdict::FirstOrder;
    order.why = Undecided::None;
  } else if (!peakTemperature) {
    order.why = Undecided::NoPeak;
  } else if (riseSeen(points, *peakTemperature)) {
    order.verdict = Verdict::SecondOrder;
    order.why = Undecided::None;
  } else {
    order.why = Undecided::NoRise;
  }
  return order;
}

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

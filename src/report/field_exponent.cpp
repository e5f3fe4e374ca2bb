#include "report/field_exponent.h"

#include <algorithm>
#include <cmath>

namespace korvenal::report {

namespace {

// ln|v|, or nothing for a missing or zero value.
Cell logMagnitude(const Cell& value) {
  if (!value || *value == 0.0) return std::nullopt;
  return std::log(std::fabs(*value));
}

// The slope at x[k] of the parabola through three points, from the two
// steps h1 = x[k] - x[k-1] and h2 = x[k+1] - x[k].
double threePointSlope(double h1, double h2, double before, double at, double after) {
  return -h2 / (h1 * (h1 + h2)) * before + (h2 - h1) / (h1 * h2) * at + h1 / (h2 * (h1 + h2)) * after;
}

// n at grid position k of one row, from the logarithms of the fields (x)
// and of the row's values there (y).
Cell exponentAt(const std::vector<double>& x, const std::vector<Cell>& y, std::size_t k) {
  const std::size_t last = x.size() - 1;
  const std::size_t from = k == 0 ? 0 : k - 1;
  const std::size_t to = k == last ? last : k + 1;
  for (std::size_t j = from; j <= to; ++j) {
    if (!y[j]) return std::nullopt;
  }
  double n = 0.0;
  if (k == 0 || k == last) {
    n = (*y[to] - *y[from]) / (x[to] - x[from]);
  } else {
    n = threePointSlope(x[k] - x[k - 1], x[k + 1] - x[k], *y[k - 1], *y[k], *y[k + 1]);
  }
  return std::isfinite(n) ? Cell(n) : std::nullopt;
}

}  // namespace

std::vector<std::size_t> exponentFields(const ReportTable& table) {
  const auto& fields = table.fields;
  std::vector<std::size_t> kept;
  for (std::size_t f = 0; f < fields.size(); ++f) {
    if (!fields[f] || !(*fields[f] > 0.0)) continue;
    const auto same = [&](const Cell& other) { return other && *other == *fields[f]; };
    if (std::count_if(fields.begin(), fields.end(), same) == 1) kept.push_back(f);
  }
  std::sort(kept.begin(), kept.end(), [&](std::size_t a, std::size_t b) { return *fields[a] < *fields[b]; });
  return kept;
}

ExponentTable fieldExponents(const ReportTable& table) {
  ExponentTable exponents;
  exponents.fieldCount = table.fields.size();
  exponents.cells.resize(table.rows.size() * table.fields.size());
  const std::vector<std::size_t> grid = exponentFields(table);
  if (grid.size() < 2) return exponents;
  std::vector<double> x;
  for (const std::size_t f : grid) x.push_back(std::log(*table.fields[f]));
  std::vector<Cell> y(grid.size());
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    for (std::size_t k = 0; k < grid.size(); ++k) y[k] = logMagnitude(table.value(r, grid[k]));
    for (std::size_t k = 0; k < grid.size(); ++k) {
      exponents.cells[r * exponents.fieldCount + grid[k]] = exponentAt(x, y, k);
    }
  }
  return exponents;
}

}  // namespace korvenal::report

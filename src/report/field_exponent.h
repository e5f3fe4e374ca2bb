// The field exponent n(T, H) = d ln|-dS| / d ln H at fixed temperature, for
// every row and field of a table: how -dS grows with the field. Mean-field
// theory gives 2/3 at the Curie temperature and 2 far above it; a
// first-order transition overshoots 2 near it.
#pragma once

#include <cstddef>
#include <vector>

#include "report/report_table.h"

namespace korvenal::report {

// The fields n is taken over: those with a value above 0 that no other
// column repeats, as column indices sorted by field (a table's columns may
// come in any order).
std::vector<std::size_t> exponentFields(const ReportTable& table);

// n for each cell of the table, row after row as the table keeps its cells.
// With the fields H_1 < ... < H_m of exponentFields and x = ln H,
// y = ln|-dS| in one row: at an inner field k the slope at x_k of the
// parabola through (x_{k-1}, y_{k-1}), (x_k, y_k), (x_{k+1}, y_{k+1}),
//   n = -h2 / (h1 (h1 + h2)) y_{k-1} + (h2 - h1) / (h1 h2) y_k + h1 / (h2 (h1 + h2)) y_{k+1}
// with h1 = x_k - x_{k-1}, h2 = x_{k+1} - x_k; at the lowest and the highest
// field the slope of the line to the one neighbour. Empty where a value it
// needs is 0 or asterisks, for a column outside exponentFields, and
// everywhere when fewer than two fields are left.
struct ExponentTable {
  std::size_t fieldCount = 0;
  std::vector<Cell> cells;

  const Cell& at(std::size_t row, std::size_t field) const { return cells[row * fieldCount + field]; }
};

ExponentTable fieldExponents(const ReportTable& table);

}  // namespace korvenal::report

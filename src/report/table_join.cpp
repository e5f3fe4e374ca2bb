/*
 * Joins tables in three steps. The fields of every part are checked against the first, and any
 * mismatch returns at once with an empty table. Every row is then listed as a part and row pair
 * and the pairs are stable-sorted by temperature. Finally the rows and their cells are copied into
 * one table, skipping a row whose temperature equals that of the row kept before it.
 */
#include "report/table_join.h"

#include <algorithm>
#include <cassert>

namespace korvenal::report {

namespace {

struct RowSource {
  std::size_t part = 0;
  std::size_t row = 0;
};

}  // namespace

TableJoin joinTables(const std::vector<ReportTable>& parts) {
  // Only the program's own join of two tables or more calls it; no file
  // reaches an empty list.
  assert(!parts.empty());
  TableJoin join;
  const ReportTable& first = parts.front();
  for (std::size_t p = 1; p < parts.size(); ++p) {
    if (parts[p].fields != first.fields) {
      join.differentFields = p;
      return join;
    }
  }
  std::vector<RowSource> sources;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    for (std::size_t r = 0; r < parts[p].rows.size(); ++r) sources.push_back({p, r});
  }
  const auto temperature = [&](const RowSource& source) {
    return parts[source.part].rows[source.row].temperature;
  };
  std::stable_sort(sources.begin(), sources.end(), [&](const RowSource& a, const RowSource& b) {
    const Cell ta = temperature(a);
    const Cell tb = temperature(b);
    // A row with a temperature sorts before one without, and rows without a temperature compare as
    // equal. The stable sort therefore keeps part order among them, and puts the earlier part
    // first among rows of equal temperature.
    if (!ta || !tb) return ta.has_value() && !tb.has_value();
    return *ta < *tb;
  });
  ReportTable& table = join.table;
  table.fields = first.fields;
  const RowSource* previous = nullptr;
  for (const RowSource& source : sources) {
    const Cell t = temperature(source);
    // After sorting, equal temperatures sit next to each other, so a comparison with the last kept
    // row is enough. If part 0 ends at 300 K and part 1 starts at 300 K, part 0's row is kept.
    // Rows without a temperature are never skipped.
    if (t && previous && temperature(*previous) == t) continue;
    const ReportTable& part = parts[source.part];
    table.rows.push_back(part.rows[source.row]);
    const auto values = part.values(source.row);
    table.cells.insert(table.cells.end(), values.begin(), values.end());
    previous = &source;
  }
  return join;
}

}  // namespace korvenal::report

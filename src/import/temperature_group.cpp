/*
 * Groups consecutive measurements by temperature, keeping each group's running median in two
 * heaps. GroupReader reads rows from the line reader and hands a group over when a row's
 * temperature leaves its window. That row is held in `waiting` and opens the next group on the
 * following call to next. The counts add up over all calls.
 */
#include "import/temperature_group.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>
#include <string>

namespace korvenal::import {

bool TemperatureGroup::accepts(double temperature) const {
  // An empty group accepts any temperature, which also keeps median from being called with no
  // rows.
  return members.empty() || std::fabs(temperature - median()) <= window;
}

void TemperatureGroup::add(const Measurement& row) {
  members.push_back(
      {row.temperature, row.field, row.moment, row.line, static_cast<float>(row.error), row.hasError});
  const double t = row.temperature;
  // Rows at or below the top of `lower` go there. Adding 300.0, 300.2, 299.9 gives lower {300.0,
  // 299.9}, upper {300.2}, median 300.0.
  if (lower.empty() || t <= lower.front()) {
    lower.push_back(t);
    std::push_heap(lower.begin(), lower.end());
  } else {
    upper.push_back(t);
    std::push_heap(upper.begin(), upper.end(), std::greater<>());
  }
  // Keep the halves balanced: lower holds as many as upper, or one more.
  if (lower.size() > upper.size() + 1) {
    std::pop_heap(lower.begin(), lower.end());
    upper.push_back(lower.back());
    lower.pop_back();
    std::push_heap(upper.begin(), upper.end(), std::greater<>());
  } else if (upper.size() > lower.size()) {
    std::pop_heap(upper.begin(), upper.end(), std::greater<>());
    lower.push_back(upper.back());
    upper.pop_back();
    std::push_heap(lower.begin(), lower.end());
  }
}

double TemperatureGroup::median() const {
  assert(!lower.empty());
  if (lower.size() > upper.size()) return lower.front();
  // Even count: after 300.0 and 300.2 the median is 300.1.
  return (lower.front() + upper.front()) / 2.0;
}

std::vector<GroupRow> TemperatureGroup::takeRows() {
  std::vector<GroupRow> taken;
  // Only the rows are taken; the heaps stay, so median still answers until clear.
  taken.swap(members);
  return taken;
}

void TemperatureGroup::clear() {
  members.clear();
  lower.clear();
  upper.clear();
}

GroupRead GroupReader::handOver() {
  GroupRead read;
  read.end = GroupsEnd::Group;
  // The median is read before clear empties the heaps it is taken from.
  read.median = group.median();
  read.rows = group.takeRows();
  group.clear();
  return read;
}

GroupRead GroupReader::next() {
  if (held) {
    // The held row joins without an accepts check; the group is empty after handOver, so it would
    // be accepted anyway.
    group.add(waiting);
    held = false;
  }
  Measurement row;
  std::string problem;
  std::string_view line;
  for (;;) {
    const LineStatus status = lines.next(line);
    if (status == LineStatus::End) break;
    if (status != LineStatus::Line) return {GroupsEnd::Problem, {}, 0.0, unreadableLine(lines, status)};
    ++counted.read;
    const RowKind kind = reader(line, row, problem);
    // Notes are counted but never join the group or move its median.
    if (kind == RowKind::Note) {
      ++counted.notes;
      if (row.noMoment) ++counted.withoutMoment;
      continue;
    }
    if (kind == RowKind::Unreadable) return {GroupsEnd::Problem, {}, 0.0, {lines.lineNumber(), problem}};
    row.line = lines.lineNumber();
    ++counted.measurements;
    if (row.fromFallback) ++counted.fromFallback;
    if (row.fromLast) ++counted.fromLast;
    // The row that ends the group is already counted as a measurement; it is not counted again
    // when added on the next call.
    if (!group.accepts(row.temperature)) {
      waiting = row;
      held = true;
      return handOver();
    }
    // Checked before add, so a group never holds more than MaxGroupRows rows.
    if (group.rows().size() == MaxGroupRows) {
      return {GroupsEnd::Problem,
              {},
              0.0,
              {row.line, "more than " + std::to_string(MaxGroupRows) +
                             " rows at one temperature: korvenal-import holds one isotherm's rows at a time "
                             "and stops here"}};
    }
    group.add(row);
  }
  // With no rows left the default GroupRead is returned, with end set to End.
  if (group.empty()) return {};
  return handOver();
}

}  // namespace korvenal::import

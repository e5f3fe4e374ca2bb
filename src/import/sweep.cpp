/*
 * Splits an isotherm's fields (in oersted) into monotonic segments and picks the branch to keep.
 * findSegments breaks the rows at reversals with betweenReversals, then cuts each piece at its
 * zero crossings with addCutAtZero, whose addPart drops pieces that move too little. chooseSegment
 * and atNegativeFields read those segments against the same field array, which must be the one
 * they were found in, since segments hold only row indices.
 */
#include "import/sweep.h"

#include <cmath>
#include <cstddef>

#include "import/number_text.h"
#include "records/layout_limits.h"

namespace korvenal::import {

std::string reversalText() {
  return numberText(static_cast<float>(ReversalOersted / OerstedPerTesla)) + " T";
}

namespace {

double at(std::span<const double> fields, int index) { return fields[static_cast<std::size_t>(index)]; }

// The segments between reversals, before the cuts at zero field.
std::vector<Segment> betweenReversals(std::span<const double> fields) {
  std::vector<Segment> segments;
  const int count = static_cast<int>(fields.size());
  int start = 0;
  int direction = 0;
  int extreme = 0;
  for (int i = 1; i < count; ++i) {
    const double field = at(fields, i);
    // No direction is known until a row lies more than 100 Oe from the start; that row becomes the
    // first extreme.
    if (direction == 0) {
      if (field > at(fields, start) + ReversalOersted) direction = 1;
      if (field < at(fields, start) - ReversalOersted) direction = -1;
      if (direction != 0) extreme = i;
      continue;
    }
    const bool further = direction > 0 ? field > at(fields, extreme) : field < at(fields, extreme);
    if (further) {
      extreme = i;
    } else if (std::fabs(at(fields, extreme) - field) > ReversalOersted) {
      segments.push_back({start, extreme, extreme, direction});
      start = extreme;
      direction = -direction;
      extreme = i;
    }
  }
  // Fields that never move more than 100 Oe from the first row give no segments.
  if (direction != 0) segments.push_back({start, count - 1, extreme, direction});
  return segments;
}

// Rows first .. last as a segment of `direction`, unless it moves by no more
// than 0.01 T.
void addPart(std::span<const double> fields, int first, int last, int direction, std::vector<Segment>& into) {
  if (last <= first) return;
  int extreme = first;
  for (int i = first + 1; i <= last; ++i) {
    if (direction > 0 ? at(fields, i) > at(fields, extreme) : at(fields, i) < at(fields, extreme))
      extreme = i;
  }
  if (std::fabs(at(fields, extreme) - at(fields, first)) <= ReversalOersted) return;
  into.push_back({first, last, extreme, direction});
}

// Cuts a segment at each crossing of zero field in its direction.
void addCutAtZero(std::span<const double> fields, const Segment& segment, std::vector<Segment>& into) {
  int start = segment.first;
  for (int i = segment.first + 1; i <= segment.last; ++i) {
    const double before = at(fields, i - 1);
    const double now = at(fields, i);
    // Only crossings in the segment's own direction count: rising from below zero to zero or
    // above, falling from above zero to zero or below.
    const bool crosses = segment.direction > 0 ? before < 0.0 && now >= 0.0 : before > 0.0 && now <= 0.0;
    if (!crosses) continue;
    // The cut falls on the row nearer zero, the later one on a tie: rising -3000, -50, 2000 cuts
    // at -50, which ends one part and starts the next.
    const int cut = std::fabs(before) < std::fabs(now) ? i - 1 : i;
    addPart(fields, start, cut, segment.direction, into);
    start = cut;
  }
  addPart(fields, start, segment.last, segment.direction, into);
}

}  // namespace

std::vector<Segment> findSegments(std::span<const double> fields) {
  std::vector<Segment> segments;
  for (const Segment& segment : betweenReversals(fields)) addCutAtZero(fields, segment, segments);
  return segments;
}

int chooseSegment(const std::vector<Segment>& segments, std::span<const double> fields, BranchChoice choice) {
  const int count = static_cast<int>(segments.size());
  // Counted from 1: 0, a negative number or one past the last segment gives -1.
  if (choice.kind == BranchKind::Numbered)
    return choice.segment >= 1 && choice.segment <= count ? choice.segment - 1 : -1;
  for (int k = 0; k < count; ++k) {
    const Segment& segment = segments[static_cast<std::size_t>(k)];
    if (choice.kind == BranchKind::Rising && segment.direction > 0 &&
        std::fabs(at(fields, segment.first)) < ReversalOersted) {
      return k;
    }
    if (choice.kind == BranchKind::Falling && segment.direction < 0 &&
        std::fabs(at(fields, segment.extreme)) < ReversalOersted) {
      return k;
    }
  }
  return -1;
}

// Only the first and extreme rows are read: a rise from -50000 to 0 Oe counts, one from 0 to 50000
// does not.
bool atNegativeFields(const Segment& segment, std::span<const double> fields) {
  const double first = at(fields, segment.first);
  const double extreme = at(fields, segment.extreme);
  return first < ReversalOersted && extreme < ReversalOersted && std::fmin(first, extreme) < -ReversalOersted;
}

}  // namespace korvenal::import

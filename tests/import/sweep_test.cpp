// Segments of the field sweep and the branch chosen from them, on fields in
// oersted. A reversal needs a step back of more than 100 Oe (0.01 T).
#include "import/sweep.h"

#include <gtest/gtest.h>

namespace korvenal::import {
namespace {

using Fields = std::vector<double>;

struct Expected {
  int first;
  int last;
  int extreme;
  int direction;
  friend bool operator==(const Expected&, const Expected&) = default;
};

std::vector<Expected> segmentsOf(const Fields& fields) {
  std::vector<Expected> found;
  for (const Segment& s : findSegments(fields)) found.push_back({s.first, s.last, s.extreme, s.direction});
  return found;
}

TEST(Sweep, SegmentsBetweenReversals) {
  const struct {
    const char* what;
    Fields fields;
    std::vector<Expected> segments;
  } cases[] = {
      {"up and down, a 50 Oe wobble at the top",
       {0, 1000, 5000, 4950, 3000, 0},
       {{0, 2, 2, 1}, {2, 5, 5, -1}}},
      {"noise back by 50 Oe is no reversal", {0, 500, 450, 1000}, {{0, 3, 3, 1}}},
      {"back by exactly 100 Oe is none either", {0, 500, 400, 1000}, {{0, 3, 3, 1}}},
      {"back by 101 Oe is", {0, 500, 399, 1000}, {{0, 1, 1, 1}, {1, 2, 2, -1}, {2, 3, 3, 1}}},
      {"a plateau at the top: the first row there turns",
       {0, 5000, 5000, 5000, 0},
       {{0, 1, 1, 1}, {1, 4, 4, -1}}},
      {"rows at zero field first", {0, 0, 0, 2500, 5000}, {{0, 4, 4, 1}}},
      {"a field that never moves by more than 100 Oe", {0, 50, -30, 80, 0}, {}},
      {"one row", {0}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(segmentsOf(c.fields), c.segments) << c.what;
}

// 0 -> 5000 -> -5000 -> 5000 Oe: the falling and the second rising sweep are
// cut at their zero-field rows, which belong to both parts.
const Fields Loop = {0, 2500, 5000, 2500, 0, -2500, -5000, -2500, 0, 2500, 5000};

TEST(Sweep, AFullLoopIsCutAtZeroField) {
  EXPECT_EQ(segmentsOf(Loop), (std::vector<Expected>{
                                  {0, 2, 2, 1}, {2, 4, 4, -1}, {4, 6, 6, -1}, {6, 8, 8, 1}, {8, 10, 10, 1}}));
  // No row at zero: the cut falls on the row nearer zero, here -300 Oe.
  EXPECT_EQ(segmentsOf({2000, 500, -300, -2000}), (std::vector<Expected>{{0, 2, 2, -1}, {2, 3, 3, -1}}));
  // Noise around zero at the end of a falling sweep leaves no part of its own.
  EXPECT_EQ(segmentsOf({5000, 2500, 20, -10, 15, -5}), (std::vector<Expected>{{0, 3, 3, -1}}));
}

TEST(Sweep, TheBranchChosen) {
  const std::vector<Segment> loop = findSegments(Loop);
  EXPECT_EQ(chooseSegment(loop, Loop, {BranchKind::Rising, 0}), 0);
  EXPECT_EQ(chooseSegment(loop, Loop, {BranchKind::Falling, 0}), 1);
  EXPECT_EQ(chooseSegment(loop, Loop, {BranchKind::Numbered, 5}), 4);
  EXPECT_EQ(chooseSegment(loop, Loop, {BranchKind::Numbered, 6}), -1);
  EXPECT_EQ(chooseSegment(loop, Loop, {BranchKind::Numbered, 0}), -1);
  const bool negative[] = {false, false, true, true, false};
  for (std::size_t k = 0; k < loop.size(); ++k) EXPECT_EQ(atNegativeFields(loop[k], Loop), negative[k]) << k;

  // A sweep that starts at the top: the rising branch is the second segment.
  const Fields fromTop = {5000, 2500, 0, 2500, 5000};
  EXPECT_EQ(chooseSegment(findSegments(fromTop), fromTop, {BranchKind::Rising, 0}), 1);
  // A rise from 0.02 T (200 Oe) is not from below 0.01 T; a fall to 99 Oe is to below it.
  const Fields high = {200, 5000, 99};
  EXPECT_EQ(chooseSegment(findSegments(high), high, {BranchKind::Rising, 0}), -1);
  EXPECT_EQ(chooseSegment(findSegments(high), high, {BranchKind::Falling, 0}), 1);
}

}  // namespace
}  // namespace korvenal::import

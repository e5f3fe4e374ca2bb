// The branch of one sweep direction and its order by field magnitude, on
// small hand-made data files' rows. Each row's moment is 10 times its place
// in the file (from 1), so the expected points show which rows were taken.
#include "driver/branch_selector.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace korvenal {
namespace {

using Points = std::vector<std::pair<float, float>>;  // (field, moment)

RawPoints rowsWithFields(std::initializer_list<float> fields) {
  RawPoints raw;
  for (const float field : fields) {
    raw.points[raw.count] = {field, 10.0f * static_cast<float>(raw.count + 1)};
    ++raw.count;
  }
  return raw;
}

Isotherm isothermOf(const Points& points) {
  Isotherm isotherm;
  for (const auto& [field, moment] : points) isotherm.points[isotherm.count++] = {field, moment};
  return isotherm;
}

Points pointsOf(const Isotherm& isotherm) {
  Points points;
  for (std::int32_t k = 0; k < isotherm.count; ++k) {
    points.emplace_back(isotherm.points[k].field, isotherm.points[k].moment);
  }
  return points;
}

// The first kept row always leads, then every row reached by a step in the
// sweep direction; a step of zero is in no direction.
TEST(SelectBranch, KeepsTheStepsOfTheSweepDirection) {
  struct Case {
    Points expected;
    std::initializer_list<float> fields;
    std::int32_t sweepSign;
  };
  const Case cases[] = {
      // rising fields, rising branch: every row
      {{{0, 10}, {1, 20}, {2, 30}, {3, 40}}, {0, 1, 2, 3}, 1},
      // falling fields: nothing rises; the falling branch takes them all
      {{}, {3, 2, 1}, 1},
      {{{3, 10}, {2, 20}, {1, 30}}, {3, 2, 1}, -1},
      // up, down and up again: the rising steps, after the first row
      {{{0, 10}, {1, 20}, {2, 30}, {1, 60}, {2, 70}}, {0, 1, 2, 1, 0, 1, 2}, 1},
      {{{0, 10}, {1, 40}, {0, 50}}, {0, 1, 2, 1, 0, 1, 2}, -7},
      // equal neighbours: the second of them is no step
      {{{0, 10}, {1, 20}, {2, 40}}, {0, 1, 1, 2}, 1},
      {{}, {1, 1, 1}, 1},
      // the first row leads even when the first step does not pass
      {{{5, 10}, {1, 30}, {2, 40}}, {5, 0, 1, 2}, 1},
      // fewer than two rows: no step at all
      {{}, {4}, 1},
      {{}, {}, -1},
      // negative fields: the direction is that of the signed field
      {{{-2, 10}, {-1, 20}, {0, 30}}, {-2, -1, 0}, 1},
      {{}, {-2, -1, 0}, -1},
      {{{0, 10}, {-1, 20}, {-2, 30}}, {0, -1, -2}, -1},
      // no sweep sign: no branch
      {{}, {0, 1, 2}, 0},
  };
  for (const Case& c : cases) {
    const Isotherm branch = selectBranch(rowsWithFields(c.fields), c.sweepSign);
    EXPECT_EQ(pointsOf(branch), c.expected)
        << "sign " << c.sweepSign << ", first field " << (c.fields.size() > 0 ? *c.fields.begin() : 0.0f);
  }
}

// The rows that make the branch are those selectBranch takes its points from.
TEST(SelectBranch, NamesTheRowsOfTheBranch) {
  const BranchRows falling = selectBranchRows(rowsWithFields({0, 1, 2, 1, 0}), -1);
  EXPECT_EQ(std::vector<std::int32_t>(falling.rows, falling.rows + falling.count),
            (std::vector<std::int32_t>{0, 3, 4}));
  const BranchRows none = selectBranchRows(rowsWithFields({3, 2, 1}), 1);
  EXPECT_EQ(none.count, 0);
}

// A step beyond single precision is an arithmetic fault that comes back,
// never the end of the process: 3e38 - (-3e38) rounds to infinity. Its
// direction still shows, for a caller that only asks that.
TEST(SelectBranch, AnOverflowingStepComesBackAsAFault) {
  const RawPoints raw = rowsWithFields({-3e38f, 3e38f, 3.1e38f});
  const BranchRows rows = selectBranchRows(raw, 1);
  EXPECT_TRUE(rows.overflow);
  EXPECT_EQ(rows.count, 0);
  EXPECT_EQ(selectBranch(raw, 1).count, 0);
  EXPECT_TRUE(stepInSweepDirection(raw.points[0], raw.points[1], 1));
  EXPECT_FALSE(selectBranchRows(rowsWithFields({-1e38f, 1e38f}), 1).overflow);
}

// Reversed only when the first field is larger in magnitude than the last.
TEST(OrderByField, ReversesAnIsothermThatFallsInMagnitude) {
  struct Case {
    Points expected;
    bool reversed;
    Points isotherm;
  };
  const Case cases[] = {
      {{{0, 1}, {1, 2}, {2, 3}}, false, {{0, 1}, {1, 2}, {2, 3}}},
      {{{1, 3}, {2, 2}, {3, 1}}, true, {{3, 1}, {2, 2}, {1, 3}}},
      {{{-1, 3}, {-2, 2}, {-3, 1}}, true, {{-3, 1}, {-2, 2}, {-1, 3}}},
      {{{-1, 1}, {-2, 2}, {-3, 3}}, false, {{-1, 1}, {-2, 2}, {-3, 3}}},
      {{{2, 2}, {-3, 1}}, true, {{-3, 1}, {2, 2}}},
      {{{2, 1}, {-3, 2}}, false, {{2, 1}, {-3, 2}}},
      {{{0, 1}, {1, 2}, {0, 3}}, false, {{0, 1}, {1, 2}, {0, 3}}},    // equal ends
      {{{-2, 1}, {5, 2}, {2, 3}}, false, {{-2, 1}, {5, 2}, {2, 3}}},  // equal magnitudes
      {{{4, 1}}, false, {{4, 1}}},
      {{}, false, {}},
  };
  for (const Case& c : cases) {
    const Isotherm isotherm = isothermOf(c.isotherm);
    EXPECT_EQ(fallsInFieldMagnitude(isotherm), c.reversed) << c.isotherm.size() << " points";
    EXPECT_EQ(pointsOf(orderByField(isotherm)), c.expected) << c.isotherm.size() << " points";
  }
}

}  // namespace
}  // namespace korvenal

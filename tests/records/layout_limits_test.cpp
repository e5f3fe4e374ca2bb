// The rules korvenal and its companions share, at their edges: each is
// called by every program that applies it, so a slip here (a "<=" for a "<",
// a float sum for a double one) would move all of them at once.
#include "records/layout_limits.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvenal {
namespace {

// The mass is looked up below 0.0001 g in magnitude; 0.0001f itself is taken.
TEST(LayoutRules, MassLookUpThreshold) {
  struct Case {
    bool lookedUp;
    float grams;
  };
  const Case cases[] = {
      {true, 0.0f},
      {true, -0.0f},
      {true, 0x1.a36e2cp-14f},   // the float below 0.0001f
      {false, 0x1.a36e2ep-14f},  // 0.0001f
      {true, -0x1.a36e2cp-14f},
      {false, -0.02f},
      {false, 0.0198f},
  };
  for (const Case& c : cases) EXPECT_EQ(massIsLookedUp(c.grams), c.lookedUp) << c.grams;
}

// A field reaches FieldTolerance beyond itself, the sum formed in double:
// 4 + 0.01f is 4 + 0x1.47ae14p-7, not the float nearest 4.01.
TEST(LayoutRules, FieldReach) {
  EXPECT_EQ(fieldReach(4.0f), 4.0 + 0x1.47ae14p-7);
  EXPECT_EQ(fieldReach(0.0f), 0x1.47ae14p-7);
  EXPECT_NE(fieldReach(4.0f), static_cast<double>(4.0f + 0.01f));
}

// A branch goes on by a step in its direction only; a step of 0, or no
// direction, never passes.
TEST(LayoutRules, BranchStep) {
  struct Case {
    bool follows;
    double step;
    int sweepSign;
  };
  const Case cases[] = {
      {true, 0.5, 1},   {false, -0.5, 1}, {false, 0.0, 1}, {true, -0x1p-149, -1},
      {false, 0.5, -1}, {false, 0.0, -1}, {false, 0.5, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(stepFollowsSweep(c.step, c.sweepSign), c.follows) << c.step;
}

// The default fields: 0.5 T, then every whole tesla.
TEST(LayoutRules, DefaultFields) {
  float field = FirstDefaultField;
  std::vector<float> fields;
  for (int i = 0; i < 5; ++i, field = nextDefaultField(field)) fields.push_back(field);
  EXPECT_EQ(fields, (std::vector<float>{0.5f, 1.0f, 2.0f, 3.0f, 4.0f}));
}

}  // namespace
}  // namespace korvenal

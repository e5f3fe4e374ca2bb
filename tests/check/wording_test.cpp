// The check's numbers as a person writes them, and never as "inf" or "nan".
#include "check/wording.h"

#include <gtest/gtest.h>

#include <limits>

namespace korvenal::check {
namespace {

TEST(Wording, NumbersAsAPersonWritesThem) {
  constexpr double Infinity = std::numeric_limits<double>::infinity();
  // clang-format off
  const struct { const char* expected; double value; } cases[] = {
      {"274",                                     274.0},
      {"0.0238",                                  0.0238},
      {"3.2e-06",                                 3.2e-6},
      {"-1.5",                                    -1.5},
      {"a value beyond the single-precision range", Infinity},
      {"a value beyond the single-precision range", -Infinity},
      {"a value beyond the single-precision range", std::numeric_limits<double>::quiet_NaN()},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(c.expected, number(c.value)) << c.value;
}

}  // namespace
}  // namespace korvenal::check

// Values on a line counted by the free-form reader itself, worked out by hand.
#include "records/value_count.h"

#include <gtest/gtest.h>

#include <string>

namespace korvenal {
namespace {

TEST(CountValues, AsOneFreeFormReadFindsThem) {
  struct Case {
    std::int64_t expected;
    std::string text;
  };
  // clang-format off
  const Case cases[] = {
      {2,          "274, 5"},
      {3,          "0.5 1 2"},
      {2,          "1,,2"},          // a null value is not counted
      {1,          "3/ 4"},          // the slash ends the list
      {3,          "0.5 2*1"},       // a repeat count gives its value twice
      {0,          "3*"},            // three null values
      {0,          ""},
      {0,          " \t "},
      {1000000000, "1000000000*1"},  // added at once
      {-1,         "4x"},            // not a number
      {-1,         "1 'a b'"},       // a quoted value where a number belongs
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(countValues(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace korvenal

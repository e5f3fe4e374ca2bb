#include "records/integer_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

namespace korvenal {
namespace {

// Hand-written texts: zero, signs, every digit count's ends, both ends of
// the 64-bit range.
TEST(IntegerText, Values) {
  struct Case {
    std::string_view expected;
    std::int64_t value;
  };
  // clang-format off
  const Case cases[] = {
      {"0",                    0},
      {"7",                    7},
      {"-1",                   -1},
      {"9",                    9},
      {"10",                   10},
      {"-42",                  -42},
      {"99999",                99999},
      {"100000",               100000},
      {"2147483647",           2147483647},
      {"-2147483648",          -2147483648LL},
      {"1000000000000",        1000000000000LL},
      {"9223372036854775807",  std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(integerText(c.value).view(), c.expected) << c.value;
  static_assert(integerText(-305).view() == "-305", "usable in constant expressions");
}

// The standard library's conversion as the reference: every power of ten
// and its neighbours of either sign, and a sample of the 32-bit range (all of
// it with KORVENAL_SLOW_SWEEPS).
TEST(IntegerText, AgreesWithTheStandardConversion) {
  const auto expectAgrees = [](std::int64_t value) {
    char reference[IntegerText::Capacity];
    const auto end = std::to_chars(reference, reference + sizeof reference, value).ptr;
    ASSERT_EQ(integerText(value).view(),
              std::string_view(reference, static_cast<std::size_t>(end - reference)))
        << value;
  };
  std::int64_t power = 1;
  for (int digits = 1; digits <= 18; ++digits, power *= 10) {
    for (const std::int64_t value : {power - 1, power, power + 1}) {
      expectAgrees(value);
      expectAgrees(-value);
    }
  }
#ifdef KORVENAL_SLOW_SWEEPS
  constexpr std::int64_t Step = 1;
#else
  constexpr std::int64_t Step = 65521;  // a prime: every last digit comes round
#endif
  for (std::int64_t value = std::numeric_limits<std::int32_t>::min();
       value <= std::numeric_limits<std::int32_t>::max(); value += Step) {
    expectAgrees(value);
  }
}

}  // namespace
}  // namespace korvenal

// The numbers written into korvenal's files: each must read back through
// korvenal's own reader (text to double, then to single precision) as
// exactly the value meant, in as few characters as that allows.
#include "import/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "records/real_conversion.h"

namespace korvenal::import {
namespace {

std::uint32_t bitsOf(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float fromBits(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Written by hand: the shortest decimal that names the float.
TEST(NumberText, ShortestTextOfTheFloat) {
  const struct {
    const char* text;
    float value;
  } cases[] = {
      {"50000", 50000.0f},
      {"0.5", 0.5f},
      {"300.01", 300.01f},
      {"-299.99", -299.99f},
      {"1e-06", 1e-06f},
      {"0.1", 0.1f},
      {"0.33333334", 1.0f / 3.0f},
      {"16777216", 16777216.0f},
      // The shortest digits of the largest float lie above it, where
      // korvenal's reader (through double) refuses them: nine digits then.
      {"3.40282347e+38", std::numeric_limits<float>::max()},
      {"1e-45", std::numeric_limits<float>::denorm_min()},
      {"0", 0.0f},
      {"0", -0.0f},  // never a negative zero
  };
  for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.text;
}

// korvenal's reader is the reference: every text must come back bit for bit.
TEST(NumberText, ReadsBackThroughKorvenalsReader) {
  int checked = 0;
  for (std::uint64_t bits = 1; bits < 0x7f800000u; bits += 0x1f3d5b) {
    const float value = fromBits(static_cast<std::uint32_t>(bits));
    for (const float sample : {value, -value}) {
      const std::string text = numberText(sample);
      const RealResult read = realFromText(text);
      ASSERT_EQ(read.failure, 0) << text;
      ASSERT_EQ(bitsOf(read.value), bitsOf(sample)) << text;
      ASSERT_LE(text.size(), 15u) << text;
      ++checked;
    }
  }
  EXPECT_GT(checked, 1000);
}

// The cache gives each value its own text, also when more values pass
// through it than it has room for (pigeonholes: some share a slot) and when
// a value comes back after others took its slot.
TEST(NumberText, RememberedTextsStayEachValuesOwn) {
  NumberTexts texts;
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(texts.of(300.01f), "300.01");
    EXPECT_EQ(texts.of(-0.0f), "0");
    EXPECT_EQ(texts.of(1e-06f), "1e-06");
    for (std::uint32_t k = 0; k < 3000; ++k) {
      const float value = fromBits(0x3f800000u + 977u * k);
      ASSERT_EQ(texts.of(value), numberText(value)) << k;
    }
    EXPECT_EQ(texts.of(std::numeric_limits<float>::max()), "3.40282347e+38");
    EXPECT_EQ(texts.of(300.01f), "300.01");
  }
}

TEST(NumberText, NominalTemperatureAndMassColumns) {
  EXPECT_EQ(temperatureText(292.5), "292.5");
  EXPECT_EQ(temperatureText(34.6936), "34.6936");
  // A data file's name keeps two decimals.
  EXPECT_EQ(shortTemperatureText(292.5), "292.50");
  EXPECT_EQ(shortTemperatureText(34.6936), "34.69");
  // The mass line: 14 columns, always a point (korvenal reads a mass without
  // one with seven implied decimals); a heavy sample keeps fewer decimals.
  EXPECT_EQ(massColumnsText(19.8), "    19.8000000");
  EXPECT_EQ(massColumnsText(0.05), "     0.0500000");
  EXPECT_EQ(massColumnsText(1234567.0), "1234567.000000");
  EXPECT_EQ(massColumnsText(1e13), "10000000000000.");
}

}  // namespace
}  // namespace korvenal::import

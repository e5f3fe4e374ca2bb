#include "report/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace korvenal::report {

namespace {

// Room for any double in either form used here.
using NumberBuffer = std::array<char, 400>;

// Drops the minus sign of a text whose digits are all zeros ("-0.000" -> "0.000").
std::string withoutNegativeZero(std::string text) {
  if (!text.empty() && text[0] == '-' && text.find_first_of("123456789") == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

}  // namespace

std::string significantText(double value) {
  if (!std::isfinite(value)) return std::string();
  NumberBuffer buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::general, CsvSignificantDigits);
  if (result.ec != std::errc()) return std::string();
  return withoutNegativeZero(std::string(buffer.data(), result.ptr));
}

std::string fixedText(double value, int decimals) {
  if (!std::isfinite(value)) return std::string();
  decimals = std::clamp(decimals, 0, 17);
  NumberBuffer buffer;
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return significantText(value);  // too large for fixed form
  return withoutNegativeZero(std::string(buffer.data(), result.ptr));
}

}  // namespace korvenal::report

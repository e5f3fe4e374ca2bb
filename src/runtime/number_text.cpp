/*
 * Formats doubles with std::to_chars, which ignores the locale, either in general form with
 * SignificantDigits digits or in fixed form with a clamped number of decimals. Both appenders
 * write into a stack buffer and then pass the digits through a filter that drops the minus sign of
 * an all-zero result. The string-returning functions only wrap the appenders. A non-finite value
 * adds nothing, and a failed fixed conversion falls back to the significant form.
 */
#include "runtime/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace korvenal {

namespace {

// Room for any double in either form used here.
using NumberBuffer = std::array<char, 400>;

// Appends `digits` without the minus sign of a text whose digits are all
// zeros ("-0.000" -> "0.000").
void appendWithoutNegativeZero(std::string& text, std::string_view digits) {
  // Any nonzero digit keeps the sign, exponent digits included: "-1e-07" stays as it is, while
  // "-0.000" loses its minus.
  if (!digits.empty() && digits[0] == '-' && digits.find_first_of("123456789") == std::string_view::npos) {
    digits.remove_prefix(1);
  }
  text += digits;
}

}  // namespace

void appendSignificant(std::string& text, double value) {
  // Returning early leaves `text` untouched, so a NaN or an infinity adds no "nan" or "inf".
  if (!std::isfinite(value)) return;
  NumberBuffer buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::general, SignificantDigits);
  if (result.ec != std::errc()) return;
  appendWithoutNegativeZero(
      text, std::string_view(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())));
}

void appendFixed(std::string& text, double value, int decimals) {
  if (!std::isfinite(value)) return;
  // For example, a request for 25 places gives 17, and -2 gives 0.
  decimals = std::clamp(decimals, 0, 17);
  NumberBuffer buffer;
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) {
    appendSignificant(text, value);  // too large for fixed form
    return;
  }
  appendWithoutNegativeZero(
      text, std::string_view(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())));
}

std::string significantText(double value) {
  std::string text;
  appendSignificant(text, value);
  return text;
}

std::string fixedText(double value, int decimals) {
  std::string text;
  appendFixed(text, value, decimals);
  return text;
}

}  // namespace korvenal

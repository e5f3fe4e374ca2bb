// An integer as decimal text: its digits, with '-' in front of a negative
// value, no leading zeros and no blanks. Pure; usable in constant
// expressions, so that a message made with a named limit is made once.
//   0 -> "0"    7 -> "7"    -42 -> "-42"    INT64_MIN -> "-9223372036854775808"
#pragma once

#include <cstdint>
#include <string_view>

namespace korvenal {

struct IntegerText {
  // The longest text: "-9223372036854775808".
  static constexpr std::int32_t Capacity = 20;
  std::int32_t length = 0;
  char bytes[Capacity] = {};

  constexpr std::string_view view() const { return {bytes, static_cast<std::size_t>(length)}; }
};

constexpr IntegerText integerText(std::int64_t value) {
  // The magnitude in unsigned arithmetic: the lowest value has one too.
  std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  char reversed[IntegerText::Capacity] = {};
  std::int32_t count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  IntegerText text;
  if (value < 0) text.bytes[text.length++] = '-';
  while (count > 0) text.bytes[text.length++] = reversed[--count];
  return text;
}

}  // namespace korvenal

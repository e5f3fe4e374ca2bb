// Numbers as the import writes them into korvenal's files: the shortest text
// that korvenal's reader (text to double, then to single precision) turns
// back into exactly the single-precision value, and the fixed forms of a
// temperature in a file name and of the mass line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvenal::import {

// The shortest text of `value` that reads back as `value`:
// 50000.0f -> "50000", 0.4976676f -> "0.4976676", 1e-06f -> "1e-06", -0.0f -> "0".
// Requires a finite value.
std::string numberText(float value);

// numberText with the texts of recent values remembered, so that a value
// written again (an isotherm's temperature on every row of a tabulated one,
// the fields of M(T) sweeps in every isotherm) is turned into text once. A
// value's text stays valid until the next call.
class NumberTexts {
 public:
  std::string_view of(float value);

 private:
  struct Entry {
    std::uint32_t bits = 0;
    bool used = false;
    std::uint8_t size = 0;
    char text[22] = {};
  };
  static constexpr std::size_t Slots = 1024;
  std::array<Entry, Slots> entries{};
};

// A count with its noun: (1, "row", "rows") -> "1 row"; (0, ...) -> "0 rows".
std::string countOf(std::int64_t n, const char* one, const char* many);

// An isotherm's temperature, held in single precision, with as many digits
// as it holds: 292.5 -> "292.5"; 34.6936f -> "34.6936"; 300 -> "300".
std::string temperatureText(double nominal);

// Where a message's subject stands: "FILE:LINE: ", or "FILE: " for line 0.
std::string whereText(const std::string& file, std::int64_t line);

// The same with two decimals, for a data file's name: 34.6936 -> "34.69".
// Isotherms more than 0.05 K apart never share it.
std::string shortTemperatureText(double nominal);

// The mass in milligrams as korvenal's mass line holds it: 14 characters,
// right-aligned, with a decimal point (a text without one would be read with
// seven implied decimals): 19.8 -> "    19.8000000".
std::string massColumnsText(double milligrams);

}  // namespace korvenal::import

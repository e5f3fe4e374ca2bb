#include "import/number_text.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "import/column_plan.h"
#include "import/korvenal_layout.h"
#include "records/real_conversion.h"
#include "runtime/number_text.h"

namespace korvenal::import {

namespace {

bool readsBackAs(std::string_view text, float value) {
  const RealResult read = realFromText(text);
  return read.failure == 0 && std::memcmp(&read.value, &value, sizeof value) == 0;
}

}  // namespace

std::string numberText(float value) {
  assert(std::isfinite(value));
  if (value == 0.0f) return "0";
  char text[32];
  const std::to_chars_result shortest = std::to_chars(text, text + sizeof text, value);
  const std::string_view candidate(text, static_cast<std::size_t>(shortest.ptr - text));
  if (readsBackAs(candidate, value)) return std::string(candidate);
  // The shortest digits lie close to the middle between two floats, where
  // korvenal's rounding through double may fall the other way: nine
  // significant digits always come back.
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

std::string_view NumberTexts::of(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  Entry& entry = entries[(bits * 2654435761u) >> 22];
  static_assert(Slots == 1u << (32 - 22), "the slot is the hash's top bits");
  if (!entry.used || entry.bits != bits) {
    const std::string text = numberText(value);
    assert(text.size() <= sizeof entry.text);
    entry.bits = bits;
    entry.used = true;
    entry.size = static_cast<std::uint8_t>(text.size());
    std::memcpy(entry.text, text.data(), text.size());
  }
  return {entry.text, entry.size};
}

std::string countOf(std::int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string temperatureText(double nominal) { return numberText(static_cast<float>(nominal)); }

std::string whereText(const std::string& file, std::int64_t line) {
  return shownName(file) + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": ";
}

std::string shortTemperatureText(double nominal) { return fixedText(nominal, 2); }

std::string massColumnsText(double milligrams) {
  // As many decimals as korvenal would imply fill the field up to 999999 mg;
  // a larger mass keeps fewer decimals and always its point.
  int decimals = MassDecimals;
  char text[64];
  for (;;) {
    std::snprintf(text, sizeof text, "%#*.*f", MassFieldWidth, decimals, milligrams);
    if (std::strlen(text) <= static_cast<std::size_t>(MassFieldWidth) || decimals == 0) return text;
    --decimals;
  }
}

std::vector<std::string> earlierOutputNames() {
  const std::string table = TableFileName;
  const std::string stem = table.substr(0, table.rfind('.'));
  std::vector<std::string> names = {table};
  // korvenal-report's files, then korvenal-critical's.
  for (const char* suffix : {".svg", ".csv", "-figures.csv", "-n.svg", "-universal.svg", "-n.csv",
                             "-order.csv", "-uncertainty.csv", "-critical.csv", "-arrott.svg", "-map.svg",
                             "-kouvel-fisher.svg", "-critical-isotherm.svg", "-scaling.svg"})
    names.push_back(stem + suffix);
  return names;
}

std::string fieldToleranceText() { return numberText(FieldTolerance) + " T"; }

// 0.0001 g in milligrams, to the digits a float holds for sure: "0.1".
std::string massThresholdText() {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", static_cast<double>(MassThreshold) * MilligramsPerGram);
  return std::string(text) + " mg";
}

}  // namespace korvenal::import

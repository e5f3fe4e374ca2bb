// What korvenal does with the files the import writes, as its readers apply
// the limits of records/layout_limits.h: the temperature window in which it
// keeps a row, and how it turns a row's field into the table's field. The
// import meets these so that korvenal keeps every row it writes.
#pragma once

#include <cmath>
#include <string>

#include "records/layout_limits.h"

namespace korvenal::import {

// The limits as messages name them: 100, 20; "0.01 T"; "0.1 mg".
inline std::string countText(int limit) { return std::to_string(limit); }
std::string fieldToleranceText();
std::string massThresholdText();

// What keeps `grams` from being the sample mass korvenal reads from the
// control file, which holds it in single precision: not above 0, beyond
// single precision, or below the 0.0001 g under which korvenal looks the mass
// up in the data files instead. 0.0198 -> None; 1e39 -> BeyondSingle.
enum class MassFault { None, NotAboveZero, BeyondSingle, BelowThreshold };
inline MassFault massFault(double grams) {
  if (!(grams > 0.0)) return MassFault::NotAboveZero;
  const auto single = static_cast<float>(grams);
  if (!std::isfinite(single)) return MassFault::BeyondSingle;
  if (single < MassThreshold) return MassFault::BelowThreshold;
  return MassFault::None;
}

// True when `value` (a field in tesla, a density) stays finite in the single
// precision in which it is written: 1e38 -> true; 1e39 -> false.
inline bool singleFinite(double value) { return std::isfinite(static_cast<float>(value)); }

// The field korvenal's table works with for a row whose field reads
// `oersted`: zero below 100 Oe in magnitude, else tesla in single precision.
// 10000 Oe -> 1.0f; 99.99 Oe -> 0.0f.
inline float tableField(float oersted) {
  if (std::fabs(static_cast<double>(oersted)) < FieldZeroLimit) return 0.0f;
  return static_cast<float>(static_cast<double>(oersted) * static_cast<double>(FieldScale));
}

// True when korvenal keeps a row measured at `temperature` for the entry
// `nominal`: at most 0.25 K apart, the difference formed in double.
inline bool withinWindow(float temperature, float nominal) {
  return std::fabs(static_cast<double>(temperature) - static_cast<double>(nominal)) <=
         static_cast<double>(TemperatureTolerance);
}

}  // namespace korvenal::import

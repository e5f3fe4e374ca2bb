// korvenal's limits as the import's messages name them, and which masses and
// values korvenal can take from the files the import writes. The rules by
// which korvenal keeps a row and turns its field into the table's are those
// of records/layout_limits.h, which its reader applies too.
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
  if (massIsLookedUp(single)) return MassFault::BelowThreshold;
  return MassFault::None;
}

// True when `value` (a field in tesla, a density) stays finite in the single
// precision in which it is written: 1e38 -> true; 1e39 -> false.
inline bool singleFinite(double value) { return std::isfinite(static_cast<float>(value)); }

}  // namespace korvenal::import

// What korvenal-import is told about tables that are no export of the
// [Header] / [Data] layout: the units their names leave out, whether the
// file is a matrix, and how M(T) sweeps become isotherms.
#pragma once

#include <optional>
#include <string>

namespace korvenal::import {

// Which M(T) curves make the isotherms: those measured warming or cooling;
// Either takes the direction with more curves (warming when as many).
enum class SweepDirection { Either, Warming, Cooling };

// --temperatures FROM:TO:STEP, K: FROM, FROM + STEP, ... up to TO.
struct TemperatureGrid {
  double from = 0.0;
  double to = 0.0;
  double step = 0.0;
};

struct TableOptions {
  std::string fieldUnit;          // --field-unit as given; empty: from the names
  std::string momentUnit;         // --moment-unit as given
  std::optional<double> density;  // g/cm3, for a magnetisation in A/m (--density)
  bool matrix = false;            // --matrix
  SweepDirection sweep = SweepDirection::Either;
  std::optional<TemperatureGrid> temperatures;
};

}  // namespace korvenal::import

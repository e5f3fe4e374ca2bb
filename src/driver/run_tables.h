// The run's data, in fixed-size tables: no allocation per value, row or
// file. The stages of the run take these values and return them.
#pragma once

#include <cstdint>

#include "records/layout_limits.h"

namespace korvenal {

struct RunSettings {
  float mass = 0.0f;  // grams; below 0.0001 in magnitude: taken from the data files
  std::int32_t fieldCount = 0;
  std::int32_t sweepSign = 0;  // > 0 rising branch, < 0 falling branch, 0 none
  float fields[MaxFields] = {};
};

struct IsothermEntry {
  float nominalTemperature = 0.0f;
  char dataFileName[FileNameWidth] = {};
};

struct RawPoint {
  float field = 0.0f;
  float moment = 0.0f;
};

struct Isotherm {
  RawPoint points[MaxPoints] = {};
  std::int32_t count = 0;  // 0, or 2 to 100
};

// The rows of one data file kept at its entry's temperature, in file order.
struct RawPoints {
  RawPoint points[MaxPoints] = {};
  std::int32_t count = 0;
};

// What the table is made from: the settings, and per entry its temperature
// and its isotherm.
struct RunTables {
  RunSettings settings;
  float temperatures[MaxIsotherms] = {};
  Isotherm isotherms[MaxIsotherms] = {};
  std::int32_t temperatureCount = 0;
};

}  // namespace korvenal

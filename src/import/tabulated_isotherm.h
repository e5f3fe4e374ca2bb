// An isotherm read from a table rather than measured as a field sweep: an
// M(T) sweep interpolated to one temperature, or a column of a matrix. Its
// points are given at one temperature, in rising field, and go through the
// same examination as a measured isotherm's rows.
#pragma once

#include <cstdint>
#include <vector>

#include "import/temperature_group.h"

namespace korvenal::import {

struct TabulatedPoint {
  double field = 0.0;   // Oe
  double moment = 0.0;  // emu, or emu/g for a moment per mass
  float error = 0.0f;   // when `hasError`
  bool hasError = false;
  std::int64_t line = 0;  // the line its value comes from (the nearer one, when interpolated)
};

struct TabulatedIsotherm {
  double temperature = 0.0;  // K
  std::vector<TabulatedPoint> points;
};

// The isotherm's points as the rows of a group at its temperature.
inline std::vector<GroupRow> groupRowsOf(const TabulatedIsotherm& isotherm) {
  std::vector<GroupRow> rows;
  rows.reserve(isotherm.points.size());
  for (const TabulatedPoint& point : isotherm.points)
    rows.push_back(
        {isotherm.temperature, point.field, point.moment, point.line, point.error, point.hasError});
  return rows;
}

}  // namespace korvenal::import

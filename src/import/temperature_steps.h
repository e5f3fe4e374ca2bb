// A group of rows at one temperature (within the running median's tolerance)
// may still hold sweeps measured at neighbouring set points: a series
// measured every 0.2 K stays within 0.25 K of its running median for two or
// more sweeps. Such a group is cut into isotherms where consecutive field
// segments lie at different temperatures: their median temperatures differ
// by more than the larger of 0.05 K and three times the larger of their
// rows' scatter. A loop repeated at one set point stays one isotherm.
// A segment's temperature is taken from its sweeping rows, those more than
// 0.01 T from the field it starts at, so that the rows an instrument records
// while the temperature moves on at a fixed field do not count.
#pragma once

#include <span>
#include <vector>

#include "import/temperature_group.h"

namespace korvenal::import {

inline constexpr double SmallestTemperatureStep = 0.05;  // K
inline constexpr double ScattersApart = 3.0;

// The median and the scatter (the root mean square deviation from their
// mean) of temperatures, K; requires one.
// 299.98, 300.00, 300.01 -> median 300.00, scatter 0.01247...
struct TemperatureSpread {
  double median = 0.0;
  double scatter = 0.0;
};
TemperatureSpread spreadOf(std::span<const double> temperatures);

// True when two temperatures lie further apart than their scatters allow:
// |a - b| > max(0.05 K, 3 x max(scatter a, scatter b)).
bool differentTemperatures(const TemperatureSpread& a, const TemperatureSpread& b);

// One isotherm's share of a group: its rows, in the order measured, their
// median temperature, and the rows before it left to no isotherm.
struct GroupPiece {
  std::vector<GroupRow> rows;
  double median = 0.0;
  int settlingBefore = 0;
};

// The group cut where consecutive field segments lie at different
// temperatures. A piece ends at the turning row of the field; the next
// begins at the last row before its field moves on, and the rows between
// (taken while the temperature moved at a fixed field) are settling. A
// group without such a step is one piece, with `groupMedian` as its median.
std::vector<GroupPiece> cutAtTemperatureSteps(std::vector<GroupRow> rows, double groupMedian);

}  // namespace korvenal::import

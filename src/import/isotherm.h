// One group of rows at one temperature made into an isotherm: its nominal
// temperature, the rows korvenal keeps at it, its segments, the branch chosen
// and the points of that branch as they are written. A group of fewer than
// the minimum rows, or one whose field does not move by more than 0.01 T, is
// settling between isotherms.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "import/export_reader.h"
#include "import/sweep.h"
#include "import/temperature_group.h"

namespace korvenal::import {

// --demag N --density RHO: the internal field H - 4 pi N M_v, with
// M_v = moment (emu) x RHO / mass (g) in emu/cm3.
struct Demagnetisation {
  double factor = 0.0;   // N, SI, 0 to 1
  double density = 0.0;  // g/cm3
};

// The internal field (Oe) of a row measured at `field` (Oe) with `moment` (emu).
// 10000 Oe, 1 emu, N 0.5, 7.9 g/cm3, 0.0198 g: 10000 - 2 pi 1 x 7.9 / 0.0198 = 7493.06... Oe.
double internalField(double field, double moment, const Demagnetisation& demag, double massGrams);

struct SweepSettings {
  int minPoints = 5;
  BranchChoice branch;
  std::optional<Demagnetisation> demag;
  double massGrams = 0.0;
};

// The temperature of an isotherm as the control file gives it: its median
// in single precision, as korvenal reads it back. 292.4951 -> 292.4951f.
double nominalTemperature(double median);

// A point of the branch as it is written: single-precision values in K, Oe
// (internal field, when corrected) and emu, and the line it came from.
struct BranchPoint {
  float temperature = 0.0f;
  float field = 0.0f;
  float moment = 0.0f;
  float error = 0.0f;
  bool hasError = false;
  std::int64_t line = 0;
};

struct SegmentRange {
  double from = 0.0;  // the field of its first row, T
  double to = 0.0;    // the field of its furthest row, T
};

inline constexpr int ListedSegments = 8;  // segments kept for the summary

struct IsothermFacts {
  double nominal = 0.0;
  std::int64_t firstLine = 0;  // the group's first and last rows
  std::int64_t lastLine = 0;
  int rows = 0;      // rows within 0.25 K of the nominal temperature
  int drifting = 0;  // rows of the group further away, left out
  double lowestTemperature = 0.0;
  double highestTemperature = 0.0;
  double scatter = 0.0;  // K: the rows' root mean square deviation from their mean
  int segmentCount = 0;
  std::array<SegmentRange, ListedSegments> segments;  // the first ListedSegments of them
  int listedSegments = 0;
  int branchSegment = 0;     // counting from 1
  int direction = 0;         // +1 rising, -1 falling
  int branchRows = 0;        // rows of that segment
  int belowZero = 0;         // rows left out for an internal field at or below zero
  int notMoving = 0;         // rows left out that do not go beyond the field before them
  int points = 0;            // points of the branch, before any thinning
  float lowestField = 0.0f;  // the branch's fields as korvenal takes them, T
  float highestField = 0.0f;
  double largestCorrection = 0.0;  // T, with --demag
};

enum class GroupVerdict { Settling, Isotherm, Problem };

struct GroupResult {
  GroupVerdict verdict = GroupVerdict::Settling;
  int settlingRows = 0;
  IsothermFacts facts;
  std::vector<BranchPoint> points;  // in the order measured
  InputProblem problem;
};

// Examines the rows of one group, whose running median is `median`; the
// rows are sifted in place.
GroupResult examineGroup(std::vector<GroupRow> group, double median, const SweepSettings& settings);

// "250.0123 K, lines 40 to 98"
std::string isothermName(const IsothermFacts& facts);

}  // namespace korvenal::import

// With --demag, the internal field H - 4 pi N M of each isotherm starts where
// its own moment lets it rise above zero: far apart below the transition, so
// that korvenal would integrate a different stretch of field for each. Every
// isotherm of the output is therefore put onto one grid of internal fields:
// from the lowest internal field every isotherm reaches above zero up to the
// lowest top, every median measured field step (and the top itself), each
// moment interpolated linearly in the internal field between the two measured
// points around it, never extrapolated.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "import/isotherm.h"

namespace korvenal::import {

struct FieldGrid {
  double start = 0.0;         // Oe: the lowest internal field every branch reaches above zero
  double top = 0.0;           // Oe: the lowest top
  std::vector<float> fields;  // Oe, ascending, as written: start ... top
  bool usable() const { return fields.size() >= 2; }
};

// The grid the branches share (each branch's internal fields as measured,
// above zero, ascending or descending). From the largest of their lowest
// fields to the smallest of their tops, each step is the median, over the
// branches, of the measured step around the field reached, halved: where
// each branch lies between two measured fields a and b (a <= field < b),
// its step there is b - a. A field that korvenal would read as the one
// before it is passed over; the top ends the grid. Requires one branch.
// Branches at 100, 300 and at 200, 300 Oe: start 200, top 300; at 200 the
// steps are 200 and 100, their median 150, halved 75: grid 200, 275, 300.
FieldGrid sharedGrid(std::span<const std::vector<float>> branches);

struct Regridded {
  std::vector<BranchPoint> points;  // in the branch's direction
  int interpolated = 0;             // points that fall between two measured ones
};

// The branch (in the order measured, its fields monotonic) at the grid's
// fields: a measured point where it lies on one, else the temperature, the
// moment and the error interpolated linearly in the field between the two
// measured points around it, with the line of the one measured first.
// Requires the fields within the branch's range.
Regridded ontoGrid(std::span<const BranchPoint> points, std::span<const float> fields);

}  // namespace korvenal::import

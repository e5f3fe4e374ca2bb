// Consecutive measurement rows at one temperature. A row joins the group when
// its temperature lies within the tolerance of the group's running median
// (the median of the rows taken so far); the first row that does not starts
// the next group. The median of an even number of rows is the mean of the two
// middle ones.
#pragma once

#include <vector>

#include "import/export_reader.h"

namespace korvenal::import {

class TemperatureGroup {
 public:
  explicit TemperatureGroup(double tolerance) : window(tolerance) {}

  bool empty() const { return members.empty(); }
  // True for an empty group, or when |temperature - median| <= tolerance.
  bool accepts(double temperature) const;
  void add(const Measurement& row);
  // The median temperature of the rows taken; requires a row.
  double median() const;
  const std::vector<Measurement>& rows() const { return members; }
  // Empties the group, keeping its storage for the next one.
  void clear();

 private:
  double window;
  std::vector<Measurement> members;
  std::vector<double> lower;  // max-heap: the smaller half, and the middle of an odd count
  std::vector<double> upper;  // min-heap: the larger half
};

}  // namespace korvenal::import

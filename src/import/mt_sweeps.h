// M(T) sweeps at fixed fields made into isotherms, from the curves found
// (see curve_finder.h).
//
// Warming and cooling curves are never merged: one direction is taken. Each
// curve is interpolated linearly in temperature between its neighbouring
// measured points (never extrapolated) onto one grid: the median measured
// step (to 0.01 K) over the range every curve covers, from the lowest
// hundredth of a kelvin in it; or the grid given; or, when every curve was
// measured at the same temperatures within 0.01 K, those temperatures (their
// mean), with nothing interpolated. Each grid temperature is an isotherm with
// one point per field, lowest field first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "import/curve_finder.h"
#include "import/export_reader.h"
#include "import/table_options.h"
#include "import/tabulated_isotherm.h"

namespace korvenal::import {

inline constexpr double SameTemperatures = 0.01;          // K
inline constexpr std::size_t MaxSweepIsotherms = 100000;  // temperatures of a grid found

struct SweepIsotherms {
  std::vector<double> temperatures;  // of the isotherms, rising
  std::vector<Curve> curves;         // the curves taken, in rising field
  int warming = 0;                   // curves found
  int cooling = 0;
  int direction = 1;         // the curves taken: +1 warming, -1 cooling
  int repeated = 0;          // curves of the direction taken left out: their field was taken already
  double lowestField = 0.0;  // Oe
  double highestField = 0.0;
  bool gridded = false;    // the curves' own temperatures, nothing interpolated
  bool gridGiven = false;  // --temperatures
  double step = 0.0;       // K, of a grid found (not gridded)
  double commonLow = 0.0;  // the range every curve covers, K
  double commonHigh = 0.0;
  std::int64_t interpolated = 0;  // values interpolated
  // When the curves make no isotherms: why, and the line to name.
  std::string problem;
  std::int64_t problemLine = 0;
};

SweepIsotherms sweepIsotherms(std::vector<Curve> curves, SweepDirection direction,
                              const std::optional<TemperatureGrid>& grid);

// The isotherms of the sweeps one at a time, in rising temperature, so that
// only the curves are held whole.
class SweepIsothermReader {
 public:
  explicit SweepIsothermReader(const SweepIsotherms& sweeps);
  bool done() const { return next_ == sweeps.temperatures.size(); }
  // The next isotherm; requires one left.
  TabulatedIsotherm next();
  std::int64_t interpolated() const { return count; }

 private:
  const SweepIsotherms& sweeps;
  std::size_t next_ = 0;
  std::vector<std::size_t> at;  // per curve, the point at or below the last temperature
  std::int64_t count = 0;
};

std::vector<TabulatedIsotherm> allIsotherms(const SweepIsotherms& sweeps);

// The summary's lines on the sweeps, each without its line end.
std::vector<std::string> sweepNotes(const SweepIsotherms& sweeps);

}  // namespace korvenal::import

// M(T) sweeps at fixed fields made into isotherms. The rows run through
// temperature at nearly constant field: a run is consecutive rows whose
// fields lie within 0.01 T of its first row's; inside a run the temperature turns
// once it has moved back by more than 1 K from the furthest point reached,
// and the turning row belongs to both parts. A part over which the
// temperature moves by more than 1 K in at least 5 rows is a curve, warming
// or cooling; the rest (the field set between curves, the temperature
// settling) is left out. A curve keeps its rows within 0.0025 T of their
// median field (not those while the field is set at its ends) that every
// later row of it goes beyond, so that it runs strictly one way: the
// temperature overshooting the start while it settles is left out.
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
#include <span>
#include <string>
#include <vector>

#include "import/export_reader.h"
#include "import/table_options.h"
#include "import/tabulated_isotherm.h"

namespace korvenal::import {

inline constexpr double CurveFieldSpread = 100.0;  // Oe: 0.01 T
inline constexpr double CurveFieldSettled = 25.0;  // Oe: a curve's rows about its median field
inline constexpr double CurveReversal = 1.0;       // K
inline constexpr int CurveMinRows = 5;
inline constexpr double SameTemperatures = 0.01;          // K
inline constexpr std::size_t MaxSweepIsotherms = 100000;  // temperatures of a grid found

// 24 bytes: the points of every curve are held until the grid is known.
struct CurvePoint {
  double temperature = 0.0;
  float moment = 0.0f;
  float error = NoError;  // NoError: the row has none
  std::int64_t line = 0;
  static constexpr float NoError = -1.0f;
  bool hasError() const { return error != NoError; }
};

struct Curve {
  double field = 0.0;              // Oe, the mean of its points' fields
  int direction = 0;               // +1 warming, -1 cooling
  int rows = 0;                    // rows of its part of the run, before the strictly monotonic ones are kept
  std::vector<CurvePoint> points;  // in rising temperature
  std::int64_t firstLine = 0;
  std::int64_t lastLine = 0;
};

// Finds the curves of rows given one at a time, holding one run's rows.
class CurveFinder {
 public:
  void add(const Measurement& row);
  // Ends the run being read, as the end of the rows does.
  void endRun() { closeRun(); }
  // The curves in the order measured; the finder is empty after.
  std::vector<Curve> finish();
  std::int64_t rows() const { return added; }
  // Rows in the parts that became curves (settling and field changes not).
  std::int64_t rowsInCurves() const { return inCurves; }
  // How many distinct fields (0.01 T apart) the curves found so far are at.
  int fields() const;

 private:
  struct RunRow {
    double temperature;
    double field;
    float moment;
    float error;
    bool hasError;
    std::int64_t line;
  };
  void closeRun();
  // Makes rows `first` to `last` of the run a curve, when they are one.
  void takePart(std::size_t first, std::size_t last, int direction);

  std::vector<RunRow> run;
  std::vector<Curve> curves;
  std::int64_t added = 0;
  std::int64_t inCurves = 0;
};

std::vector<Curve> findCurves(std::span<const Measurement> rows);

// True when the rows are M(T) sweeps: more than half of them lie in curves,
// and the curves are at two fields or more (the rows of an export of
// isotherms while the temperature moves on between them, or while it cools
// down first, lie at one field).
bool looksLikeSweeps(const CurveFinder& finder);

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

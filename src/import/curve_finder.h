// The curves of M(T) sweeps at fixed fields, found in rows given one at a
// time. The rows run through temperature at nearly constant field: a run is
// consecutive rows whose fields lie within 0.01 T of its first row's; inside
// a run the temperature turns once it has moved back by more than 1 K from
// the furthest point reached, and the turning row belongs to both parts. A
// part over which the temperature moves by more than 1 K in at least 5 rows
// is a curve, warming or cooling; the rest (the field set between curves,
// the temperature settling) is left out. A curve keeps its rows within
// 0.0025 T of their median field (not those while the field is set at its
// ends) that every later row of it goes beyond, so that it runs strictly one
// way: the temperature overshooting the start while it settles is left out.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "import/export_reader.h"

namespace korvenal::import {

inline constexpr double CurveFieldSpread = 100.0;  // Oe: 0.01 T
inline constexpr double CurveFieldSettled = 25.0;  // Oe: a curve's rows about its median field
inline constexpr double CurveReversal = 1.0;       // K
inline constexpr int CurveMinRows = 5;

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

}  // namespace korvenal::import

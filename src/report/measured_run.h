// The run behind a table as korvenal read it: per isotherm its branch in
// korvenal's integration order, each point with the moment's standard error
// when the data file gives one. The report's uncertainties are worked out
// from these.
#pragma once

#include <cstddef>
#include <vector>

namespace korvenal::report {

struct MeasuredPoint {
  float field = 0.0f;        // T, as korvenal integrates it (0 where korvenal zeroes the row)
  float moment = 0.0f;       // emu, as korvenal integrates it
  double temperature = 0.0;  // K, the row's measured temperature
  bool zeroed = false;       // korvenal zeroed the row's field and moment
  bool hasError = false;     // the data file gives the moment's standard error
  double error = 0.0;        // emu
};

struct MeasuredIsotherm {
  float nominalTemperature = 0.0f;  // K, the control file's
  std::vector<MeasuredPoint> points;
};

// One folder's run: korvenal's mass and table fields, and its isotherms in
// the control file's order (table row i is made of isotherms i and i + 1).
struct MeasuredRun {
  float mass = 0.0f;          // g
  std::vector<float> fields;  // T
  std::vector<MeasuredIsotherm> isotherms;
};

// What the user states on the command line.
struct StatedErrors {
  bool momentGiven = false;
  double moment = 0.0;       // emu: --moment-error, every point's u(mu) instead of the estimate
  double temperature = 0.0;  // K: --temperature-error, added in quadrature to u(T)
  bool massGiven = false;
  double mass = 0.0;  // g: --mass-error, reported as a scale apart
};

}  // namespace korvenal::report

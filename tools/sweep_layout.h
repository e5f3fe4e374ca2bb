// M(T) sweep files and matrix tables made from the mean-field model, for
// korvenal-import's tests, its benchmark and the make_sweeps tool.
//
// A sweep file holds one curve per field, each measured warming from FROM to
// TO (or cooling back, or both: warming then cooling at each field), in the
// export layout of tools/export_layout.h or as a plain table. Between curves
// the rows an instrument records while the field is set (the temperature
// still) and while the temperature settles at the start, coming to it from
// beyond. The thermometer reads the sample's temperature with noise
// around each set point; the moment is the model's at the temperature read.
// A gridded file keeps the readings within 0.004 K of the set points.
//
// A matrix table: a first line of temperatures after a label, then a line
// per field with its magnetisation (emu/g) at each temperature.
//
// Deterministic: the same plan gives the same bytes on every platform.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "export_layout.h"
#include "generator_support.h"
#include "mean_field_model.h"

namespace korvenal::example {

enum class SweepWays { Warming, Cooling, Both };

struct SweepPlan {
  std::vector<double> fields = {0.1, 0.25, 0.5, 0.75, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5};  // T, as measured
  double from = 270.0;                                                                     // K
  double to = 316.0;
  double step = 0.5;
  SweepWays ways = SweepWays::Warming;
  bool gridded = false;  // readings within 0.004 K of the set points
  double noise = 0.02;   // K, of the readings otherwise
  int settlingRows = 4;  // rows while each curve's temperature settles (and 3 while the field is set)
  double massMilligrams = 19.8;
  // The layout: an export (export_layout.h's header and columns) or a plain
  // table with a first line of column names.
  bool plain = false;
  std::string plainColumns = "T (K),H (Oe),M (emu)";  // as written, the delimiter among them
  double plainFieldScale = 1.0;                       // Oe per unit written
  double plainMomentScale = 1.0;                      // emu (or emu/g) per unit written
  bool plainPerGram = false;                          // the moment column per gram
  char delimiter = ',';
  bool crlf = true;
  int extraColumns = 0;  // filler columns of an export
  std::uint64_t seed = 0x73776565707300ULL;
};

// The temperature set points of one sweep, in the order measured.
inline std::vector<double> sweepSetPoints(const SweepPlan& plan, int direction) {
  std::vector<double> points;
  const auto count = static_cast<int>(std::llround((plan.to - plan.from) / plan.step));
  for (int k = 0; k <= count; ++k) points.push_back(plan.from + plan.step * (direction > 0 ? k : count - k));
  return points;
}

class SweepWriter {
 public:
  explicit SweepWriter(const SweepPlan& plan) : plan_(plan), noise_{plan.seed} {
    layout_.delimiter = plan.delimiter;
    layout_.crlf = plan.crlf;
    layout_.massMilligrams = plan.massMilligrams;
    layout_.extraColumns = plan.extraColumns;
    layout_.notes = false;
    columns_ = exportColumns(layout_);
  }

  std::string header() const {
    if (plan_.plain) return plan_.plainColumns + end();
    return ExportWriter(layout_).header();
  }

  // The curves at field `k` of the plan, with the rows before them.
  std::string curvesAt(std::size_t k) {
    std::string text;
    const double tesla = plan_.fields[k];
    const auto sweep = [&](int direction) {
      const std::vector<double> points = sweepSetPoints(plan_, direction);
      if (tesla != previousField_) text += fieldRamp(previousField_, tesla, points.front());
      text += settling(points.front(), tesla, direction);
      for (const double setPoint : points) text += row(reading(setPoint), tesla * 1e4);
      previousField_ = tesla;
    };
    if (plan_.ways != SweepWays::Cooling) sweep(1);
    if (plan_.ways != SweepWays::Warming) sweep(-1);
    return text;
  }

  std::string whole() {
    std::string text = header();
    for (std::size_t k = 0; k < plan_.fields.size(); ++k) text += curvesAt(k);
    return text;
  }

 private:
  const char* end() const { return plan_.crlf ? "\r\n" : "\n"; }

  double reading(double setPoint) { return setPoint + (plan_.gridded ? 0.004 : plan_.noise) * noise_.next(); }

  // The field set from `from` to `to` tesla at `temperature`: three rows on the way.
  std::string fieldRamp(double from, double to, double temperature) {
    std::string text;
    for (int k = 1; k <= 3; ++k) text += row(reading(temperature), (from + (to - from) * k / 4.0) * 1e4);
    return text;
  }

  // The temperature coming to the start from beyond it (cooled to the start
  // of a warming curve), overshooting less and less as it settles.
  std::string settling(double start, double tesla, int direction) {
    std::string text;
    double offset = 0.4;
    for (int k = 0; k < plan_.settlingRows; ++k, offset *= 0.4)
      text += row(start + direction * offset, tesla * 1e4);
    return text;
  }

  std::string row(double temperature, double oersted) {
    const double field = oersted + (oersted == 0.0 ? 0.0 : FieldNoise * noise_.next());
    const double perGram = magnetisation(temperature, std::fabs(oersted) * 1e-4);
    const double moment = plan_.plainPerGram ? perGram : perGram * plan_.massMilligrams * 1e-3;
    time_ += 5.0;
    if (plan_.plain) {
      return format("%.4f", temperature) + plan_.delimiter + format("%.4f", field / plan_.plainFieldScale) +
             plan_.delimiter + format("%.9e", moment / plan_.plainMomentScale) + end();
    }
    std::vector<std::string> cells(columns_.names.size());
    cells[1] = format("%.2f", time_);
    cells[static_cast<std::size_t>(columns_.temperature)] = format("%.4f", temperature);
    cells[static_cast<std::size_t>(columns_.field)] = format("%.4f", field);
    cells[static_cast<std::size_t>(columns_.moment)] = format("%.9e", moment);
    cells[static_cast<std::size_t>(columns_.error)] = format("%.3e", 2e-6 + 1e-5 * std::fabs(moment));
    for (std::size_t k = 6; k < cells.size(); ++k) cells[k] = format("%.6f", noise_.next());
    std::string text;
    for (std::size_t k = 0; k < cells.size(); ++k)
      text += (k > 0 ? std::string(1, plan_.delimiter) : "") + cells[k];
    return text + end();
  }

  const SweepPlan& plan_;
  ExportPlan layout_;
  ExportColumns columns_;
  NoiseSource noise_;
  double previousField_ = 0.0;
  double time_ = 3600.0;
};

struct MatrixPlan {
  std::vector<double> temperatures;  // K
  std::vector<double> fields;        // T
  std::string label = "H (T)";
  char delimiter = ',';
  bool crlf = false;
};

// The magnetisation (emu/g) of the model at every temperature and field.
inline std::string matrixTable(const MatrixPlan& plan) {
  const char* end = plan.crlf ? "\r\n" : "\n";
  std::string text = plan.label;
  for (const double t : plan.temperatures) text += plan.delimiter + format("%.2f", t);
  text += end;
  for (const double tesla : plan.fields) {
    text += format("%.4f", tesla);
    for (const double t : plan.temperatures) text += plan.delimiter + format("%.7e", magnetisation(t, tesla));
    text += end;
  }
  return text;
}

}  // namespace korvenal::example

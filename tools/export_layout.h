// Magnetometer exports of the [Header] / [Data] layout made from the
// mean-field model, for korvenal-import's tests, its benchmark and the
// make_export tool: a series of isotherms in one file (or one file per
// temperature), each an M(H) sweep at its set point, with the rows an
// instrument records between them while the temperature settles, notes in
// the Comment column, and the quirks of real files: comma or tab delimiter,
// CR LF or LF, a last line without its end, the DC acquisition mode (the
// moment in "DC Moment Free Ctr (emu)", "Moment (emu)" empty), the older
// names ("Long Moment (emu)", "Field (Oe)", "INFO, WEIGHT, grams"), a full
// loop into negative fields, a column name with a stray double quote and
// names with non-ASCII bytes (UTF-8 and a single-byte code page), and
// demagnetisation: the applied field is the internal field plus 4 pi N M_v.
//
// Deterministic: the same plan gives the same bytes on every platform.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "generator_support.h"
#include "mean_field_model.h"

namespace korvenal::example {

struct ExportPlan {
  std::vector<double> temperatures;  // set points, K, in the order measured
  double topField = 5.0;             // tesla
  double fieldStep = 2500.0;         // Oe, above the fine low-field steps
  bool fullLoop = false;             // 0 -> top -> -top -> top instead of 0 -> top -> 0
  double massMilligrams = 19.8;
  double demagFactor = 0.0;        // N; 0: applied field = internal field
  double density = 7.9;            // g/cm3, for the demagnetising field
  int settlingRows = 6;            // rows between two isotherms while the temperature moves on
  double thermometerNoise = 0.02;  // K, around the set point (uniform)
  bool notes = true;               // a note row now and then
  // The layout.
  char delimiter = ',';
  bool crlf = true;
  bool finalLineEnd = true;
  bool dcMode = false;
  bool oldNames = false;
  int extraColumns = 0;  // filler columns holding numbers, to make rows as wide as real ones
  // Random relative noise of the moments of the sweeps: the standard
  // deviation of a uniform spread, 0.01 for 1 %; 0 draws nothing.
  double momentNoise = 0.0;
  std::uint64_t seed = 0x6b6f7276656e616cULL;
};

constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();  // an empty cell
constexpr double FieldNoise = 0.3;                                    // Oe, of the field read back

// The applied fields of the rising sweep from 0 to the top, Oe: fine steps
// at low field, then `step` apart. korvenal sets a field below 100 Oe and
// its moment to zero; the first step lies just far enough above that for the
// field noise never to put it below, so that every isotherm keeps it.
inline std::vector<double> risingFields(double topTesla, double step) {
  std::vector<double> fields = {0, 100.5, 200, 300, 400, 500, 600, 700, 850, 1000, 1250, 1500, 1750, 2000};
  const double top = topTesla * 1e4;
  for (double field = 2500.0; field < top - 1e-6; field += step) fields.push_back(field);
  fields.push_back(top);
  return fields;
}

// The whole sweep of one isotherm, Oe.
inline std::vector<double> sweepFields(const ExportPlan& plan) {
  const std::vector<double> up = risingFields(plan.topField, plan.fieldStep);
  std::vector<double> sweep = up;
  const auto appendDown = [&](double sign) {  // top -> 0 (sign 1) or 0 -> -top (sign -1)
    if (sign > 0) {
      for (std::size_t k = up.size() - 1; k-- > 0;) sweep.push_back(up[k]);
    } else {
      for (std::size_t k = 1; k < up.size(); ++k) sweep.push_back(-up[k]);
    }
  };
  appendDown(1.0);
  if (!plan.fullLoop) return sweep;
  appendDown(-1.0);
  for (std::size_t k = up.size() - 1; k-- > 0;) sweep.push_back(-up[k]);
  for (std::size_t k = 1; k < up.size(); ++k) sweep.push_back(up[k]);
  return sweep;
}

// Magnetisation (emu/g) at internal field `tesla`, odd in the field.
inline double signedMagnetisation(double temperature, double tesla) {
  const double m = magnetisation(temperature, std::fabs(tesla));
  return tesla < 0.0 ? -m : m;
}

// The moment (emu) measured at the applied field `applied` (Oe): with a
// demagnetising factor the internal field B solves B + 4 pi N rho M(B) = applied
// (by bisection); below the transition a small applied field has no such B
// above zero, and the sample keeps its spontaneous moment there.
inline double measuredMoment(const ExportPlan& plan, double temperature, double applied) {
  const double grams = plan.massMilligrams * 1e-3;
  if (plan.demagFactor == 0.0) return signedMagnetisation(temperature, applied * 1e-4) * grams;
  const double sign = applied < 0.0 ? -1.0 : 1.0;
  const double target = std::fabs(applied);
  const double perEmuPerGram = 4.0 * std::numbers::pi * plan.demagFactor * plan.density;  // Oe per (emu/g)
  const auto excess = [&](double internal) {
    return internal + perEmuPerGram * magnetisation(temperature, internal * 1e-4) - target;
  };
  if (excess(0.0) >= 0.0) return sign * magnetisation(temperature, 0.0) * grams;
  double low = 0.0;
  double high = target;
  for (int i = 0; i < 200; ++i) {
    const double middle = 0.5 * (low + high);
    (excess(middle) < 0.0 ? low : high) = middle;
  }
  return sign * magnetisation(temperature, 0.5 * (low + high) * 1e-4) * grams;
}

// The column names, and where the ones read stand.
struct ExportColumns {
  std::vector<std::string> names;
  int temperature = 2;
  int field = 3;
  int moment = 4;
  int error = 5;
  int dcMoment = -1;
  int dcError = -1;
};

inline ExportColumns exportColumns(const ExportPlan& plan) {
  ExportColumns columns;
  columns.names = {"Comment",
                   "Time Stamp (sec)",
                   "Temperature (K)",
                   plan.oldNames ? "Field (Oe)" : "Magnetic Field (Oe)",
                   plan.oldNames ? "Long Moment (emu)" : "Moment (emu)",
                   "M. Std. Err. (emu)",
                   "Transport Action",
                   "Averaging Time (sec)",
                   "Coil Signal\" (mV)",
                   "Coil Current (\xC2\xB5"
                   "A)",
                   "Heater Current (\xB5"
                   "A)"};
  if (plan.dcMode) {
    columns.dcMoment = static_cast<int>(columns.names.size());
    columns.names.push_back("DC Moment Free Ctr (emu)");
    columns.dcError = static_cast<int>(columns.names.size());
    columns.names.push_back("DC Moment Err Free Ctr (emu)");
  }
  for (int k = 1; k <= plan.extraColumns; ++k) {
    columns.names.push_back("Extra " + std::to_string(k) + " (V)");
  }
  return columns;
}

class ExportWriter {
 public:
  explicit ExportWriter(const ExportPlan& plan)
      : plan_(plan), columns_(exportColumns(plan)), noise_{plan.seed} {}

  // The header through the column names.
  std::string header() const {
    const char d = plan_.delimiter;
    std::string text;
    const auto line = [&](const std::vector<std::string>& fields) {
      for (std::size_t i = 0; i < fields.size(); ++i) text += (i > 0 ? std::string(1, d) : "") + fields[i];
      text += end();
    };
    line({"[Header]"});
    line({"; model export: mean-field ferromagnet J=7/2 g=2 Tc=293 K"});
    line({"TITLE", "Gd-like model sample"});
    line({"BYAPP", "make_export", "1.0"});
    if (plan_.oldNames) {
      line({"INFO", " WEIGHT", format(" %.5f", plan_.massMilligrams * 1e-3)});
    } else {
      line({"INFO", "Gd-like model ferromagnet", "SAMPLE_MATERIAL"});
      line({"INFO", format("%.4g", plan_.massMilligrams), "SAMPLE_MASS"});
      line({"INFO", "0.0025", "SAMPLE_VOLUME"});
    }
    line({"DATATYPE", "COMMENT", "1"});
    line({"DATATYPE", "TIME", "2"});
    line({"FIELDGROUP", "DC", "3", "4", "5"});
    line({"[Data]"});
    line(columns_.names);
    return text;
  }

  // Every isotherm of the plan with the settling rows before each but the
  // first; with `finalLineEnd` false the very last row has no line end.
  std::string body() {
    std::string text;
    for (std::size_t i = 0; i < plan_.temperatures.size(); ++i) text += isothermAt(i);
    if (!plan_.finalLineEnd) text.resize(text.size() - (plan_.crlf ? 2 : 1));
    return text;
  }

  // Isotherm `i` of the plan, after the rows that settle on its temperature
  // (none before the first): a piece of the body, for writing a large export
  // piece by piece.
  std::string isothermAt(std::size_t i) {
    if (sweep_.empty()) sweep_ = sweepFields(plan_);
    const double setPoint = plan_.temperatures[i];
    std::string text;
    if (i > 0) text += settling(plan_.temperatures[i - 1], setPoint, sweep_.back());
    return text + isotherm(setPoint, sweep_);
  }

  // One isotherm's rows alone (a file per temperature).
  std::string isothermFile(double setPoint) {
    std::string text = header() + isotherm(setPoint, sweepFields(plan_));
    if (!plan_.finalLineEnd) text.resize(text.size() - (plan_.crlf ? 2 : 1));
    return text;
  }

  std::string whole() { return header() + body(); }

 private:
  const char* end() const { return plan_.crlf ? "\r\n" : "\n"; }

  std::string row(const std::string& comment, double temperature, double field, const std::string& moment,
                  const std::string& error) {
    std::vector<std::string> cells(columns_.names.size());
    cells[0] = comment;
    cells[1] = format("%.2f", time_);
    // A note has no temperature or field (NaN here).
    if (!std::isnan(temperature))
      cells[static_cast<std::size_t>(columns_.temperature)] = format("%.4f", temperature);
    if (!std::isnan(field)) cells[static_cast<std::size_t>(columns_.field)] = format("%.4f", field);
    cells[6] = "2";
    cells[7] = "1.0";
    cells[8] = format("%.5f", 0.5 + 0.01 * noise_.next());
    cells[9] = format("%.3f", 250.0 + noise_.next());
    cells[10] = format("%.3f", 12.0 + noise_.next());
    if (plan_.dcMode) {
      cells[static_cast<std::size_t>(columns_.dcMoment)] = moment;
      cells[static_cast<std::size_t>(columns_.dcError)] = error;
    } else {
      cells[static_cast<std::size_t>(columns_.moment)] = moment;
      cells[static_cast<std::size_t>(columns_.error)] = error;
    }
    for (std::size_t k = cells.size() - static_cast<std::size_t>(plan_.extraColumns); k < cells.size(); ++k) {
      cells[k] = format("%.6f", noise_.next());
    }
    std::string text;
    for (std::size_t k = 0; k < cells.size(); ++k)
      text += (k > 0 ? std::string(1, plan_.delimiter) : "") + cells[k];
    time_ += 6.0 + noise_.next();
    return text + end();
  }

  std::string isotherm(double setPoint, const std::vector<double>& sweep) {
    std::string text;
    for (std::size_t k = 0; k < sweep.size(); ++k) {
      if (plan_.notes && k == sweep.size() / 3)
        text += row("Field sweep continues after a pause", NoValue, NoValue, "", "");
      const double applied = sweep[k] + (sweep[k] == 0.0 ? 0.0 : FieldNoise * noise_.next());
      double moment = measuredMoment(plan_, setPoint, sweep[k]);
      if (plan_.momentNoise > 0.0) moment *= 1.0 + plan_.momentNoise * std::sqrt(3.0) * noise_.next();
      const double temperature = setPoint + plan_.thermometerNoise * noise_.next();
      text += row("", temperature, applied, format("%.9e", moment),
                  format("%.3e", 2e-6 + 1e-5 * std::fabs(moment)));
    }
    return text;
  }

  // The temperature moves from one set point to the next at the field the
  // sweep ended on, in even steps bent towards the new set point.
  std::string settling(double from, double to, double field) {
    std::string text;
    if (plan_.notes) text += row("Temperature set to " + format("%.2f K", to), NoValue, NoValue, "", "");
    for (int k = 1; k <= plan_.settlingRows; ++k) {
      const double share = static_cast<double>(k) / static_cast<double>(plan_.settlingRows + 1);
      const double temperature = from + (to - from) * share + 0.4 * (to - from) * share * (1.0 - share);
      text += row("", temperature, field, format("%.9e", measuredMoment(plan_, temperature, field)), "");
    }
    return text;
  }

  const ExportPlan& plan_;
  ExportColumns columns_;
  std::vector<double> sweep_;
  NoiseSource noise_;
  double time_ = 3600.0;
};

// Every 2 K from `from` to `to`, K.
inline std::vector<double> setPoints(double from, double to, double step) {
  std::vector<double> points;
  for (double t = from; t <= to + 1e-9; t += step) points.push_back(t);
  return points;
}

// The file names of --per-file, one per set point: "T250.dat" while every
// set point is whole to two decimals, else two decimals each ("T250.50.dat");
// empty when two set points would still share a name (closer than 0.005 K).
inline std::vector<std::string> perFileNames(const std::vector<double>& temperatures) {
  std::vector<std::string> names;
  bool whole = true;
  for (const double t : temperatures) {
    names.push_back(format("%.2f", t));
    whole = whole && names.back().ends_with(".00");
  }
  for (std::string& name : names) {
    if (whole) name.resize(name.size() - 3);
    name = "T" + name + ".dat";
  }
  for (std::size_t i = 1; i < names.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (names[i] == names[j]) return {};
    }
  }
  return names;
}

}  // namespace korvenal::example

// The files of an example working directory, written from a model of the
// magnetisation: the control file and one magnetometer export per isotherm,
// all with the sweep, the sample and the table of example_layout.h. The
// mean-field example and the first-order one differ only in their model,
// their temperatures and the words of their headers.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "example_layout.h"
#include "generator_support.h"

namespace korvenal::example {

struct IsothermSeries {
  const char* model;   // for the CREATED_BY line: "mean-field ferromagnet J=7/2 g=2 Tc=293 K"
  const char* sample;  // the SAMPLE_NAME line
  int count;
  double firstTemperature;  // K
  double temperatureStep;   // K
  std::uint64_t seed;       // of the thermometer's scatter and the fit quality
  // The magnetisation in A m^2/kg (emu/g) at temperature T (K) and field B (T).
  std::function<double(double temperature, double field)> magnetisation;
  // The moment's relative scatter (a standard deviation: 0.0005 is 0.05 %),
  // drawn from the same seed after the thermometer's; 0 draws nothing.
  double momentNoise = 0.0;

  double temperature(int index) const { return firstTemperature + temperatureStep * index; }
};

// "isotherm_230K.csv"; a temperature between whole kelvins as it is written
// in the control file: "isotherm_285.15K.csv".
inline std::string isothermFileName(const IsothermSeries& series, int index) {
  const double temperature = series.temperature(index);
  if (temperature == std::floor(temperature))
    return format("isotherm_%03dK.csv", static_cast<int>(temperature));
  return format("isotherm_%.6gK.csv", temperature);
}

// A value of the standard normal distribution from two of `noise`'s draws
// (Box and Muller), the same on every platform.
inline double normalDeviate(NoiseSource& noise) {
  const double u1 = 0.5 * (1.0 - noise.next());  // in (0, 1]
  const double u2 = 0.5 * (1.0 + noise.next());
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

// The control file: mass 0 (taken from the first data file), the table's
// fields, the rising branch, then temperature and file name of every isotherm.
inline std::string controlFileText(const IsothermSeries& series) {
  std::string text = "0\r\n";
  text += format("%d %d\r\n", static_cast<int>(TableFields.size()), SweepSign);
  for (std::size_t f = 0; f < TableFields.size(); ++f) {
    text += format(f == 0 ? "%g" : " %g", TableFields[f]);
  }
  text += "\r\n";
  for (int i = 0; i < series.count; ++i) {
    text += format("%.10g\r\n", series.temperature(i));
    text += isothermFileName(series, i) + "\r\n";
  }
  return text;
}

// One isotherm's export: header lines, the harmonics line and the mass line,
// the data-start line, the column titles, then one row per field of the
// sweep 0 -> 5 T -> 0. Columns: comment (empty), time stamp, measured
// temperature, field (Oe), set point, field rate, moment (emu), moment error,
// fit quality, sweep branch.
inline std::string dataFileText(const IsothermSeries& series, int index) {
  const double setPoint = series.temperature(index);
  const double massGrams = SampleMassMilligrams * 1e-3;
  NoiseSource noise{series.seed + static_cast<std::uint64_t>(index)};
  std::string text;
  text += "# Magnetisation isotherm, comma-separated export\r\n";
  text += "FILE_FORMAT,2\r\n";
  text += format("CREATED_BY,make_example (%s)\r\n", series.model);
  text += format("SAMPLE_NAME,%s\r\n", series.sample);
  text += "SAMPLE_SHAPE,sphere\r\n";
  text += format("SET_TEMPERATURE,%.2f,K\r\n", setPoint);
  text += "INFO,HARMONICS,1\r\n";
  text += format("INFO,MASS(mg),%14.7f,sample mass\r\n", SampleMassMilligrams);
  text += "INFO,FIELD_SWEEP,0 to 50000 to 0 Oe\r\n";
  text += "BEGIN_DATA\r\n";
  text +=
      "Comment,Time Stamp (sec),Temperature (K),Magnetic Field (Oe),Set Point (K),"
      "Field Rate (Oe/s),Moment (emu),Moment Error (emu),Fit Quality,Branch\r\n";
  double time = 36000.0 + 5400.0 * index;
  for (int k = 0; k < SweepPointCount; ++k) {
    const double field = sweepField(k);
    const double measured = setPoint + TemperatureNoise * noise.next();
    double moment = series.magnetisation(setPoint, field * 1e-4) * massGrams;
    if (series.momentNoise > 0.0) moment *= 1.0 + series.momentNoise * normalDeviate(noise);
    const bool rising = k < RisingPointCount;
    const double rate = k == 0 ? 0.0 : (rising ? 50.0 : -50.0);
    text += format(",%.2f,%.4f,%.4f,%.2f,%.1f,%.8e,%.2e,%.4f,%s\r\n", time, measured, field, setPoint, rate,
                   moment, 2e-6 + 1e-5 * moment, 0.998 + 0.001 * noise.next(), rising ? "up" : "down");
    time += 8.0 + 2.0 * noise.next();
  }
  return text;
}

}  // namespace korvenal::example

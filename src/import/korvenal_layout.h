// What korvenal does with the files the import writes, as its readers apply
// it: the limits of its control file and data files, the temperature window
// in which it keeps a row, and how it turns a row's field into the table's
// field. The import meets these so that korvenal keeps every row it writes.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace korvenal::import {

inline constexpr int MaxIsotherms = 100;  // entries korvenal reads from one control file
inline constexpr int MaxPoints = 100;     // rows korvenal keeps from one data file
inline constexpr int MaxFields = 20;      // table fields of one control file
inline constexpr int FileNameWidth = 50;  // characters of a data file name korvenal uses

// korvenal keeps a row within this of the entry's temperature (inclusive).
inline constexpr float TemperatureTolerance = 0.25f;
// A table field plus this still reaches a point; times 10000 it is the raw
// field (Oe) below which korvenal sets a row's field and moment to zero.
inline constexpr float FieldTolerance = 0.01f;
inline constexpr double FieldZeroLimit = static_cast<double>(FieldTolerance) * 10000.0;
inline constexpr float FieldScale = 0.0001f;  // oersted to tesla
// A control-file mass below this (grams) makes korvenal look in the data files.
inline constexpr float MassThreshold = 0.0001f;

// The limits as messages name them: 100, 20; "0.01 T"; "0.1 mg".
inline std::string countText(int limit) { return std::to_string(limit); }
std::string fieldToleranceText();
std::string massThresholdText();

// The field korvenal's table works with for a row whose field reads
// `oersted`: zero below 100 Oe in magnitude, else tesla in single precision.
// 10000 Oe -> 1.0f; 99.99 Oe -> 0.0f.
inline float tableField(float oersted) {
  if (std::fabs(static_cast<double>(oersted)) < FieldZeroLimit) return 0.0f;
  return static_cast<float>(static_cast<double>(oersted) * static_cast<double>(FieldScale));
}

// True when korvenal keeps a row measured at `temperature` for the entry
// `nominal`: at most 0.25 K apart, the difference formed in double.
inline bool withinWindow(float temperature, float nominal) {
  return std::fabs(static_cast<double>(temperature) - static_cast<double>(nominal)) <=
         static_cast<double>(TemperatureTolerance);
}

}  // namespace korvenal::import

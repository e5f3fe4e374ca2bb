// The limits of the control file and the data files, and the rules by which a
// data row reaches the table: what korvenal reads and what the companions
// that read or write those files hold to.
#pragma once

#include <cmath>
#include <cstdint>

namespace korvenal {

// The run's files, in its current directory.
inline constexpr char ControlFileName[] = "KORVENAL.inp";
inline constexpr char TableFileName[] = "KORVENAL.dat";

inline constexpr int MaxFields = 20;      // table fields of one control file
inline constexpr int MaxIsotherms = 100;  // entries of one control file
inline constexpr int MaxPoints = 100;     // rows kept from one data file
inline constexpr int FileNameWidth = 50;  // characters of a data file name

// A data row is kept when its temperature lies within this of the entry's.
inline constexpr float TemperatureTolerance = 0.25f;
// A table field plus this still reaches a point; times 10000 it is the raw
// field below which a row's field and moment are zeroed.
inline constexpr float FieldTolerance = 0.01f;
// Formed in double: 99.99999776482582...; for single-precision fields the
// same as a magnitude below 100.
inline constexpr double FieldZeroLimit = static_cast<double>(FieldTolerance) * 10000.0;
inline constexpr float FieldScale = 0.0001f;  // oersted to tesla
// A sample mass below this (in grams, in magnitude) is looked up in the data file.
inline constexpr float MassThreshold = 0.0001f;

// A data file's header lines are told apart by their first characters, this
// many: the line labelled MassMarker comes before the mass line, the one
// labelled HeaderEnd just before the rows.
inline constexpr int LabelWidth = 14;
inline constexpr char MassMarker[LabelWidth + 1] = "INFO,HARMONICS";
inline constexpr char HeaderEnd[LabelWidth + 1] = "Comment,Time S";
// The mass line: a label of LabelWidth characters, then the mass in
// milligrams in a number field of this width, with this many implied decimal
// places when it has no decimal point.
inline constexpr std::int32_t MassFieldWidth = 14;
inline constexpr std::int32_t MassDecimals = 7;
// A row is one read of this many values; by position, counting from 1, it
// gives the temperature, the field and the moment.
inline constexpr int RowValues = 7;
inline constexpr int TemperaturePosition = 3;
inline constexpr int FieldPosition = 4;
inline constexpr int MomentPosition = 7;

// True when a row measured at `temperature` is kept for the entry at
// `nominal`: at most TemperatureTolerance apart, the difference formed in
// double. 300.25f for 300 -> kept; 300.2501f -> not.
inline bool withinWindow(float temperature, float nominal) {
  return std::fabs(static_cast<double>(temperature) - static_cast<double>(nominal)) <=
         static_cast<double>(TemperatureTolerance);
}

// True when a kept row's field (oersted) is small enough that the row counts
// at zero field, its moment zeroed with it: 99.99f -> true; 100.0f -> false.
inline bool zeroedField(float oersted) { return std::fabs(static_cast<double>(oersted)) < FieldZeroLimit; }

// The table's field (tesla, single precision) of a kept row whose field reads
// `oersted`: 10000 -> 1.0f; 99.99 -> 0.0f. The product cannot overflow a
// float, so the plain conversion is the store.
inline float tableField(float oersted) {
  if (zeroedField(oersted)) return 0.0f;
  return static_cast<float>(static_cast<double>(oersted) * static_cast<double>(FieldScale));
}

}  // namespace korvenal

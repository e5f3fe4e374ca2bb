// The limits of the control file and the data files, and the rules by which a
// data row reaches the table: what korvenal reads and what the companions
// that read or write those files hold to.
#pragma once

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

}  // namespace korvenal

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
// The units of the files: fields in oersted in the data files, in tesla in
// the control file and the table; masses in milligrams in the data files, in
// grams in the control file. korvenal scales a field read by the float
// FieldScale; a companion converts with the exact factors in double.
inline constexpr double OerstedPerTesla = 10000.0;
inline constexpr double MilligramsPerGram = 1000.0;
// Formed in double: 99.99999776482582...; for single-precision fields the
// same as a magnitude below 100.
inline constexpr double FieldZeroLimit = static_cast<double>(FieldTolerance) * OerstedPerTesla;
inline constexpr float FieldScale = 0.0001f;  // oersted to tesla
// A sample mass below this (in grams, in magnitude) is looked up in the data file.
inline constexpr float MassThreshold = 0.0001f;

// The table KORVENAL.dat: a heading line, then one row per pair of
// neighbouring temperatures.
//    T/B             1.00         1.25   <- TableLabelText, then per field the
//                                           field as 5.2 after 8 blanks
//    301.000       50.000       78.125   <- the mean temperature as 8.3, then
//                                           per field 2 blanks and the value as 11.3
// A reader knows the table by its first word, TableLabel.
inline constexpr char TableLabel[] = "T/B";
inline constexpr char TableLabelText[] = " T/B    ";
inline constexpr int TableTemperatureWidth = 8;  // the label's width too
inline constexpr int TableTemperatureDecimals = 3;
inline constexpr int TableFieldWidth = 5;
inline constexpr int TableFieldDecimals = 2;
// The 8 blanks before a field heading are asked for as 4 after the text before
// it and 4 before it; blanks asked for at the end of a line are never written.
inline constexpr int TableFieldBlanks = 4;
inline constexpr int TableValueBlanks = 2;
inline constexpr int TableValueWidth = 11;
inline constexpr int TableValueDecimals = 3;
static_assert(sizeof TableLabelText - 1 == TableTemperatureWidth && TableLabelText[0] == ' ' &&
              TableLabelText[1] == TableLabel[0] && TableLabelText[2] == TableLabel[1] &&
              TableLabelText[3] == TableLabel[2]);

// The table fields a companion proposes when none are given: 0.5 T, then
// every whole tesla (1, 2, 3, ...), as far as the branches reach.
inline constexpr float FirstDefaultField = 0.5f;
// The default field after `field`: 0.5 -> 1; 1 -> 2; 7 -> 8.
inline float nextDefaultField(float field) { return field < 1.0f ? 1.0f : field + 1.0f; }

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

// True when the mass of the control file (grams) is too small to be the
// sample's, so that korvenal looks the mass up in each data file instead:
// 0 and -0.00009 -> true; 0.0001f and 0.02 -> false.
inline bool massIsLookedUp(float grams) { return std::fabs(grams) < MassThreshold; }

// How far a field (tesla) reaches: the field plus FieldTolerance, formed in
// double. A table field lies within a branch whose highest field is `top`
// when it is at most fieldReach(top); the integration up to a table field
// takes the points up to fieldReach(field). 4.0f -> 4.0099999997764826...
inline double fieldReach(float field) {
  return static_cast<double>(field) + static_cast<double>(FieldTolerance);
}

// True when the branch of the sweep direction `sweepSign` (> 0 rising, < 0
// falling, 0 none) goes on by a step of `step` (the later field minus the
// earlier): the sign times the step is positive, so a step of 0 never does.
inline bool stepFollowsSweep(double step, int sweepSign) {
  return static_cast<double>(sweepSign) * step > 0.0;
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

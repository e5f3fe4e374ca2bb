#pragma once
// The rules of records/layout_limits.h called by their names, and numbers
// and texts that only look like them: none is a copy.
// A comment may say T/B, 0.0001 g, 10000 Oe or "x * 1000.0".
inline bool lookUp(float grams) { return massIsLookedUp(grams); }
inline std::string threshold() {
  return number(static_cast<double>(MassThreshold) * MilligramsPerGram) + " mg";
}
inline bool reaches(double field, float top) { return field <= fieldReach(top); }
inline std::string tolerance() { return number(static_cast<double>(FieldTolerance)) + " T"; }
inline bool startsAboveZero(float start) { return std::fabs(start) > FieldTolerance; }
inline double kiloOersted() { return 1000.0; }
inline int fourDigits(int number) { return 10000 + number % 10000; }
inline double tesla(double oersted) { return oersted / OerstedPerTesla; }
inline double milligrams(double grams) { return grams * 10000.5; }
inline void heading(TableWriter& table) { putFixed(table, 1.0f, TableFieldWidth, TableFieldDecimals); }
constexpr std::string_view Word = TableLabel;

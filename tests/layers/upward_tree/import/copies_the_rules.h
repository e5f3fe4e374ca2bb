/*
 * Restates mass, field-reach, unit-conversion and table-heading rules as inline functions and
 * constants, some through the named constants MassThreshold and FieldTolerance, others with bare
 * literals such as 0.0001f and 10000.0.
 */
#pragma once
// Raw copies of the rules of records/layout_limits.h, one a line.
inline bool lookUp(float grams) { return std::fabs(grams) < MassThreshold; }
inline bool lookUpByValue(float grams) { return std::fabs(grams) < 0.0001f; }
inline double reach(float top) { return static_cast<double>(top) + static_cast<double>(FieldTolerance); }
inline double reachFirst(float top) { return FieldTolerance + top; }
// Widens both floats and the tolerance to double before adding them, with the expression split
// across two lines.
inline double reachOnTwoLines(float highestFieldOfTheBranch, float secondHighestFieldOfTheBranch) {
  return static_cast<double>(highestFieldOfTheBranch) + static_cast<double>(secondHighestFieldOfTheBranch) +
         static_cast<double>(FieldTolerance);
}
inline double milligrams(double grams) { return grams * 1000.0; }
inline double grams(double milligrams) { return milligrams / 1e3; }
inline double tesla(double oersted) { return oersted / 10000.0; }
inline double oersted(double tesla) { return 1e4 * tesla; }
constexpr double PerTesla = 10000.0;
constexpr char Label[] = " T/B    ";
inline void heading(TableWriter& table) { putFixed(table, 1.0f, 5, 2); }

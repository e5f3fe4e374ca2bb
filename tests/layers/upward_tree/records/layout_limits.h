#pragma once
// The home of the named rules: its raw forms are no copies.
inline constexpr double OerstedPerTesla = 10000.0;
inline bool massIsLookedUp(float grams) { return std::fabs(grams) < MassThreshold; }
inline constexpr char TableLabelText[] = " T/B    ";

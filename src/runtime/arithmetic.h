// Checked arithmetic: every computation runs in double precision and is
// rounded to single precision only where a value is stored. The faults the
// run must end on (invalid operation, division by zero, overflow on a store)
// are found by explicit checks here, never by hardware traps, so that every
// processor behaves alike. Underflow and subnormal results pass silently.
#pragma once

namespace korvenal {

// A double rounded to single precision, and whether a finite value became
// infinite there: an overflow, which the caller hands back as a fault.
//   1.5 -> {1.5f, false};  1e39 -> {inf, true};  inf -> {inf, false}
struct SingleRounding {
  float value = 0.0f;
  bool overflow = false;
};
SingleRounding roundToSingle(double value);

// Rounds `value` to single precision; a finite value that becomes infinite
// ends the run with the Overflow fault report. For korvenal's own stages
// only: a stage that a companion calls uses roundToSingle.
float storeSingle(double value);

// numerator / denominator; a zero denominator ends the run with the
// DivideByZero fault, or Invalid when the numerator is zero too (0/0).
double divideChecked(double numerator, double denominator);

// Confirms the floating-point environment the run relies on (IEEE formats,
// no extended intermediates, rounding to nearest).
void setUpArithmetic();

}  // namespace korvenal

// Checked arithmetic: every computation runs in double precision and is
// rounded to single precision only where a value is stored. The faults a
// computation must stop on (invalid operation, division by zero, overflow on
// a store) are found by explicit checks here, never by hardware traps, so
// that every processor behaves alike. Underflow and subnormal results pass
// silently. A fault is handed back, never the end of the process: korvenal's
// run reports it (failArithmetic), a companion says what it means.
#pragma once

#include <optional>

#include "records/failure_catalogue.h"

namespace korvenal {

enum class ArithmeticFault {
  Invalid = fault::Invalid,
  DivideByZero = fault::DivideByZero,
  Overflow = fault::Overflow
};

// The first fault of one computation, kept while it goes on with the IEEE
// result (an infinity, a NaN), which the caller drops once it looks: it
// checks `first` before it shows or writes anything computed since.
struct ArithmeticFaults {
  std::optional<ArithmeticFault> first;
};

// A double rounded to single precision, and whether a finite value became
// infinite there: an overflow.
//   1.5 -> {1.5f, false};  1e39 -> {inf, true};  inf -> {inf, false}
struct SingleRounding {
  float value = 0.0f;
  bool overflow = false;
};
SingleRounding roundToSingle(double value);

// Rounds `value` to single precision; a finite value that becomes infinite
// is the Overflow fault, kept in `faults`.
float storeSingle(double value, ArithmeticFaults& faults);

// numerator / denominator; a zero denominator is the DivideByZero fault, or
// Invalid when the numerator is zero too (0/0); an infinite quotient of
// finite operands is Overflow. The fault is kept in `faults`.
double divideChecked(double numerator, double denominator, ArithmeticFaults& faults);

// Confirms the floating-point environment the run relies on (IEEE formats,
// no extended intermediates, rounding to nearest).
void setUpArithmetic();

}  // namespace korvenal

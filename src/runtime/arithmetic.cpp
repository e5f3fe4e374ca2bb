// Checked stores and divisions; see arithmetic.h.
#include "runtime/arithmetic.h"

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <limits>

namespace korvenal {
namespace {

// The smallest magnitude that rounds to infinity as a float: halfway between
// the largest float (24 one bits) and 2^128. The tie goes to the even
// neighbour, which is infinity.
constexpr double SingleOverflowLimit = 0x1.ffffffp127;

// Keeps `fault` unless an earlier one is kept.
void keep(ArithmeticFaults& faults, ArithmeticFault fault) {
  if (!faults.first) faults.first = fault;
}

}  // namespace

SingleRounding roundToSingle(double value) {
  return {static_cast<float>(value), std::isfinite(value) && std::fabs(value) >= SingleOverflowLimit};
}

float storeSingle(double value, ArithmeticFaults& faults) {
  const SingleRounding stored = roundToSingle(value);
  if (stored.overflow) keep(faults, ArithmeticFault::Overflow);
  return stored.value;
}

// 0 / 0 -> Invalid; 5 / 0 or 5 / -0 -> DivideByZero; 1e300 / 1e-300 -> Overflow.
double divideChecked(double numerator, double denominator, ArithmeticFaults& faults) {
  if (denominator == 0.0) {
    keep(faults, numerator == 0.0 || std::isnan(numerator) ? ArithmeticFault::Invalid
                                                           : ArithmeticFault::DivideByZero);
  }
  const double quotient = numerator / denominator;
  if (std::isinf(quotient) && std::isfinite(numerator) && std::isfinite(denominator)) {
    keep(faults, ArithmeticFault::Overflow);
  }
  return quotient;
}

void setUpArithmetic() {
  static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<float>::digits == 24,
                "float must be IEEE single precision");
  static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53,
                "double must be IEEE double precision");
  static_assert(FLT_EVAL_METHOD == 0, "intermediates must not carry extended precision");
  // Round to nearest, ties to even; faults are found by the checks above, so
  // no exception is unmasked.
  std::fesetround(FE_TONEAREST);
}

}  // namespace korvenal

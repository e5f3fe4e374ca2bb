// Checked stores and divisions: the boundary of single-precision overflow,
// silent underflow, and the three arithmetic reports.
#include "runtime/arithmetic.h"

#include <cfloat>
#include <cmath>
#include <functional>

#include "runtime/failure.h"
#include "runtime/run_end.h"
#include "support.h"

namespace korvenal {
namespace {

using testing::report;

// Values at and just below the rounding boundary of the largest float, and
// values that underflow, are stored without a fault.
TEST(Arithmetic, StoresWithoutFault) {
  struct Case {
    float expected;
    double value;
  };
  const Case cases[] = {
      {FLT_MAX, 0x1.fffffep127},
      {FLT_MAX, 0x1.fffffefffffffp127},  // just below the halfway point
      {-FLT_MAX, -0x1.fffffefffffffp127},
      {0x1p-149f, 0x1p-149},  // smallest subnormal
      {0.0f, 1e-50},          // underflow to zero passes silently
      {0.1f, 0.1},
  };
  ArithmeticFaults faults;
  for (const Case& c : cases) EXPECT_EQ(storeSingle(c.value, faults), c.expected) << c.value;
  EXPECT_EQ(divideChecked(1.0, 4.0, faults), 0.25);
  EXPECT_EQ(divideChecked(1e-300, 1e100, faults), 0.0);  // underflow
  EXPECT_FALSE(faults.first);
}

// Each fault comes back to the caller, the process going on; the first of a
// computation is the one kept.
TEST(Arithmetic, FaultsComeBackTheFirstKept) {
  using Fault = ArithmeticFault;
  struct Case {
    Fault expected;
    std::function<void(ArithmeticFaults&)> compute;
  };
  const Case cases[] = {
      {Fault::Overflow, [](ArithmeticFaults& f) { storeSingle(0x1.ffffffp127, f); }},  // halfway: infinity
      {Fault::Overflow, [](ArithmeticFaults& f) { storeSingle(-1e39, f); }},
      {Fault::Overflow, [](ArithmeticFaults& f) { divideChecked(1e300, 1e-300, f); }},
      {Fault::DivideByZero, [](ArithmeticFaults& f) { divideChecked(1.0, 0.0, f); }},
      {Fault::DivideByZero, [](ArithmeticFaults& f) { divideChecked(-2.0, -0.0, f); }},
      {Fault::Invalid, [](ArithmeticFaults& f) { divideChecked(0.0, 0.0, f); }},
      {Fault::Invalid, [](ArithmeticFaults& f) { divideChecked(-0.0, 0.0, f); }},
      // the first fault stays: the overflow of the infinite quotient's store is not kept
      {Fault::DivideByZero, [](ArithmeticFaults& f) { storeSingle(divideChecked(1.0, 0.0, f), f); }},
      {Fault::Overflow, [](ArithmeticFaults& f) { storeSingle(1e39, f), divideChecked(0.0, 0.0, f); }},
  };
  for (const Case& c : cases) {
    ArithmeticFaults faults;
    c.compute(faults);
    EXPECT_EQ(faults.first, c.expected) << static_cast<int>(c.expected);
  }
  EXPECT_TRUE(roundToSingle(1e39).overflow);
  EXPECT_FALSE(roundToSingle(HUGE_VAL).overflow);  // infinite already: no overflow of the store
}

// korvenal's run ends on a fault handed back to it with the fault's fixed
// report and status 1.
TEST(Arithmetic, FaultsEndKorvenalsRunWithTheirReport) {
  const std::string overflow = report('M', "6104", ": MATH\r\n- ", "", "floating-point error: overflow");
  const std::string divide = report('M', "6103", ": MATH\r\n- ", "", "floating-point error: divide by zero");
  const std::string invalid = report('M', "6101", ": MATH\r\n- ", "", "floating-point error: invalid");
  struct Case {
    const std::string& expected;
    ArithmeticFault fault;
  };
  const Case cases[] = {
      {overflow, ArithmeticFault::Overflow},
      {divide, ArithmeticFault::DivideByZero},
      {invalid, ArithmeticFault::Invalid},
  };
  for (const Case& c : cases) {
    const testing::ChildRun run = testing::runInChild([&] { failArithmetic(testing::testRun(), c.fault); });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.expected);
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace korvenal

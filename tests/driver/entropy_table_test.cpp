// The trapezoid integral and the interpolation, on the worked isotherms:
// (0,0) (1,10) (2,20) and (0,0) (1,8) (2,16).
#include "driver/entropy_table.h"

#include <gtest/gtest.h>

namespace korvenal {
namespace {

Isotherm isotherm(std::initializer_list<RawPoint> points) {
  Isotherm result;
  for (const RawPoint& point : points) result.points[result.count++] = point;
  return result;
}

const Isotherm Lower = isotherm({{0, 0}, {1, 10}, {2, 20}});
const Isotherm Upper = isotherm({{0, 0}, {1, 8}, {2, 16}});

TEST(IntegrateMoment, WholeAndPartialSteps) {
  struct Case {
    float expected;
    const Isotherm* isotherm;
    float field;
  };
  // clang-format off
  const Case cases[] = {
      {5.0f,    &Lower, 1.0f},    // the whole first step, then a partial step of width 0
      {4.0f,    &Upper, 1.0f},
      {7.8125f, &Lower, 1.25f},   // the moment interpolated at 1.25 is 12.5
      {6.25f,   &Upper, 1.25f},
      {20.0f,   &Lower, 3.0f},    // beyond the last point: the whole trapezoid sum
      {20.0f,   &Lower, 1.995f},  // 1.995 + 0.01 reaches the last point: the sum up to 2
      {0.0f,    &Lower, 0.0f},
  };
  // clang-format on
  for (const Case& c : cases) {
    ArithmeticFaults faults;
    EXPECT_EQ(integrateMoment(*c.isotherm, c.field, faults), c.expected) << c.field;
    EXPECT_FALSE(faults.first) << c.field;
  }
}

// A point at most 0.01 above the field still counts as reached: the whole
// step up to it is followed by a partial step of negative width.
TEST(IntegrateMoment, ToleranceTakesBackTheAreaAboveTheField) {
  const Isotherm three = isotherm({{0, 0}, {1, 10}, {2, 20}, {3, 30}});
  // Worked by hand, every step exact in double unless it says "rounded":
  //   field f = 1.995f = 16735273 / 2^23; f - 2 = -41943 / 2^23, 3 - f = 8430551 / 2^23
  //   whole steps up to 2: 5 + 15 = 20
  //   moment at f, extrapolated from (2,20) and (3,30):
  //     (3 - f) * 20 + (f - 2) * 30 = (168611020 - 1258290) / 2^23 = 167352730 / 2^23
  //     rounded to single (steps of 2^-19): 10459545.625 -> 10459546 / 2^19 = 19.950000762939453125
  //   partial step: (f - 2) * (20 + m) * 0.5 = -(41943 * 20945306) / 2^43 = -878508969558 / 2^43
  //   plus 20: 175043351474602 / 2^43 = 19.900125093...
  //   rounded to single: 10433396.97 -> 10433397 / 2^19 = 0x1.3e66eap+4 (19.90012550354004)
  ArithmeticFaults faults;
  EXPECT_EQ(integrateMoment(three, 1.995f, faults), 0x1.3e66eap+4f);
  EXPECT_LT(integrateMoment(three, 1.995f, faults), 20.0f);
}

TEST(IntegrateMoment, EmptyAndSinglePointIsothermsGiveZero) {
  ArithmeticFaults faults;
  EXPECT_EQ(integrateMoment(Isotherm{}, 1.0f, faults), 0.0f);
  EXPECT_EQ(integrateMoment(isotherm({{0.5f, 3}}), 1.0f, faults), 0.0f);
}

TEST(InterpolateMoment, LinearBetweenTwoPoints) {
  ArithmeticFaults faults;
  EXPECT_EQ(interpolateMoment(Lower, 1, 1.25f, faults), 12.5f);
  EXPECT_EQ(interpolateMoment(Upper, 1, 1.25f, faults), 10.0f);
  EXPECT_EQ(interpolateMoment(Lower, 0, 0.5f, faults), 5.0f);
  EXPECT_FALSE(faults.first);
}

// The fault comes back; the process goes on (korvenal's run reports it).
TEST(InterpolateMoment, EqualFieldsAreADivisionByZero) {
  const Isotherm flat = isotherm({{1, 10}, {1, 20}, {2, 30}});
  ArithmeticFaults faults;
  interpolateMoment(flat, 0, 0.5f, faults);
  EXPECT_EQ(faults.first, ArithmeticFault::DivideByZero);
}

}  // namespace
}  // namespace korvenal

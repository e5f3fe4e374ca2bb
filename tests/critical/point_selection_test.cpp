// Which points and isotherms the exponents are taken from.
#include "critical/point_selection.h"

#include <gtest/gtest.h>

#include <optional>

namespace korvenal::critical {
namespace {

MagnetisationIsotherm line(double temperature, std::initializer_list<double> fields) {
  MagnetisationIsotherm isotherm{temperature, {}};
  for (const double field : fields) isotherm.points.push_back({field, 10.0 + field});
  return isotherm;
}

// The lowest field: 1 T; half the lowest top when that top is below 2 T
// (an isotherm without points has no top); the option over both.
TEST(PointSelection, LowestFieldFromTheBranchTops) {
  struct Case {
    double expected;
    bool fromLowTop;
    std::vector<MagnetisationIsotherm> isotherms;
    std::optional<double> given;
  };
  const Case cases[] = {
      {1.0, false, {line(290, {0.5, 1, 5}), line(300, {0.5, 2})}, std::nullopt},
      {0.75, true, {line(290, {0.5, 1, 5}), line(300, {0.5, 1.5})}, std::nullopt},
      {1.0, false, {line(290, {0.5, 1, 5}), line(300, {})}, std::nullopt},
      {0.3, false, {line(290, {0.5, 1, 5}), line(300, {0.5, 1.5})}, 0.3},
  };
  for (const Case& c : cases) {
    const LowestField lowest = lowestField(c.isotherms, c.given);
    EXPECT_EQ(lowest.tesla, c.expected);
    EXPECT_EQ(lowest.fromLowTop, c.fromLowTop);
    EXPECT_EQ(lowest.given, c.given.has_value());
  }
}

TEST(PointSelection, ChosenPointsAreAtOrAboveTheLowestFieldWithAPositiveMoment) {
  MagnetisationIsotherm isotherm = line(300, {0, 0.5, 1, 2, 3});
  isotherm.points[4].moment = 0.0;
  const MagnetisationIsotherm chosen = chosenPoints(isotherm, 1.0);
  ASSERT_EQ(chosen.points.size(), 2u);
  EXPECT_EQ(chosen.points[0].field, 1.0);
  EXPECT_EQ(chosen.points[1].field, 2.0);
}

// Isotherms every 5 K from 270 K to 330 K, three points each but 305 K.
// A window of 5 % around 300 K holds 285-315 K; the fit's T_C moves it.
TEST(PointSelection, WindowFollowsTheCurieTemperatureUntilTheSetRepeats) {
  std::vector<MagnetisationIsotherm> isotherms;
  for (double t = 270; t <= 330; t += 5) isotherms.push_back(line(t, {1, 2, 3}));
  isotherms[7].points.pop_back();
  EXPECT_EQ(windowIsotherms(isotherms, 300.0, 0.05), (std::vector<std::size_t>{3, 4, 5, 6, 8, 9}));

  // The fit says 310 K whatever it is given: 295-325 K, then the same again.
  std::vector<std::vector<std::size_t>> asked;
  const WindowChoice moved = followWindow(isotherms, 300.0, 0.05, [&](const std::vector<std::size_t>& set) {
    asked.push_back(set);
    return std::optional<double>(310.0);
  });
  EXPECT_TRUE(moved.settled);
  EXPECT_EQ(moved.curieTemperature, 310.0);
  EXPECT_EQ(moved.isotherms, (std::vector<std::size_t>{5, 6, 8, 9, 10, 11}));
  EXPECT_EQ(asked.size(), 2u);

  // A fit that swings between two sets never settles, and stops.
  int calls = 0;
  const WindowChoice swinging = followWindow(isotherms, 300.0, 0.05, [&](const std::vector<std::size_t>&) {
    return std::optional<double>(++calls % 2 == 1 ? 280.0 : 320.0);
  });
  EXPECT_FALSE(swinging.settled);
  EXPECT_LE(calls, 3);

  // No fit: the first set stands.
  const WindowChoice unfitted =
      followWindow(isotherms, 300.0, 0.05, [](const std::vector<std::size_t>&) { return std::nullopt; });
  EXPECT_EQ(unfitted.isotherms.size(), 6u);
  EXPECT_FALSE(unfitted.settled);
}

}  // namespace
}  // namespace korvenal::critical

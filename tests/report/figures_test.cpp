// The figures of small tables worked out by hand: straight pieces between
// points make every figure exact (or a simple fraction).
#include "report/figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>

#include "report/curve.h"
#include "report/parsed_table.h"
#include "report/report_table.h"
#include "report/table_text.h"

namespace korvenal::report {
namespace {

using testing::parsedTable;
using testing::tableText;
using Expected = std::optional<double>;
constexpr std::nullopt_t None = std::nullopt;

ReportFigures figuresOf(const std::string& text) { return computeFigures(parsedTable(text)); }

std::vector<std::string> notesOf(const std::string& text) {
  const ReportTable table = parsedTable(text);
  return noteTexts(table, computeFigures(table));
}

// Every figure in file order; a value within 1e-12 of the expected one (of
// its size, above 1), an empty figure where None is expected.
struct ExpectedFigures {
  Expected field, peak, peakTemperature, coldTemperature, hotTemperature, fwhm, rcp, rc, tec3, tec10,
      exponent;
};

void expectFigures(const ExpectedFigures& expected, const FieldFigures& actual) {
  const std::pair<const char*, std::pair<Expected, Cell>> pairs[] = {
      {"field_T", {expected.field, actual.field}},
      {"peak", {expected.peak, actual.peak}},
      {"T_peak", {expected.peakTemperature, actual.peakTemperature}},
      {"T_cold", {expected.coldTemperature, actual.coldTemperature}},
      {"T_hot", {expected.hotTemperature, actual.hotTemperature}},
      {"FWHM", {expected.fwhm, actual.fwhm}},
      {"RCP", {expected.rcp, actual.rcp}},
      {"RC", {expected.rc, actual.rc}},
      {"TEC3", {expected.tec3, actual.tec3}},
      {"TEC10", {expected.tec10, actual.tec10}},
      {"n", {expected.exponent, actual.exponent}},
  };
  for (const auto& [name, values] : pairs) {
    const auto& [want, got] = values;
    ASSERT_EQ(want.has_value(), got.has_value()) << name;
    if (want) {
      EXPECT_NEAR(*want, *got, 1e-12 * std::max(1.0, std::fabs(*want))) << name;
    }
  }
}

// A lopsided triangle, 0 at 290 K, 10 at 300 K, 0 at 320 K (slopes 1 and
// -1/2), beside one half its height. Half of 10 is reached at 295 K and
// 310 K; the area between is 5 x 7.5 + 10 x 7.5 = 112.5. The best window
// has equal values at both ends: 300 - a = (a + w - 300) / 2, so a = 300 - w/3;
// its mean is 9.5 for 3 K and 25/3 for 10 K. n = ln(10/5) / ln(2/1) = 1.
const std::string LopsidedTriangle = tableText(
    {"1.00", "2.00"},
    {{"290.000", {".000", ".000"}}, {"300.000", {"5.000", "10.000"}}, {"320.000", {".000", ".000"}}});

TEST(Figures, TriangleGivesExactWidthAreaAndWindows) {
  const ReportFigures figures = figuresOf(LopsidedTriangle);
  ASSERT_EQ(2u, figures.fields.size());
  expectFigures({1.0, 5.0, 300.0, 295.0, 310.0, 15.0, 75.0, 56.25, 4.75, 25.0 / 6.0, None},
                figures.fields[0]);
  expectFigures({2.0, 10.0, 300.0, 295.0, 310.0, 15.0, 150.0, 112.5, 9.5, 25.0 / 3.0, 1.0},
                figures.fields[1]);
  EXPECT_TRUE(notesOf(LopsidedTriangle).empty());
}

// The rows in the reverse order make the same curves and the same figures.
TEST(Figures, DescendingTemperaturesGiveTheSameFigures) {
  const ReportFigures figures = figuresOf(tableText(
      {"1.00", "2.00"},
      {{"320.000", {".000", ".000"}}, {"300.000", {"5.000", "10.000"}}, {"290.000", {".000", ".000"}}}));
  expectFigures({2.0, 10.0, 300.0, 295.0, 310.0, 15.0, 150.0, 112.5, 9.5, 25.0 / 3.0, 1.0},
                figures.fields[1]);
}

// Two points share the largest value 4: the peak is the cooler one, 302 K.
// Going colder, 1 at 300 K is below half: 302 - 2 x 2/3 = 300.667. Going
// hotter, 304 K's 2 is exactly half, so it counts. RC over [300.667, 304]:
// 4/3 x (2 + 4)/2 + 2 x (4 + 2)/2 = 10. The best 3 K windows have equal
// values at both ends, 2.2 at 300.8 and 303.8 (and, mirrored, 304.2 and
// 307.2): area 1.2 x 3.1 + 1.8 x 3.1 = 9.3, mean 3.1. The range, 8 K, is
// narrower than 10 K: no TEC10.
TEST(Figures, TieForThePeakTakesTheLowestTemperature) {
  const std::string text = tableText({"1.00"}, {{"300.000", {"1.000"}},
                                                {"302.000", {"4.000"}},
                                                {"304.000", {"2.000"}},
                                                {"306.000", {"4.000"}},
                                                {"308.000", {"1.000"}}});
  const ReportFigures figures = figuresOf(text);
  expectFigures({1.0, 4.0, 302.0, 302.0 - 4.0 / 3.0, 304.0, 10.0 / 3.0, 40.0 / 3.0, 10.0, 3.1, None, None},
                figures.fields[0]);
  EXPECT_TRUE(notesOf(text).empty());
}

// 3, 4, 3: the curve never falls to half its peak, so neither half-peak
// temperature, width, RCP nor RC; the windows still exist. The notes say why.
// TEC3 is the mean from 300.5 to 303.5 (both ends 3.25): 2 x 1.5 x 3.625
// over 3 K, 3.625.
TEST(Figures, CurveThatNeverFallsToHalfHasNoWidth) {
  const std::string text =
      tableText({"1.00"}, {{"300.000", {"3.000"}}, {"302.000", {"4.000"}}, {"304.000", {"3.000"}}});
  const ReportFigures figures = figuresOf(text);
  expectFigures({1.0, 4.0, 302.0, None, None, None, None, None, 3.625, None, None}, figures.fields[0]);
  const std::vector<std::string> notes = {"1.00 T: the curve does not fall to half its peak on the cold side",
                                          "1.00 T: the curve does not fall to half its peak on the hot side"};
  EXPECT_EQ(notes, notesOf(text));
}

// Asterisk cells are left out of their field's curve, and a row whose
// temperature is asterisks out of every curve; the notes name the lines.
// Without its 10 at 300 K the second field is the triangle 0, 5 (at 305 K), 0,
// and n at 305 K compares it with the first field's 2.5 there:
// ln(5 / 2.5) / ln(4 / 2) = 1.
TEST(Figures, AsteriskCellsAreLeftOut) {
  const std::string text = tableText({"2.00", "4.00"}, {{"290.000", {".000", ".000"}},
                                                        {"300.000", {"1.000", "***********"}},
                                                        {"********", {"9.000", "9.000"}},
                                                        {"305.000", {"2.500", "5.000"}},
                                                        {"320.000", {".000", ".000"}}});
  const ReportFigures figures = figuresOf(text);
  // Second field: 0 at 290, 5 at 305, 0 at 320 (slopes 1/3); half-peak at
  // 297.5 and 312.5; the best windows are centred on 305 K.
  expectFigures({4.0, 5.0, 305.0, 297.5, 312.5, 15.0, 75.0, 56.25, 4.75, 25.0 / 6.0, 1.0}, figures.fields[1]);
  const std::vector<std::string> notes = {"line 4: the temperature shows asterisks; row left out",
                                          "4.00 T: line 3 (300 K) shows asterisks; left out of the curve"};
  EXPECT_EQ(notes, notesOf(text));
}

// One row: only the peak, its temperature and n; a single point has no sides
// and no range for a window.
TEST(Figures, OneRowGivesPeakAndExponentOnly) {
  const ReportFigures figures = figuresOf(tableText({"2.00", "4.00"}, {{"293.000", {"2.000", "4.000"}}}));
  expectFigures({2.0, 2.0, 293.0, None, None, None, None, None, None, None, None}, figures.fields[0]);
  expectFigures({4.0, 4.0, 293.0, None, None, None, None, None, None, None, 1.0}, figures.fields[1]);
}

// A header without rows is a valid table: every field, no figures.
TEST(Figures, HeaderOnlyGivesNoFigures) {
  const ReportFigures figures = figuresOf(tableText({".50", "5.00"}, {}));
  ASSERT_EQ(2u, figures.fields.size());
  expectFigures({0.5, None, None, None, None, None, None, None, None, None, None}, figures.fields[0]);
  expectFigures({5.0, None, None, None, None, None, None, None, None, None, None}, figures.fields[1]);
  EXPECT_EQ(std::vector<std::string>{"the table has no rows: no figures"},
            notesOf(tableText({".50", "5.00"}, {})));
  EXPECT_TRUE(figuresOf(tableText({}, {})).fields.empty());
}

// A peak of 0 or below, a repeated temperature and a column of asterisks
// leave only field_T; so does an asterisk header field leave the field out.
TEST(Figures, FieldsWithoutFigures) {
  const std::string text = tableText({"1.00", "2.00", "*****", "4.00"},
                                     {{"290.000", {".000", "1.000", "***********", "-1.000"}},
                                      {"292.000", {"-.500", "2.000", "***********", "-2.000"}},
                                      {"292.000", {"-.250", "3.000", "***********", "-3.000"}}});
  const ReportFigures figures = figuresOf(text);
  const ExpectedFigures empty = {};
  for (std::size_t f = 0; f < 4; ++f) {
    ExpectedFigures expected = empty;
    expected.field = f == 2 ? Expected() : Expected(static_cast<double>(f + 1));
    expectFigures(expected, figures.fields[f]);
  }
  const std::vector<std::string> notes = {"1.00 T: the temperature 292 K repeats; no figures",
                                          "2.00 T: the temperature 292 K repeats; no figures",
                                          "field 3: line 2 (290 K) shows asterisks; left out of the curve",
                                          "field 3: line 3 (292 K) shows asterisks; left out of the curve",
                                          "field 3: line 4 (292 K) shows asterisks; left out of the curve",
                                          "field 3: no values; no figures",
                                          "4.00 T: the temperature 292 K repeats; no figures"};
  EXPECT_EQ(notes, notesOf(text));

  const std::string negativeText = tableText({"1.00"}, {{"290.000", {".000"}}, {"292.000", {"-.500"}}});
  const ReportFigures negative = figuresOf(negativeText);
  expectFigures({1.0, None, None, None, None, None, None, None, None, None, None}, negative.fields[0]);
  EXPECT_EQ(std::vector<std::string>{"1.00 T: the peak is 0 or below; no figures"}, notesOf(negativeText));
}

// n needs both fields and both values of the peak's row above 0 and the two
// fields apart; the first field has none.
TEST(Figures, ExponentNeedsTwoPositiveFieldsAndValues) {
  struct Case {
    Expected n;
    std::string previousField, field, previousValue, value;
  };
  const Case cases[] = {
      {2.0, "1.00", "2.00", "1.000", "4.000"},  // ln 4 / ln 2
      {0.5, "4.00", "1.00", "2.000", "1.000"},  // fields may fall: ln(1/2) / ln(1/4)
      {None, "2.00", "2.00", "1.000", "4.000"},       {None, ".00", "2.00", "1.000", "4.000"},
      {None, "-1.00", "2.00", "1.000", "4.000"},      {None, "*****", "2.00", "1.000", "4.000"},
      {None, "1.00", "2.00", ".000", "4.000"},        {None, "1.00", "2.00", "-1.000", "4.000"},
      {None, "1.00", "2.00", "***********", "4.000"},
  };
  for (const Case& c : cases) {
    const ReportFigures figures =
        figuresOf(tableText({c.previousField, c.field}, {{"300.000", {c.previousValue, c.value}}}));
    const Cell n = figures.fields[1].exponent;
    ASSERT_EQ(c.n.has_value(), n.has_value()) << c.previousField << " " << c.previousValue;
    if (c.n) {
      EXPECT_NEAR(*c.n, *n, 1e-15);
    }
  }
}

// Numbers at the ends of the range a table may hold give finite figures:
// temperatures of 1e16 K and a peak of 3e38 on a triangle 1e16 K wide each
// side (half the peak at 1.5e16 and 2.5e16 K, area 1e16 x 2.25e38), and n at
// the peak from a subnormal neighbour: ln(3e38 / 1e-310) / ln 2, about 1158.
// Temperatures 4 apart in their last digit leave the 3 K and 10 K windows
// no exact value, but a finite one.
TEST(Figures, ExtremeNumbersGiveFiniteFigures) {
  const ReportFigures figures = figuresOf(
      tableText({"1.00", "2.00"},
                {{"1e16", {"1e-310", ".000"}}, {"2e16", {"1e-310", "3e38"}}, {"3e16", {"1e-310", ".000"}}}));
  FieldFigures top = figures.fields[1];
  ASSERT_TRUE(top.tec3 && top.tec10);
  EXPECT_TRUE(std::isfinite(*top.tec3) && std::isfinite(*top.tec10));
  top.tec3.reset();
  top.tec10.reset();
  const double logRatio = (std::log(3e38) - std::log(1e-310)) / std::log(2.0);
  expectFigures({2.0, 3e38, 2e16, 1.5e16, 2.5e16, 1e16, 3e54, 2.25e54, None, None, logRatio}, top);
}

// The largest window mean found in one sweep agrees with the means of
// windows started every 1/1000 of the range, on random curves: never below
// the best of them, and above it by no more than the grid can miss.
TEST(Figures, WindowMeanAgreesWithADenseSearch) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> step(0.2, 3.0);
  std::uniform_real_distribution<double> value(-2.0, 10.0);
  for (int trial = 0; trial < 50; ++trial) {
    Curve curve;
    double t = 250.0;
    for (std::size_t k = 0; k < 40; ++k, t += step(random)) curve.push_back({t, value(random), k});
    for (const double width : {NarrowWindow, WideWindow}) {
      const std::optional<double> best = largestWindowMean(curve, width);
      ASSERT_TRUE(best);
      const double span = curve.back().temperature - curve.front().temperature - width;
      double dense = -1e300;
      for (int i = 0; i <= 1000; ++i) {
        const double a = curve.front().temperature + span * i / 1000.0;
        dense = std::max(dense, integral(curve, a, a + width) / width);
      }
      // The mean changes by at most 2 x 12 / width per kelvin of start.
      EXPECT_GE(*best, dense - 1e-9) << trial;
      EXPECT_LE(*best, dense + 24.0 / width * span / 1000.0) << trial;
    }
  }
}

}  // namespace
}  // namespace korvenal::report

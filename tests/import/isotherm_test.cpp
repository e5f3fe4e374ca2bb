// One group of rows made into an isotherm: the nominal temperature, the rows
// korvenal keeps at it, the branch chosen and its points as written.
#include "import/isotherm.h"

#include <gtest/gtest.h>

#include "import/number_text.h"

namespace korvenal::import {
namespace {

struct Row {
  double temperature;
  double field;   // Oe
  double moment;  // emu
};

std::vector<GroupRow> rowsOf(const std::vector<Row>& rows) {
  std::vector<GroupRow> group;
  std::int64_t line = 10;
  for (const Row& row : rows) {
    GroupRow m;
    m.temperature = row.temperature;
    m.field = row.field;
    m.moment = row.moment;
    m.line = line++;
    group.push_back(m);
  }
  return group;
}

SweepSettings defaults() {
  SweepSettings settings;
  settings.massGrams = 0.02;
  return settings;
}

// korvenal divides by the difference of neighbouring temperatures: an
// isotherm's temperature keeps every digit single precision holds (34.6936
// and 35.1916 are 0.498 K apart, not the 0.5 K of 34.69 and 35.19).
TEST(Isotherm, NominalTemperatureInSinglePrecision) {
  EXPECT_EQ(nominalTemperature(292.4951), static_cast<double>(292.4951f));
  EXPECT_EQ(temperatureText(nominalTemperature(292.4951)), "292.4951");
  EXPECT_EQ(temperatureText(nominalTemperature(34.6936)), "34.6936");
  EXPECT_EQ(temperatureText(nominalTemperature(35.1916)), "35.1916");
  EXPECT_EQ(temperatureText(nominalTemperature(300.0)), "300");
  EXPECT_EQ(temperatureText(nominalTemperature(4.2049)), "4.2049");
  // 1/3 K: the float nearest, 0x1.555556p-2, and the nine digits that give it back.
  EXPECT_EQ(nominalTemperature(1.0 / 3.0), 0x1.555556p-2);
  EXPECT_EQ(temperatureText(nominalTemperature(1.0 / 3.0)), "0.33333334");
  EXPECT_EQ(temperatureText(nominalTemperature(-0.0)), "0");  // never a negative zero
}

// 4 pi N M_v with N = 0.25 is pi M_v; M_v = 2 emu x 5 g/cm3 / 0.02 g = 500 emu/cm3:
// 10000 - 500 pi = 8429.2036732... Oe.
TEST(Isotherm, InternalField) {
  EXPECT_NEAR(internalField(10000.0, 2.0, {0.25, 5.0}, 0.02), 8429.203673205103, 1e-9);
  EXPECT_EQ(internalField(10000.0, 2.0, {0.0, 5.0}, 0.02), 10000.0);
}

TEST(Isotherm, SettlingGroups) {
  // Fewer rows than the minimum.
  GroupResult result =
      examineGroup(rowsOf({{300, 0, 0}, {300, 10000, 1}, {300, 20000, 2}, {300, 30000, 3}}), 300, defaults());
  EXPECT_EQ(result.verdict, GroupVerdict::Settling);
  EXPECT_EQ(result.settlingRows, 4);
  // A field that does not move by more than 0.01 T.
  result = examineGroup(rowsOf({{300, 0, 0}, {300, 50, 0}, {300, 99, 0}, {300, 20, 0}, {300, 0, 0}}), 300,
                        defaults());
  EXPECT_EQ(result.verdict, GroupVerdict::Settling);
  EXPECT_EQ(result.settlingRows, 5);
  // Five rows, but one drifts more than 0.25 K from the nominal 300.00 K.
  result = examineGroup(
      rowsOf({{300, 0, 0}, {300, 10000, 1}, {300, 20000, 2}, {300.2501, 30000, 3}, {300, 40000, 4}}), 300.0,
      defaults());
  EXPECT_EQ(result.verdict, GroupVerdict::Settling);
  EXPECT_EQ(result.settlingRows, 5);
}

// Rising from zero: rows 0.25 K away are kept (korvenal keeps them too), one
// further away is left out as drifting; rows that korvenal would not take
// into its branch (not beyond the field before them as it reads them, 50 Oe
// and 0 Oe both being zero there) are left out; of the rows at the field
// the branch starts at, the last one measured before the field moves on is
// its first point.
TEST(Isotherm, RisingBranch) {
  const GroupResult result = examineGroup(rowsOf({{300.25, 0, 0.1},
                                                  {299.75, 50, 0.2},
                                                  {300.0, 0, 0.3},
                                                  {300.3, 5000, 0.4},
                                                  {300.01, 10000, 1.0},
                                                  {299.99, 20000, 2.0},
                                                  {300.0, 19995, 2.0},
                                                  {300.02, 30000, 3.0},
                                                  {300.0, 15000, 1.5},
                                                  {300.0, 0, 0.0}}),
                                          300.0, defaults());
  ASSERT_EQ(result.verdict, GroupVerdict::Isotherm);
  const IsothermFacts& facts = result.facts;
  EXPECT_EQ(facts.nominal, 300.0);
  EXPECT_EQ(facts.firstLine, 10);
  EXPECT_EQ(facts.lastLine, 19);
  EXPECT_EQ(facts.rows, 9);
  EXPECT_EQ(facts.drifting, 1);
  EXPECT_EQ(facts.lowestTemperature, 299.75);
  EXPECT_EQ(facts.highestTemperature, 300.25);
  EXPECT_EQ(facts.segmentCount, 2);
  ASSERT_EQ(facts.listedSegments, 2);
  EXPECT_EQ(facts.segments[0].from, 0.0);
  EXPECT_EQ(facts.segments[0].to, 3.0);
  EXPECT_EQ(facts.segments[1].to, 0.0);
  EXPECT_EQ(facts.branchSegment, 1);
  EXPECT_EQ(facts.direction, 1);
  EXPECT_EQ(facts.branchRows, 7);  // 300.25 ... 300.02 without the drifting row
  EXPECT_EQ(facts.notMoving, 3);   // 50 Oe, 0 Oe, 19995 Oe
  EXPECT_EQ(facts.points, 4);
  EXPECT_EQ(facts.lowestField, 0.0f);
  EXPECT_EQ(facts.highestField, 3.0f);
  ASSERT_EQ(result.points.size(), 4u);
  const float fields[] = {0.0f, 10000.0f, 20000.0f, 30000.0f};
  const float temperatures[] = {300.0f, 300.01f, 299.99f, 300.02f};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(result.points[i].field, fields[i]);
    EXPECT_EQ(result.points[i].temperature, temperatures[i]);
  }
  EXPECT_EQ(result.points[0].line, 12);
  EXPECT_EQ(result.points[1].line, 14);
}

TEST(Isotherm, FallingAndNumberedBranches) {
  const std::vector<GroupRow> loop = rowsOf({{300, 0, 0},
                                             {300, 25000, 2.5},
                                             {300, 50000, 5},
                                             {300, 25000, 2.6},
                                             {300, 0, 0.1},
                                             {300, -50000, -5},
                                             {300, 0, -0.1}});
  SweepSettings settings = defaults();
  settings.branch = {BranchKind::Falling, 0};
  GroupResult result = examineGroup(loop, 300, settings);
  ASSERT_EQ(result.verdict, GroupVerdict::Isotherm);
  EXPECT_EQ(result.facts.segmentCount, 4);
  EXPECT_EQ(result.facts.branchSegment, 2);
  EXPECT_EQ(result.facts.direction, -1);
  ASSERT_EQ(result.points.size(), 3u);
  EXPECT_EQ(result.points[0].field, 50000.0f);
  EXPECT_EQ(result.points[2].field, 0.0f);

  settings.branch = {BranchKind::Numbered, 3};
  result = examineGroup(loop, 300, settings);
  ASSERT_EQ(result.verdict, GroupVerdict::Problem);
  EXPECT_EQ(result.problem.line, 10);
  EXPECT_EQ(result.problem.message,
            "segment 3 of the isotherm at 300 K, lines 10 to 16 lies at negative fields (0.000 to -5.000 T): "
            "korvenal's table integrates from zero field up; choose a segment at positive fields");
  settings.branch = {BranchKind::Numbered, 5};
  result = examineGroup(loop, 300, settings);
  EXPECT_EQ(
      result.problem.message,
      "the isotherm at 300 K, lines 10 to 16 has 4 segment(s) (0.000 to 5.000 T, 5.000 to 0.000 T, 0.000 "
      "to -5.000 T, -5.000 to 0.000 T): --segment 5 names none of them");

  const std::vector<GroupRow> fromTop =
      rowsOf({{300, 50000, 5}, {300, 40000, 4}, {300, 30000, 3}, {300, 20000, 2}, {300, 10000, 1}});
  result = examineGroup(fromTop, 300, defaults());
  ASSERT_EQ(result.verdict, GroupVerdict::Problem);
  EXPECT_EQ(result.problem.message,
            "the isotherm at 300 K, lines 10 to 14 has no segment that rises from a field below 0.01 T: its "
            "segments are 5.000 to 1.000 T; choose one with --branch or --segment K");
}

// A branch of fewer than two points says why its rows were left out: fields
// that korvenal reads as one table field, or, with --demag, internal fields
// below zero (N 0.25, 5 g/cm3, 0.02 g: H_int = H - 250 pi m, below zero up to
// H = 1570.8 Oe at 2 emu).
TEST(Isotherm, ABranchOfFewerThanTwoPoints) {
  SweepSettings settings = defaults();
  settings.branch = {BranchKind::Falling, 0};
  GroupResult result = examineGroup(
      rowsOf({{300, 99, 0}, {300, 99, 0}, {300, 99, 0}, {300, -99, 0}, {300, -99, 0}}), 300, settings);
  ASSERT_EQ(result.verdict, GroupVerdict::Problem);
  EXPECT_EQ(
      result.problem.message,
      "the isotherm at 300 K, lines 10 to 14: its branch (segment 1) keeps 1 point at distinct fields as "
      "korvenal reads them; korvenal needs two");

  settings = defaults();
  settings.demag = Demagnetisation{0.25, 5.0};
  const std::vector<GroupRow> belowZero =
      rowsOf({{300, 0, 2}, {300, 500, 2}, {300, 1000, 2}, {300, 1500, 2}, {300, 1550, 2}});
  result = examineGroup(belowZero, 300, settings);
  ASSERT_EQ(result.verdict, GroupVerdict::Problem);
  EXPECT_EQ(result.problem.message,
            "the isotherm at 300 K, lines 10 to 14: its branch (segment 1) keeps 0 points above zero "
            "internal field; korvenal needs two");
}

// Below the transition the moment at low field is large: the first internal
// fields lie below zero and are left out; the branch starts above 0.01 T.
// N = 0.25, 5 g/cm3, 0.02 g: H_int = H - 250 pi m (m in emu).
TEST(Isotherm, DemagnetisationCorrection) {
  SweepSettings settings = defaults();
  settings.demag = Demagnetisation{0.25, 5.0};
  const GroupResult result = examineGroup(rowsOf({{300, 0, 2.0},        // -1570.8 Oe
                                                  {300, 1000, 2.0},     // -570.8 Oe
                                                  {300, 2000, 2.0},     // 429.2 Oe
                                                  {300, 10000, 2.2},    // 8272.1 Oe
                                                  {300, 20000, 2.4}}),  // 18115.0 Oe
                                          300, settings);
  ASSERT_EQ(result.verdict, GroupVerdict::Isotherm);
  EXPECT_EQ(result.facts.belowZero, 2);
  EXPECT_EQ(result.facts.points, 3);
  EXPECT_NEAR(result.facts.largestCorrection, 250.0 * 3.141592653589793 * 2.4 / 1e4, 1e-12);
  EXPECT_EQ(result.points[0].field, static_cast<float>(2000.0 - 500.0 * 3.141592653589793));
  EXPECT_EQ(result.facts.lowestField,
            static_cast<float>(static_cast<double>(result.points[0].field) * static_cast<double>(0.0001f)));
}

}  // namespace
}  // namespace korvenal::import

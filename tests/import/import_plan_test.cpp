// The planner on isotherms given as plain values, as any reader hands them
// over: which are kept, the table fields, the sweep direction and the parts,
// decided before a byte is written.
#include "import/import_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvenal::import {
namespace {

// A sweep 0 -> top -> 0 (tesla) at `temperature`, five rows from `line` on.
MeasuredIsotherm sweepAt(int file, double temperature, double top, std::int64_t line) {
  MeasuredIsotherm isotherm;
  isotherm.file = file;
  isotherm.median = temperature;
  const double fields[] = {0.0, top / 2.0, top, top / 2.0, 0.0};
  for (const double field : fields) {
    isotherm.rows.push_back({temperature, field * 10000.0, field, line++, 0.0f, false});
  }
  return isotherm;
}

MassSummary grams(double mass) { return {static_cast<float>(mass), mass, mass * 1000.0, "--mass", false}; }

ImportOptions optionsFor(std::vector<std::string> files) {
  ImportOptions options;
  options.files = std::move(files);
  options.out = "out";
  return options;
}

TEST(ImportPlan, RepeatsFieldsAndOrder) {
  ImportOptions options = optionsFor({"a.dat", "b.dat"});
  options.repeat = Repeat::Last;
  std::vector<MeasuredIsotherm> isotherms;
  isotherms.push_back(sweepAt(0, 302.0, 3.0, 10));
  isotherms.push_back(sweepAt(0, 300.0, 2.0, 20));  // the lowest top: fields 0.5, 1, 2
  isotherms.push_back(sweepAt(1, 302.1, 3.0, 30));  // repeats the first; --repeat last keeps it
  const WholePlan whole = planImport(options, options.files, grams(0.02), isotherms);
  ASSERT_TRUE(whole.outcome.plan) << whole.outcome.problem;
  const ImportPlan& plan = *whole.outcome.plan;
  ASSERT_EQ(plan.isotherms.size(), 3u);
  EXPECT_EQ(plan.isotherms[0].fate, Fate::Replaced);
  EXPECT_EQ(plan.isotherms[0].other, 2);
  EXPECT_EQ(plan.isotherms[1].fate, Fate::Kept);
  EXPECT_EQ(plan.isotherms[2].fate, Fate::Kept);
  EXPECT_EQ(plan.isotherms[2].file, 1);
  EXPECT_EQ(plan.fields, (std::vector<float>{0.5f, 1.0f, 2.0f}));
  EXPECT_FALSE(plan.fieldsGiven);
  EXPECT_EQ(plan.sweepSign, 1);
  ASSERT_EQ(plan.parts.size(), 1u);
  EXPECT_EQ(plan.parts[0].isotherms, (std::vector<std::size_t>{1, 2}));  // ascending temperature
  EXPECT_EQ(plan.parts[0].summary.folder, "out");
  EXPECT_EQ(plan.parts[0].summary.lowest, 300.0);
  EXPECT_EQ(plan.parts[0].summary.highest, 302.1);
  // Every isotherm's branch is handed back for writing, the one replaced too
  // (the executor passes it over).
  ASSERT_EQ(whole.branches.size(), 3u);
  EXPECT_EQ(whole.branches[1].size(), 3u);  // the rising segment 0, 1, 2 T
  EXPECT_EQ(whole.branches[1][2].field, 20000.0f);
  EXPECT_EQ(whole.branches[1][2].line, 22);
}

TEST(ImportPlan, RefusedRepeatNamesBothIsotherms) {
  const ImportOptions options = optionsFor({"a.dat"});
  const WholePlan whole = planImport(options, options.files, grams(0.02),
                                     {sweepAt(0, 300.0, 2.0, 10), sweepAt(0, 300.1, 2.0, 20)});
  EXPECT_FALSE(whole.outcome.plan);
  EXPECT_EQ(
      whole.outcome.problem,
      "a.dat:20: the isotherm at 300.10 K, lines 20 to 24 repeats the isotherm at 300.00 K, lines 10 to "
      "14 of a.dat: their temperatures lie closer than the tolerance, 0.25 K; give --repeat first or "
      "--repeat last to keep one of them");
}

// 199 isotherms in parts of 100 that share their neighbouring isotherm:
// 0 ... 99, 99 ... 198.
TEST(ImportPlan, SplitPartsShareOneIsotherm) {
  ImportOptions options = optionsFor({"a.dat"});
  options.split = true;
  std::vector<MeasuredIsotherm> isotherms;
  for (int k = 198; k >= 0; --k) isotherms.push_back(sweepAt(0, 100.0 + k, 1.0, 10 + 5 * (198 - k)));
  const WholePlan whole = planImport(options, options.files, grams(0.02), isotherms);
  ASSERT_TRUE(whole.outcome.plan) << whole.outcome.problem;
  const ImportPlan& plan = *whole.outcome.plan;
  ASSERT_EQ(plan.parts.size(), 2u);
  EXPECT_EQ(plan.parts[0].summary.folder, "out/part1");
  EXPECT_EQ(plan.parts[0].isotherms.size(), 100u);
  EXPECT_EQ(plan.parts[1].isotherms.size(), 100u);
  EXPECT_EQ(plan.parts[0].summary.highest, 199.0);
  EXPECT_EQ(plan.parts[1].summary.lowest, 199.0);
  // Read from the top down: the isotherm at 199 K was read 100th.
  EXPECT_EQ(plan.parts[0].isotherms.back(), 99u);
  EXPECT_EQ(plan.isotherms[99].firstPart, 1);
  EXPECT_EQ(plan.isotherms[99].partCount, 2);
}

}  // namespace
}  // namespace korvenal::import

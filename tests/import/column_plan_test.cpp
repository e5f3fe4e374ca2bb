// Columns found by name whatever their place, case and surrounding blanks,
// with the unit taken from the name; a missing column or a unit that is not
// converted is named in the problem.
#include "import/column_plan.h"

#include <gtest/gtest.h>

namespace korvenal::import {
namespace {

using Names = std::vector<std::string>;

// Runs planColumns and fails the test if any problem text comes back; an empty optional yields a
// default ColumnPlan, so the checks that follow still compare values instead of reading an empty
// optional.
ColumnPlan planOf(const Names& names, const ColumnChoice& choice = {}) {
  const PlanResult result = planColumns(names, choice);
  EXPECT_EQ(result.problem, "");
  return result.plan.value_or(ColumnPlan{});
}

// The reverse of planOf: it expects no plan and hands back the whole problem text, which callers
// compare exactly.
std::string problemOf(const Names& names, const ColumnChoice& choice = {}) {
  const PlanResult result = planColumns(names, choice);
  EXPECT_FALSE(result.plan.has_value());
  return result.problem;
}

TEST(ColumnPlan, UsualNamesWhereverTheyStand) {
  // A stray quote and non-ASCII bytes (UTF-8 and a single-byte code page)
  // in other names change nothing.
  const ColumnPlan plan =
      planOf({"Comment", "Time Stamp (sec)", "Coil Signal\" (mV)",
              "Coil Current (\xC2\xB5"
              "A)",
              "Heater (\xB5"
              "A)",
              "Temperature (K)", "Magnetic Field (Oe)", "Moment (emu)", "M. Std. Err. (emu)"});
  // The stray quote and the UTF-8 and single-byte names at 2 to 4 match nothing, so temperature is
  // found at 5, after them.
  EXPECT_EQ(plan.comment, 0);
  EXPECT_EQ(plan.temperature.index, 5);
  EXPECT_EQ(plan.field.index, 6);
  EXPECT_EQ(plan.moment.index, 7);
  EXPECT_EQ(plan.error.index, 8);
  EXPECT_FALSE(plan.momentFallback.present());
  // Oe is the field's own unit, so its factor is exactly 1.0, which EXPECT_EQ on doubles can test.
  EXPECT_EQ(plan.field.factor, 1.0);
  // The plan keeps the header name as written, for later messages.
  EXPECT_EQ(plan.moment.name, "Moment (emu)");
}

TEST(ColumnPlan, MomentColumnsOfTheAcquisitionModesAndOlderFiles) {
  // Both: "Moment (emu)" first, the DC column where it is empty.
  const ColumnPlan both =
      planOf({"Temperature (K)", "Magnetic Field (Oe)", "Moment (emu)", "M. Std. Err. (emu)",
              "DC Moment Free Ctr (emu)", "DC Moment Err Free Ctr (emu)"});
  // With both modes present, "Moment (emu)" at 2 is primary and the DC pair at 4 and 5 becomes the
  // fallback.
  EXPECT_EQ(both.moment.index, 2);
  EXPECT_EQ(both.error.index, 3);
  EXPECT_EQ(both.momentFallback.index, 4);
  EXPECT_EQ(both.errorFallback.index, 5);
  // The DC columns alone.
  const ColumnPlan dc = planOf(
      {"Temperature (K)", "Magnetic Field (Oe)", "DC Moment Err Free Ctr (emu)", "DC Moment Free Ctr (emu)"});
  // The DC moment alone is primary at 3 even though its error column stands before it at 2.
  EXPECT_EQ(dc.moment.index, 3);
  EXPECT_EQ(dc.error.index, 2);
  EXPECT_FALSE(dc.momentFallback.present());
  // Older names.
  const ColumnPlan old = planOf({"Comment", "Temperature (K)", "Field (Oe)", "Long Moment (emu)"});
  EXPECT_EQ(old.field.index, 2);
  EXPECT_EQ(old.moment.index, 3);
  // Older files carry no error column, so error is absent rather than an index.
  EXPECT_FALSE(old.error.present());
  // An older export with "Long Moment (emu)" and a DC column (empty on every
  // row of it): the long moment first, the DC column only where it is empty.
  const ColumnPlan longAndDc = planOf({"Temperature (K)", "Field (Oe)", "DC Moment Free Ctr (emu)",
                                       "DC Moment Err Free Ctr (emu)", "Long Moment (emu)"});
  // "Long Moment (emu)" at 4 wins over the DC column at 2, although the DC column stands earlier.
  EXPECT_EQ(longAndDc.moment.index, 4);
  EXPECT_FALSE(longAndDc.error.present());
  EXPECT_EQ(longAndDc.momentFallback.index, 2);
  EXPECT_EQ(longAndDc.errorFallback.index, 3);
}

TEST(ColumnPlan, UnitsFromTheName) {
  // Each case pairs header names with expected factors: T gives 10000 (1 T is 10000 Oe), A m2
  // gives 1000 emu, mT 10 and kOe 1000, whatever the case, padding or spaces inside the
  // parentheses.
  const struct {
    const char* field;
    const char* moment;
    double fieldFactor;
    double momentFactor;
  } cases[] = {
      {"Magnetic Field (Oe)", "Moment (emu)", 1.0, 1.0},
      {"Magnetic Field (T)", "Moment (A m2)", 10000.0, 1000.0},
      {"  magnetic field (t) ", "MOMENT (Am2)", 10000.0, 1000.0},
      {"Magnetic Field (mT)", "Moment (EMU)", 10.0, 1.0},
      {"Field (kOe)", "Moment ( emu )", 1000.0, 1.0},
  };
  for (const auto& c : cases) {
    const ColumnPlan plan = planOf({"Temperature (K)", c.field, c.moment});
    EXPECT_EQ(plan.field.factor, c.fieldFactor) << c.field;
    EXPECT_EQ(plan.moment.factor, c.momentFactor) << c.moment;
  }
}

TEST(ColumnPlan, ColumnsTheUserNames) {
  // The three choices name temperature, field and moment; " sample temp (k)" matches index 0
  // despite case and blanks, ahead of the usual "Temperature (K)" at 3.
  const ColumnPlan plan = planOf({"Sample Temp (K)", "B (T)", "m (emu)", "Temperature (K)"},
                                 {" sample temp (k)", "B (T)", "m (emu)"});
  EXPECT_EQ(plan.temperature.index, 0);
  EXPECT_EQ(plan.field.index, 1);
  // A chosen column still takes its unit from its name: "B (T)" gives 10000.
  EXPECT_EQ(plan.field.factor, 10000.0);
  EXPECT_EQ(plan.moment.index, 2);
}

TEST(ColumnPlan, ProblemsNameTheColumnAndTheWayOut) {
  // Each missing column's message lists the default names searched and the option that overrides
  // them.
  EXPECT_EQ(problemOf({"Comment", "Magnetic Field (Oe)", "Moment (emu)"}),
            "no temperature column: none is named \"Temperature (K)\"; name it with --temperature-column");
  EXPECT_EQ(problemOf({"Temperature (K)", "Moment (emu)"}),
            "no field column: none is named \"Magnetic Field (Oe)\" or \"Field (Oe)\"; name it with "
            "--field-column");
  EXPECT_EQ(problemOf({"Temperature (K)", "Field (Oe)", "Moment Err (emu)"}),
            "no moment column: none is named \"Moment (emu)\", \"Long Moment (emu)\" or \"DC Moment Free Ctr "
            "(emu)\"; name it with --moment-column");
  // G and C are recognised as units but not converted, and the message lists the accepted ones.
  EXPECT_EQ(
      problemOf({"Temperature (K)", "Magnetic Field (G)", "Moment (emu)"}),
      "column \"Magnetic Field (G)\" gives the field in \"G\", a unit korvenal-import does not convert: the "
      "field must be in Oe, kOe, T or mT");
  EXPECT_EQ(
      problemOf({"Temperature (C)", "Magnetic Field (Oe)", "Moment (emu)"}),
      "column \"Temperature (C)\" gives the temperature in \"C\", a unit korvenal-import does not convert: "
      "the temperature must be in K");
  // An empty choice keeps the default search, so only the chosen "Field" fails, for having no unit
  // in parentheses.
  EXPECT_EQ(problemOf({"Temperature (K)", "Field", "Moment (emu)"}, {"", "Field", ""}),
            "column \"Field\" names no unit in parentheses: the field must be in Oe, kOe, T or mT");
  // A chosen name matching no header gives its own message, naming the option that was used.
  EXPECT_EQ(problemOf({"Temperature (K)", "Field (Oe)", "Moment (emu)"}, {"", "", "Moment (uemu)"}),
            "no column is named \"Moment (uemu)\" (--moment-column)");
}

}  // namespace
}  // namespace korvenal::import

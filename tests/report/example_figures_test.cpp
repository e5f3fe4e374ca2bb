// The figures of the example data set's table, against the mean-field model
// the data come from: the 0-5 T peak, its width, and the field exponent n at
// the peak, which mean-field theory puts at 2/3 at the Curie temperature.
#include <gtest/gtest.h>

#include "../../tools/example_layout.h"
#include "../../tools/table_reference.h"
#include "report/figures.h"
#include "report/report_table.h"

namespace korvenal::report {
namespace {

namespace ex = korvenal::example;

TEST(ExampleFigures, PeakWidthAndExponentAgreeWithTheModel) {
  const std::string text =
      ex::readWholeFile(std::string(KORVENAL_SOURCE_DIR) + "/examples/expected/KORVENAL.dat");
  const TableParse parse = parseTable(text);
  ASSERT_FALSE(parse.failure) << parse.failure->message;
  ASSERT_EQ(ex::TableFields.size(), parse.table.fields.size());
  ASSERT_EQ(static_cast<std::size_t>(ex::IsothermCount - 1), parse.table.rows.size());

  const ReportFigures figures = computeFigures(parse.table);
  EXPECT_TRUE(noteTexts(parse.table, figures).empty());
  const FieldFigures& top = figures.fields.back();
  ASSERT_EQ(Cell(5.0), top.field);
  EXPECT_EQ(Cell(10.008), top.peak);
  EXPECT_EQ(Cell(293.0), top.peakTemperature);
  // The model's 0-5 T curve falls to half its peak near 236.2 K and 315.8 K;
  // the table's pair averages and the straight pieces between them move that
  // by well under a kelvin.
  ASSERT_TRUE(top.coldTemperature && top.hotTemperature);
  EXPECT_NEAR(236.2, *top.coldTemperature, 0.5);
  EXPECT_NEAR(315.8, *top.hotTemperature, 0.5);
  ASSERT_TRUE(top.exponent);
  EXPECT_NEAR(2.0 / 3.0, *top.exponent, 0.03);
  // Every field of the widened example has a full set of figures.
  for (const FieldFigures& field : figures.fields) {
    EXPECT_TRUE(field.fwhm && field.rc && field.tec3 && field.tec10) << *field.field;
  }
}

}  // namespace
}  // namespace korvenal::report

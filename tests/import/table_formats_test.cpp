// The readers of the layouts beside the export, each alone: delimiters and
// cells, a plain table's columns and units and its rows, the curves of M(T)
// sweeps and their isotherms worked out by hand, and matrix tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/invocation.h"
#include "import/matrix_table.h"
#include "import/mt_sweeps.h"
#include "import/plain_table.h"
#include "import/table_text.h"

namespace korvenal::import {
namespace {

// Each case runs findDelimiter and splitCells on the same header line, so the cells expected are
// the ones split at the delimiter that was found.
TEST(TableText, DelimiterCellsAndDecimalCommas) {
  struct Case {
    const char* line;
    char delimiter;
    std::vector<std::string> cells;
  };
  // Cells come back trimmed, so " b" reads as "b". A trailing semicolon adds a last, empty cell. A
  // single word with no delimiter falls to runs of blanks and comes back whole as one cell.
  const Case cases[] = {
      {"T;H;M", ';', {"T", "H", "M"}},
      {"T (K), H (Oe);x, M (emu)", ',', {"T (K)", "H (Oe);x", "M (emu)"}},  // more commas than semicolons
      {"T\tH, in Oe\tM", '\t', {"T", "H, in Oe", "M"}},
      {"  T   H(T)   m ", ' ', {"T", "H(T)", "m"}},  // runs of blanks; none at the ends
      {"a; b;", ';', {"a", "b", ""}},
      {"Temperature", ' ', {"Temperature"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(findDelimiter(c.line), c.delimiter);
    // splitCells yields string views, so they are copied into strings before the vector is
    // compared with the expected cells.
    const std::vector<std::string_view> cells = splitCells(c.line, c.delimiter);
    EXPECT_EQ(std::vector<std::string>(cells.begin(), cells.end()), c.cells);
  }
  EXPECT_EQ(delimiterName(';'), "semicolons");
  EXPECT_EQ(delimiterName(' '), "runs of blanks");

  // A decimal comma only where cells are split at semicolons.
  struct Number {
    const char* cell;
    char delimiter;
    CellValue value;
    double number;
  };
  // The cell "1,5" reads as 1.5 only at semicolons; at tabs or blanks the same cell is Unreadable.
  // A comma together with a point ("1,000.5") and two commas ("1,0,0") are both Unreadable. Blanks
  // around a number are trimmed. An empty cell is Empty, not zero.
  const Number numbers[] = {
      {"1,5", ';', CellValue::Number, 1.5},     {" -2,5E-3 ", ';', CellValue::Number, -2.5e-3},
      {"1.5", ';', CellValue::Number, 1.5},     {"1,5", '\t', CellValue::Unreadable, 0},
      {"1,5", ' ', CellValue::Unreadable, 0},   {"1,000.5", ';', CellValue::Unreadable, 0},
      {"1,0,0", ';', CellValue::Unreadable, 0}, {"", ';', CellValue::Empty, 0},
  };
  for (const Number& n : numbers) {
    SCOPED_TRACE(n.cell);
    // The value is compared only when the cell reads as a Number. For Empty and Unreadable cells,
    // whatever parseTableCell leaves in it goes unchecked.
    double value = 0.0;
    EXPECT_EQ(parseTableCell(n.cell, n.delimiter, value), n.value);
    if (n.value == CellValue::Number) {
      EXPECT_EQ(value, n.number);
    }
  }
}

// An empty unit string leaves the unit to be read from the column name, as the cases with
// units("", "") show. The density stays unset unless a case gives one, which only the A/m case
// needs.
TableOptions units(const char* field, const char* moment, std::optional<double> density = std::nullopt) {
  TableOptions options;
  options.fieldUnit = field;
  options.momentUnit = moment;
  options.density = density;
  return options;
}

// Names by the export's rules and the short ones, units from the names or
// the options; the factors take each to K, Oe and emu (or emu/g).
TEST(PlainTable, ColumnsAndUnits) {
  struct Case {
    const char* line;
    TableOptions options;
    char delimiter;
    int temperature, field, moment, error;
    double fieldFactor, momentFactor;
    bool perMass;
  };
  // Worked factors: T gives 10000 Oe, kOe 1000 and mT 10. A m2 gives 1000 emu. emu/g and A m2/kg
  // keep factor 1 and set perMass. With density 8, 1 A/m becomes 0.001 / 8 emu/g, the M / (1000
  // rho) of the refusal below. In the export-style line, Time comes first, so the temperature is
  // at index 1 and the error column at 4.
  const Case cases[] = {
      {"T;H;M", units("T", "emu"), ';', 0, 1, 2, -1, 10000, 1, false},
      {"Temp\tField (kOe)\tMagnetization (emu/g)", units("", ""), '\t', 0, 1, 2, -1, 1000, 1, true},
      {"  t   b(mT)   m[Am2]  Error", units("", ""), ' ', 0, 1, 2, 3, 10, 1000, false},
      {"Time,Temperature (K),Magnetic Field (Oe),Moment (emu),M. Std. Err. (emu)", units("", ""), ',', 1, 2,
       3, 4, 1, 1, false},
      {"T (K),B,M (A m2/kg)", units("T", ""), ',', 0, 1, 2, -1, 10000, 1, true},
      {"T,H (Oe),M (A/m)", units("", "", 8.0), ',', 0, 1, 2, -1, 1, 0.001 / 8.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The empty braces are a ColumnChoice that names no column, so every column is found from the
    // header names alone.
    const TableColumnsResult result = planTableColumns(c.line, {}, c.options);
    // result.columns is empty when planning fails, and problem then says why; streaming it makes a
    // failing case print the reason.
    ASSERT_TRUE(result.columns) << result.problem;
    const TableColumns& columns = *result.columns;
    EXPECT_EQ(columns.delimiter, c.delimiter);
    EXPECT_EQ(columns.temperature.index, c.temperature);
    EXPECT_EQ(columns.field.index, c.field);
    EXPECT_EQ(columns.moment.index, c.moment);
    EXPECT_EQ(columns.error.index, c.error);
    // The temperature's factor is 1 in every case because only K is accepted; the BadUnit case in
    // the next test refuses "C".
    EXPECT_EQ(columns.temperature.factor, 1.0);
    EXPECT_EQ(columns.field.factor, c.fieldFactor);
    EXPECT_EQ(columns.moment.factor, c.momentFactor);
    EXPECT_EQ(columns.perMass, c.perMass);
  }
}

TEST(PlainTable, ColumnProblemsSayWhatWasFound) {
  struct Case {
    const char* line;
    TableOptions options;
    TableProblem kind;
    const char* problem;
  };
  // The A/m column is refused as NoUnit until a density is given. In the last case both units come
  // by option, so what is left to fail is that no header cell names a moment. Each message quotes
  // the cells found, so the user sees how the line was split.
  const Case cases[] = {
      {"T;H;M", units("", "emu"), TableProblem::NoUnit,
       "column \"H\" names no unit: give it with --field-unit Oe|kOe|T|mT"},
      {"T;H (T);M", units("", ""), TableProblem::NoUnit,
       "column \"M\" names no unit: give it with --moment-unit emu|\"A m2\"|emu/g|\"A m2/kg\"|A/m"},
      {"T;H (T);M (A/m)", units("", ""), TableProblem::NoUnit,
       "column \"M (A/m)\" holds a magnetisation in A/m: give the density with --density G/CM3 (M / (1000 "
       "rho) is emu/g)"},
      {"T (C);H (T);M (emu)", units("", ""), TableProblem::BadUnit,
       "column \"T (C)\" gives the temperature in \"C\", a unit korvenal-import does not convert: the "
       "temperature must be in K"},
      {"T;H (G);M (emu)", units("", ""), TableProblem::BadUnit,
       "column \"H (G)\" gives the field in \"G\", a unit korvenal-import does not convert: the field must "
       "be "
       "in Oe, kOe, T or mT"},
      {"Sample 12, measured 2024", units("", ""), TableProblem::NoColumns,
       "the column names, split at commas into 2 cells (\"Sample 12\", \"measured 2024\"), hold no "
       "temperature column (none is named \"Temperature\", \"Temp\" or \"T\", with or without a unit)"},
      {"Temp|Field|Moment", units("", ""), TableProblem::NoColumns,
       "the column names, split at runs of blanks into 1 cell (\"Temp|Field|Moment\"), hold no temperature "
       "column (none is named \"Temperature\", \"Temp\" or \"T\", with or without a unit)"},
      {"T;Field;X", units("T", "emu"), TableProblem::NoColumns,
       "the column names, split at semicolons into 3 cells (\"T\", \"Field\", \"X\"), hold no moment column "
       "(none is named \"Moment\", \"Magnetization\" or \"M\", with or without a unit)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const TableColumnsResult result = planTableColumns(c.line, {}, c.options);
    EXPECT_FALSE(result.columns);
    EXPECT_EQ(result.kind, c.kind);
    EXPECT_EQ(result.problem, c.problem);
  }
  // A column the user names instead.
  ColumnChoice choice;
  choice.moment = "Signal";
  const TableColumnsResult named = planTableColumns("T;H;Signal;M", choice, units("T", "emu"));
  ASSERT_TRUE(named.columns);
  EXPECT_EQ(named.columns->moment.index, 2);
}

TEST(PlainTable, Rows) {
  // The header's units set the factors: H in T multiplies by 10000, so the cell "1,5" becomes
  // 15000 Oe; emu/g keeps the moment as read.
  const TableColumnsResult result = planTableColumns("T;H (T);M (emu/g);Error", {}, units("", ""));
  ASSERT_TRUE(result.columns);
  struct Case {
    const char* line;
    RowKind kind;
    double temperature, field, moment;
    bool hasError;
    const char* problem;
  };
  // A row without its error cell is still a Measurement, with hasError false. An empty line, a '#'
  // line even after leading blanks, and a row with an empty required cell are all Notes with no
  // problem text. Only a cell that is not a number makes the row Unreadable, and the message names
  // that column by its header.
  const Case cases[] = {
      {"300,5;1,5;2,5E-3;1e-5", RowKind::Measurement, 300.5, 15000, 2.5e-3, true, ""},
      {"300;0.5;1.25", RowKind::Measurement, 300, 5000, 1.25, false, ""},
      {"", RowKind::Note, 0, 0, 0, false, ""},
      {"  # warming at 1 K/min", RowKind::Note, 0, 0, 0, false, ""},
      {"300;;1", RowKind::Note, 0, 0, 0, false, ""},
      {"300;1;n/a", RowKind::Unreadable, 0, 0, 0, false, "column \"M (emu/g)\" holds \"n/a\", not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Measurement row;
    std::string problem;
    EXPECT_EQ(readTableRow(*result.columns, c.line, row, problem), c.kind);
    EXPECT_EQ(problem, c.problem);
    // For notes and unreadable rows, the fields of row are not checked.
    if (c.kind != RowKind::Measurement) continue;
    EXPECT_EQ(row.temperature, c.temperature);
    EXPECT_EQ(row.field, c.field);
    EXPECT_EQ(row.moment, c.moment);
    EXPECT_EQ(row.hasError, c.hasError);
  }
}

// The line number given here is what curves later report as firstLine and lastLine, and as each
// point's line.
Measurement reading(double temperature, double field, double moment, std::int64_t line) {
  Measurement row;
  row.temperature = temperature;
  row.field = field;
  row.moment = moment;
  row.line = line;
  return row;
}

// One run at 1 T warms and cools back; the field is set to 2 T at 270 K
// (three rows); a second run warms at 2 T after the temperature settles,
// coming to 270 K from above. A run of four rows is no curve.
TEST(MtSweeps, CurvesOfRuns) {
  std::vector<Measurement> rows;
  std::int64_t line = 10;
  for (const double t : {270.0, 271.0, 272.0, 273.0, 274.0, 275.0, 274.0, 273.0, 272.0, 271.0, 270.0})
    rows.push_back(reading(t, 10000.4, t / 100.0, line++));
  for (const double field : {12500.0, 15000.0, 17500.0}) rows.push_back(reading(270.0, field, 1, line++));
  for (const double t : {270.4, 270.16, 270.06, 270.0, 270.02, 271.0, 270.98, 272.0, 273.0})
    rows.push_back(reading(t, 19999.6, t / 50.0, line++));
  for (const double t : {280.0, 281.0, 282.0, 283.0}) rows.push_back(reading(t, 0.0, 0.0, line++));
  const std::vector<Curve> curves = findCurves(rows);
  // The three curves are the warming and cooling halves of the first run and the second warming
  // run. The three rows of field steps and the four-row run give none.
  ASSERT_EQ(curves.size(), 3u);
  EXPECT_EQ(curves[0].direction, 1);
  EXPECT_EQ(curves[0].field, 10000.4);
  EXPECT_EQ(curves[0].firstLine, 10);
  EXPECT_EQ(curves[0].lastLine, 15);  // the turning row belongs to both parts
  EXPECT_EQ(curves[0].points.size(), 6u);
  // direction is 1 for warming and -1 for cooling.
  EXPECT_EQ(curves[1].direction, -1);
  EXPECT_EQ(curves[1].firstLine, 15);
  EXPECT_EQ(curves[1].lastLine, 20);
  ASSERT_EQ(curves[1].points.size(), 6u);
  EXPECT_EQ(curves[1].points.front().temperature, 270.0);  // in rising temperature
  EXPECT_EQ(curves[1].points.front().line, 20);
  // The settling rows above 270 K are left out (270 K comes after them), and
  // 271.0 K, undercut by the reading of 270.98 K after it.
  EXPECT_EQ(curves[2].direction, 1);
  EXPECT_EQ(curves[2].field, 19999.6);
  std::vector<double> kept;
  for (const CurvePoint& point : curves[2].points) kept.push_back(point.temperature);
  EXPECT_EQ(kept, (std::vector<double>{270.0, 270.02, 270.98, 272.0, 273.0}));
}

// Most rows in curves at two fields or more: sweeps. An export of
// isotherms whose log opens with a long cool-down at zero field has most of
// its rows in one curve, at one field: no sweeps.
TEST(MtSweeps, TellsSweepsFromIsotherms) {
  std::int64_t line = 1;
  CurveFinder coolDown;
  // The cool-down steps from 320 to 300.5 K in 0.5 K over 40 rows at zero field. The first 300 K
  // row still falls, so it joins that curve: 40 + 1 = 41 rows in curves, all at one field.
  for (int k = 0; k < 40; ++k) coolDown.add(reading(320.0 - 0.5 * k, 0.0, 0.0, line++));
  for (const double t : {300.0, 302.0}) {
    for (const double field : {0.0, 10000.0, 20000.0, 10000.0, 0.0})
      coolDown.add(reading(t, field, 1, line++));
  }
  // Both finders call endRun after the last add and before rowsInCurves and fields are read.
  coolDown.endRun();
  EXPECT_EQ(coolDown.rowsInCurves(), 41);  // the first row at 300 K cools on
  EXPECT_EQ(coolDown.fields(), 1);
  // 41 of the 50 rows lie in curves, but all at one field, so this is not taken for sweeps.
  EXPECT_FALSE(looksLikeSweeps(coolDown));

  CurveFinder sweeps;
  // Two warming runs of ten rows each, 300 to 309 K, one at 1 T and one at 2 T. The drop from 309
  // back to 300 K lies between them.
  for (const double field : {10000.0, 20000.0}) {
    for (int k = 0; k < 10; ++k) sweeps.add(reading(300.0 + k, field, 1, line++));
  }
  sweeps.endRun();
  EXPECT_EQ(sweeps.fields(), 2);
  EXPECT_TRUE(looksLikeSweeps(sweeps));
}

Curve curve(double field, int direction, std::vector<std::pair<double, float>> points, std::int64_t line) {
  Curve c;
  c.field = field;
  c.direction = direction;
  c.firstLine = line;
  c.lastLine = line + static_cast<std::int64_t>(points.size()) - 1;
  for (const auto& [t, m] : points) c.points.push_back({t, m, CurvePoint::NoError, line++});
  return c;
}

// Two warming curves: at 1 T (10, 1), (11, 2), (12, 4); at 2 T (10.2, 3),
// (11.2, 5), (12.2, 6). Every curve covers 10.2 to 12 K; the steps inside
// are 1 (11 to 12) and 1 (10.2 to 11.2): the grid 10.2, 11.2. At 1 T:
// 1 + 0.2 x 1 = 1.2 and 2 + 0.2 x 2 = 2.4 (interpolated); at 2 T: 3 and 5
// as measured.
std::vector<Curve> twoCurves() {
  return {curve(10000, 1, {{10, 1}, {11, 2}, {12, 4}}, 20),
          curve(20000, 1, {{10.2, 3}, {11.2, 5}, {12.2, 6}}, 40)};
}

// The isotherm's fields must run 10000, 20000, ... Oe, one per expected moment, in rising order.
// Moments are compared within 1e-12 because interpolated values such as 1.2 are not exact in
// binary.
void expectIsotherm(const TabulatedIsotherm& isotherm, double temperature, std::vector<double> moments) {
  SCOPED_TRACE(temperature);
  EXPECT_DOUBLE_EQ(isotherm.temperature, temperature);
  ASSERT_EQ(isotherm.points.size(), moments.size());
  for (std::size_t k = 0; k < moments.size(); ++k) {
    EXPECT_EQ(isotherm.points[k].field, 10000.0 * static_cast<double>(k + 1));
    EXPECT_NEAR(isotherm.points[k].moment, moments[k], 1e-12);
  }
}

TEST(MtSweeps, InterpolatedOntoTheMedianStep) {
  // No grid is given and the curves' temperatures differ by 0.2 K, so gridded stays false and the
  // grid comes from the median step, as traced above twoCurves.
  const SweepIsotherms sweeps = sweepIsotherms(twoCurves(), SweepDirection::Either, std::nullopt);
  ASSERT_EQ(sweeps.problem, "");
  EXPECT_FALSE(sweeps.gridded);
  EXPECT_EQ(sweeps.step, 1.0);
  const std::vector<TabulatedIsotherm> isotherms = allIsotherms(sweeps);
  ASSERT_EQ(isotherms.size(), 2u);
  expectIsotherm(isotherms[0], 10.2, {1.2, 3});
  expectIsotherm(isotherms[1], 11.2, {2.4, 5});
  EXPECT_EQ(sweeps.interpolated, 2);
  EXPECT_EQ(isotherms[0].points[0].line, 20);  // the nearer neighbour's line
  EXPECT_EQ(isotherms[1].points[0].line, 21);
  // The last note appears because the lowest field is 1 T, not zero.
  EXPECT_EQ(
      sweepNotes(sweeps),
      (std::vector<std::string>{
          "M(T) sweeps: 2 warming curves taken at 2 fields, 1.000 to 2.000 T",
          "isotherms: 2 from 10.20 to 11.20 K, every 1.00 K (the median measured step) over the range every "
          "curve covers; 2 values interpolated linearly in temperature",
          "the integrals start at 1.000 T, the lowest field measured, not at zero field"}));
}

// --temperatures 10.5:11.5:0.5: at 1 T 1.5, 2 (measured), 3; at 2 T
// 3 + 0.3 x 2 = 3.6, 3 + 0.8 x 2 = 4.6, 5 + 0.3 x 1 = 5.3.
TEST(MtSweeps, GivenGrid) {
  const SweepIsotherms sweeps =
      sweepIsotherms(twoCurves(), SweepDirection::Either, TemperatureGrid{10.5, 11.5, 0.5});
  ASSERT_EQ(sweeps.problem, "");
  const std::vector<TabulatedIsotherm> isotherms = allIsotherms(sweeps);
  ASSERT_EQ(isotherms.size(), 3u);
  expectIsotherm(isotherms[0], 10.5, {1.5, 3.6});
  expectIsotherm(isotherms[1], 11.0, {2, 4.6});
  expectIsotherm(isotherms[2], 11.5, {3, 5.3});
  // Five values are interpolated: 1.5 and 3 at 1 T, and all three at 2 T. The value 2 at 11 K is
  // measured.
  EXPECT_EQ(sweeps.interpolated, 5);

  // A grid from 10 K starts below the 2 T curve's first point at 10.2 K. problemLine is that
  // curve's first line, and no temperatures are kept.
  const SweepIsotherms outside =
      sweepIsotherms(twoCurves(), SweepDirection::Either, TemperatureGrid{10, 12, 1});
  EXPECT_EQ(
      outside.problem,
      "--temperatures: 10.00 K lies outside the warming curve at 2.000 T (lines 40 to 42, 10.20 to 12.20 K): "
      "korvenal-import interpolates between measured points and never beyond them");
  EXPECT_EQ(outside.problemLine, 40);
  EXPECT_TRUE(outside.temperatures.empty());
}

// Curves measured at the same temperatures within 0.01 K: those (their
// mean) are the grid, nothing interpolated; cooling curves are in rising
// temperature too. The direction with more curves is taken.
TEST(MtSweeps, SharedTemperaturesAndDirections) {
  // Matched within 0.01 K: 10.004 and 10.0 average to 10.002, 11.0 and 11.008 to 11.004, 12.0 and
  // 11.996 to 11.998. There are two cooling curves against one warming curve, so Either takes
  // cooling.
  std::vector<Curve> curves = {curve(20000, -1, {{10.004, 3}, {11.0, 5}, {12.0, 6}}, 40),
                               curve(10000, -1, {{10.0, 1}, {11.008, 2}, {11.996, 4}}, 20),
                               curve(10000, 1, {{10.0, 7}, {12.0, 8}}, 60)};
  const SweepIsotherms sweeps = sweepIsotherms(curves, SweepDirection::Either, std::nullopt);
  ASSERT_EQ(sweeps.problem, "");
  EXPECT_TRUE(sweeps.gridded);
  EXPECT_EQ(sweeps.direction, -1);
  const std::vector<TabulatedIsotherm> isotherms = allIsotherms(sweeps);
  ASSERT_EQ(isotherms.size(), 3u);
  expectIsotherm(isotherms[0], 10.002, {1, 3});
  expectIsotherm(isotherms[1], 11.004, {2, 5});
  expectIsotherm(isotherms[2], 11.998, {4, 6});
  EXPECT_EQ(sweeps.interpolated, 0);
  EXPECT_EQ(
      sweepNotes(sweeps)[0],
      "M(T) sweeps: 2 cooling curves taken at 2 fields, 1.000 to 2.000 T; 1 warming curve left out (--sweep "
      "warming takes them)");

  // Forcing warming leaves the single curve at 1 T, which is refused.
  const SweepIsotherms warming = sweepIsotherms(curves, SweepDirection::Warming, std::nullopt);
  EXPECT_EQ(warming.problem,
            "the warming curves are all at one field, 1.000 T: an isotherm needs two fields");
  // With only the 2 T cooling curve, no warming curve exists, and the message counts the curves
  // that run the other way.
  const SweepIsotherms none = sweepIsotherms({curves[0]}, SweepDirection::Warming, std::nullopt);
  EXPECT_EQ(none.problem, "--sweep warming: the file holds no warming curve, only 1 curve the other way");
}

// Steps of 0.001 K at one end of a range of 5000 K: a grid of 0.01 K
// would make half a million isotherms.
TEST(MtSweeps, AGridWithoutEndIsRefused) {
  // The shared range is 0.5 to 5000 K. At 0.01 K per step that is (5000 - 0.5) / 0.01, about
  // 499950 isotherms, over the 100000 limit.
  const std::vector<Curve> curves = {curve(10000, 1, {{0, 1}, {0.001, 1}, {0.002, 1}, {5000, 2}}, 10),
                                     curve(20000, 1, {{0.5, 1}, {0.501, 1}, {0.502, 1}, {5000.5, 2}}, 20)};
  const SweepIsotherms sweeps = sweepIsotherms(curves, SweepDirection::Either, std::nullopt);
  EXPECT_EQ(
      sweeps.problem,
      "every 0.01 K (the median measured step) from 0.50 to 5000.00 K makes more than 100000 isotherms: give "
      "them with --temperatures FROM:TO:STEP");
  EXPECT_EQ(sweeps.problemLine, 20);
  EXPECT_TRUE(sweeps.temperatures.empty());
}

TEST(MatrixTable, ColumnsBecomeIsotherms) {
  TableOptions options = units("", "emu/g");
  const MatrixTable matrix =
      readMatrix({"\xEF\xBB\xBFH (T);250;260", "# measured 2024", "0,5;1,0;0,8", "0;0;0", "1;1,5;"}, options);
  ASSERT_EQ(matrix.problem, "");
  EXPECT_EQ(matrix.delimiter, ';');
  EXPECT_TRUE(matrix.perMass);
  EXPECT_EQ(matrix.fields, 3);
  ASSERT_EQ(matrix.isotherms.size(), 2u);
  EXPECT_EQ(matrix.isotherms[0].temperature, 250.0);
  ASSERT_EQ(matrix.isotherms[0].points.size(), 3u);
  EXPECT_EQ(matrix.isotherms[0].points[0].field, 0.0);  // in rising field
  EXPECT_EQ(matrix.isotherms[0].points[1].field, 5000.0);
  EXPECT_EQ(matrix.isotherms[0].points[1].moment, 1.0);
  EXPECT_EQ(matrix.isotherms[0].points[1].line, 3);
  EXPECT_EQ(matrix.isotherms[0].points[2].moment, 1.5);
  ASSERT_EQ(matrix.isotherms[1].points.size(), 2u);  // the empty cell is no value
  EXPECT_EQ(matrix.isotherms[1].points[1].moment, 0.8);

  // Blanks: no empty first cell, so a first number is a temperature.
  const MatrixTable bare = readMatrix({"250 260", "10000 1 2"}, units("Oe", "emu"));
  ASSERT_EQ(bare.problem, "");
  ASSERT_EQ(bare.isotherms.size(), 2u);
  EXPECT_EQ(bare.isotherms[1].points[0].moment, 2.0);
}

TEST(MatrixTable, Problems) {
  struct Case {
    std::vector<std::string> lines;
    TableOptions options;
    std::int64_t line;
    bool usage;
    const char* problem;
  };
  const Case cases[] = {
      {{"field,250,260"},
       units("", "emu"),
       1,
       true,
       "the matrix's first cell (\"field\") names no unit of the fields: give it with --field-unit "
       "Oe|kOe|T|mT"},
      {{"H (T),250,260"},
       units("", ""),
       1,
       true,
       "a matrix names no unit of its magnetisations: give it with --moment-unit emu|\"A m2\"|emu/g|\"A "
       "m2/kg\"|A/m"},
      {{"H (T),250,260", "1,2,3,4"},
       units("", "emu"),
       2,
       false,
       "the line holds 3 values after its field for 2 temperatures"},
      {{"H (T),250,x"},
       units("", "emu"),
       1,
       false,
       "the matrix's first line, split at commas, holds \"x\" where a temperature in K stands"},
      {{"H (T),250,250"}, units("", "emu"), 1, false, "the matrix's first line names 250 K twice"},
      {{"H (T),250", "1,2", "1,3"},
       units("", "emu"),
       3,
       false,
       "the field of this line stands on line 2 already"},
      {{"H (T),250", "1,abc"}, units("", "emu"), 2, false, "the value at 250 K holds \"abc\", not a number"},
  };
  for (const Case& c : cases) {
    // The cases have no names, so the problem text labels each trace.
    SCOPED_TRACE(c.problem);
    const MatrixTable matrix = readMatrix(c.lines, c.options);
    EXPECT_EQ(matrix.problem, c.problem);
    EXPECT_EQ(matrix.problemLine, c.line);
    EXPECT_EQ(matrix.usage, c.usage);
  }
}

TEST(TableOptions, Parsed) {
  // "A m2/kg" is passed as one argument with blanks inside, as a shell would pass a quoted unit.
  const Invocation invocation =
      parseArguments({"m.csv", "--out", "o", "--matrix", "--field-unit", "kOe", "--moment-unit", "A m2/kg",
                      "--sweep", "cooling", "--temperatures", "250:300:0.5", "--density", "7.9"});
  ASSERT_EQ(invocation.request, Request::Import) << invocation.usageError;
  const TableOptions& table = invocation.options.table;
  EXPECT_TRUE(table.matrix);
  EXPECT_EQ(table.fieldUnit, "kOe");
  EXPECT_EQ(table.momentUnit, "A m2/kg");
  EXPECT_EQ(table.sweep, SweepDirection::Cooling);
  ASSERT_TRUE(table.temperatures);
  EXPECT_EQ(table.temperatures->from, 250.0);
  EXPECT_EQ(table.temperatures->to, 300.0);
  EXPECT_EQ(table.temperatures->step, 0.5);
  EXPECT_EQ(table.density, 7.9);
  EXPECT_FALSE(invocation.options.demag);  // --density alone converts A/m
}

}  // namespace
}  // namespace korvenal::import

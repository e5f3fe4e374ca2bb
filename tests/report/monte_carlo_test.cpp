// The copies of the run: on isotherms made by hand, whose table and analytic
// u are known, the spread of the peak over the copies is the analytic u of
// the peak's cell when the peak cannot move; the files gain their u columns,
// the same on every run with the same seed.
#include "report/monte_carlo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "report/csv_text.h"
#include "report/figures_text.h"
#include "report/measured_run.h"
#include "report/report_run.h"
#include "report/table_join.h"
#include "report/uncertainty_model.h"

namespace korvenal::report {
namespace {

// Five isotherms at 290 ... 298 K every 2 K, moments a_j H on fields 0 ... 2 T
// every 0.5 T (the point at 0 T zeroed), mass 1 g, table fields 1 T and 2 T.
// -dS = (a_j - a_{j+1}) B^2 / 4: at 2 T 0.1, 4.9, 0.1, 0.1 (a peak of 49 times
// its neighbours at 293 K, which no copy can move); at 1 T a quarter of it.
MeasuredRun slopeRun(double temperatureSpread) {
  const double slopes[] = {10.0, 9.9, 5.0, 4.9, 4.8};
  MeasuredRun run;
  run.mass = 1.0f;
  run.fields = {1.0f, 2.0f};
  for (int j = 0; j < 5; ++j) {
    MeasuredIsotherm& isotherm = run.isotherms.emplace_back();
    isotherm.nominalTemperature = static_cast<float>(290 + 2 * j);
    for (int k = 0; k <= 4; ++k) {
      MeasuredPoint point;
      point.field = 0.5f * static_cast<float>(k);
      point.moment = static_cast<float>(slopes[j] * static_cast<double>(point.field));
      point.zeroed = k == 0;
      point.temperature = static_cast<double>(isotherm.nominalTemperature) +
                          (k % 2 == 0 ? -temperatureSpread : temperatureSpread);
      isotherm.points.push_back(point);
    }
  }
  return run;
}

ReportTable slopeTable() {
  ReportTable table;
  table.fields = {1.0, 2.0};
  const double changes[] = {0.1, 4.9, 0.1, 0.1};
  for (int r = 0; r < 4; ++r) {
    table.rows.push_back({r + 2, 291.0 + 2 * r});
    table.cells.push_back(changes[r] / 4.0);
    table.cells.push_back(changes[r]);
  }
  return table;
}

// u(mu) 0.01 emu stated, u(T) 0. The weights at 2 T are 0.25, 0.5, 0.5, 0.5,
// 0.25 with the first point's u 0: per isotherm (3 * 0.25 + 0.0625) 1e-4, two
// of them over (m dT)^2 = 4: u = sqrt(4.0625e-5) = 0.0063738.
TEST(MonteCarlo, PeakSpreadIsTheAnalyticUncertainty) {
  const ReportTable table = slopeTable();
  StatedErrors stated;
  stated.momentGiven = true;
  stated.moment = 0.01;
  const ModelBuild build = buildModel(table, {slopeRun(0.0)}, stated);
  ASSERT_TRUE(build.model) << build.problem;
  const std::vector<Cell> cells = cellUncertainties(table, *build.model);
  const double analytic = std::sqrt(4.0625e-5);
  ASSERT_TRUE(cells[3]);
  EXPECT_NEAR(analytic, *cells[3], 1e-12);
  // At 1 T the weights are 0.25, 0.5, 0.25: per isotherm (0.25 + 0.0625) 1e-4.
  ASSERT_TRUE(cells[2]);
  EXPECT_NEAR(std::sqrt(2.0 * 0.3125e-4 / 4.0), *cells[2], 1e-12);

  const Results results = workOut(table, &*build.model, {4000, 7});
  ASSERT_TRUE(results.uncertainty);
  const FigureUncertainties& top = results.uncertainty->spread.figures[1];
  ASSERT_TRUE(top[0]);
  // 4000 copies: the standard deviation is known to 1/sqrt(2 * 4000) = 1.1 %.
  EXPECT_NEAR(analytic, *top[0], 0.05 * analytic);
  // The temperatures do not move: T_peak has no spread.
  ASSERT_TRUE(top[1]);
  EXPECT_EQ(0.0, *top[1]);
}

// u(T) moves every row's temperature and every cell by s u(dT) / dT; with
// the moments exact, the peak's u is s sqrt(u^2(T_j) + u^2(T_j+1)) / dT.
// The temperatures T -+ 0.1 (three at -0.1, two at +0.1): mean T - 0.02,
// squares 3 * 0.08^2 + 2 * 0.12^2 = 0.048, sd sqrt(0.048 / 4) = 0.10954,
// u(T) = 0.10954 / sqrt(5) = 0.048990.
TEST(MonteCarlo, TemperatureSpreadMovesThePeak) {
  const ReportTable table = slopeTable();
  StatedErrors stated;
  stated.momentGiven = true;
  const ModelBuild build = buildModel(table, {slopeRun(0.1)}, stated);
  ASSERT_TRUE(build.model) << build.problem;
  EXPECT_NEAR(std::sqrt(0.048 / 4.0) / std::sqrt(5.0), build.model->isotherms[0].temperatureUncertainty,
              1e-12);
  const double analytic = 4.9 * std::sqrt(2.0) * 0.0489898 / 2.0;
  const std::vector<Cell> cells = cellUncertainties(table, *build.model);
  EXPECT_NEAR(analytic, *cells[3], 1e-5);
  const Results results = workOut(table, &*build.model, {4000, 3});
  EXPECT_NEAR(analytic, *results.uncertainty->spread.figures[1][0], 0.05 * analytic);
  // T_peak moves with the mean of its two isotherms: u(T) / sqrt(2).
  EXPECT_NEAR(0.0489898 / std::sqrt(2.0), *results.uncertainty->spread.figures[1][1], 0.05 * 0.0346);
}

// The files: the u columns after today's, u(n) after n, the cells' u in its
// own file; the same bytes for the same seed, others for another seed.
TEST(MonteCarlo, FilesAndSeeds) {
  const ReportTable table = slopeTable();
  StatedErrors stated;
  stated.momentGiven = true;
  stated.moment = 0.01;
  const ModelBuild build = buildModel(table, {slopeRun(0.05)}, stated);
  ASSERT_TRUE(build.model);
  const Results first = workOut(table, &*build.model, {400, 1});
  const Results again = workOut(table, &*build.model, {400, 1});
  const Results other = workOut(table, &*build.model, {400, 2});
  const std::string figures = figuresCsv(first.figures, &first.uncertainty->spread.figures);
  EXPECT_EQ(0u, figures.find("field_T,peak,T_peak,T_cold,T_hot,FWHM,RCP,RC,TEC3,TEC10,n_step,u_peak,u_T_peak,"
                             "u_FWHM,u_RCP,u_RC,u_TEC3,u_TEC10\r\n"));
  EXPECT_EQ(figures, figuresCsv(again.figures, &again.uncertainty->spread.figures));
  EXPECT_NE(figures, figuresCsv(other.figures, &other.uncertainty->spread.figures));
  const std::string exponents = exponentCsv(table, first.exponents, &first.uncertainty->spread.exponents);
  EXPECT_EQ(0u, exponents.find("T,n_1T,n_2T,u_n_1T,u_n_2T\r\n"));
  // n = log2(4) = 2 in every row, from values that move together: u(n) is
  // small but not 0.
  EXPECT_EQ("T,u_1T,u_2T\r\n", uncertaintyCsv(table, first.uncertainty->cells).substr(0, 13));
  const std::string console = figuresTable(first.figures, &first.uncertainty->spread.figures);
  EXPECT_NE(std::string::npos, console.find("4.900 \xc2\xb1 0.0")) << console;
}

// Two parts sharing an isotherm: the rows in order of temperature, the row
// both have kept once; parts with other fields are not joined.
TEST(TableJoin, RowsInOrderSharedOnce) {
  ReportTable low;
  low.fields = {1.0, 2.0};
  low.rows = {{2, 291.0}, {3, 293.0}};
  low.cells = {1.0, 2.0, 3.0, 4.0};
  ReportTable high;
  high.fields = {1.0, 2.0};
  high.rows = {{2, 295.0}, {3, 293.0}};
  high.cells = {5.0, 6.0, 30.0, 40.0};
  const TableJoin join = joinTables({high, low});
  ASSERT_FALSE(join.differentFields);
  ASSERT_EQ(3u, join.table.rows.size());
  EXPECT_EQ(291.0, *join.table.rows[0].temperature);
  EXPECT_EQ(293.0, *join.table.rows[1].temperature);
  EXPECT_EQ(30.0, *join.table.value(1, 0));  // the first part's
  EXPECT_EQ(295.0, *join.table.rows[2].temperature);
  EXPECT_EQ(6.0, *join.table.value(2, 1));
  ReportTable other = low;
  other.fields = {1.0, 5.0};
  EXPECT_EQ(1u, joinTables({low, other}).differentFields.value());
}

}  // namespace
}  // namespace korvenal::report

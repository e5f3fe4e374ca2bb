// The sign and edge flags on small tables, with the lines they name.
#include "report/quality_flags.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "report/figures.h"
#include "report/figures_text.h"
#include "report/parsed_table.h"
#include "report/report_table.h"
#include "report/table_text.h"

namespace korvenal::report {
namespace {

using testing::parsedTable;
using testing::tableText;

// (line, column, kind) of every flag.
using FlagList = std::vector<std::tuple<std::int64_t, std::size_t, FlagKind>>;

FlagList flagsOf(const std::string& text) {
  const ReportTable table = parsedTable(text);
  FlagList list;
  for (const QualityFlag& flag : qualityFlags(table, computeFigures(table))) {
    list.emplace_back(flag.line, flag.field, flag.kind);
  }
  return list;
}

// 0.5 T: largest .300 at 294 K (inside), -.050 at 292 K (line 3) has the
// other sign, .000 (line 6) has none. 5 T: largest 5 on its last row, 298 K
// (line 6): the edge. 1 T: all negative, the largest -.1 is 0 or below, so
// it has no peak: no edge, and nothing has the other sign than its largest
// value. A row without a temperature (line 7) takes no part.
TEST(QualityFlags, SignAndEdgeWithTheirLines) {
  const FlagList flags =
      flagsOf(tableText({".50", "5.00", "1.00"}, {{"290.000", {".100", "1.000", "-.300"}},
                                                  {"292.000", {"-.050", "2.000", "-.200"}},
                                                  {"294.000", {".300", "3.000", "-.100"}},
                                                  {"296.000", {".200", "4.000", "-.200"}},
                                                  {"298.000", {".000", "5.000", "-.300"}},
                                                  {"********", {"-9.000", "9.000", "9.000"}}}));
  EXPECT_EQ((FlagList{{3, 0, FlagKind::Sign}, {6, 1, FlagKind::Edge}}), flags);
}

// A peak on the first row is an edge too, and a sign and an edge in one
// line come in the order of the columns; a field whose largest value is 0
// has no sign to differ from.
TEST(QualityFlags, OrderOfFlagsAndZeroPeaks) {
  const FlagList flags =
      flagsOf(tableText({"1.00", "2.00", "3.00"}, {{"290.000", {"5.000", "-1.000", ".000"}},
                                                   {"292.000", {"4.000", "2.000", "-1.000"}},
                                                   {"294.000", {"3.000", "1.000", ".000"}}}));
  EXPECT_EQ((FlagList{{2, 0, FlagKind::Edge}, {2, 1, FlagKind::Sign}}), flags);
}

// The figures line of a field whose peak lies on an edge says so. 5, 4, 1
// at 290, 292, 294 K: no cold side, half the peak at 292 + 2 x 1.5 / 3 =
// 293 K; the best 3 K window is the first, (2 x 4.5 + 3.25) / 3 = 4.083.
TEST(QualityFlags, FiguresLineSaysPeakAtTheEdge) {
  const ReportFigures figures = computeFigures(parsedTable(
      tableText({"1.00"}, {{"290.000", {"5.000"}}, {"292.000", {"4.000"}}, {"294.000", {"1.000"}}})));
  EXPECT_TRUE(figures.fields[0].peakAtEdge);
  EXPECT_EQ(
      "field_T   peak  T_peak  T_cold   T_hot  FWHM  RCP  RC   TEC3  TEC10  n_step\n"
      "   1.00  5.000  290.00       -  293.00     -    -   -  4.083      -       -  peak at the edge\n",
      figuresTable(figures));
}

}  // namespace
}  // namespace korvenal::report

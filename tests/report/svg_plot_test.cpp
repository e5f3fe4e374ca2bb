// The plot: well-formed XML for any table, every field drawn in its own
// colour with its markers and its ringed peak, a palette that keeps twenty
// fields apart, and the title escaped.
#include "report/svg_plot.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <set>
#include <string>

#include "report/figures.h"
#include "report/report_table.h"
#include "report/table_text.h"
#include "tool_run.h"

namespace korvenal::report {
namespace {

using testing::tableText;

std::string plotOf(const std::string& text, std::string_view title = "t.dat") {
  const TableParse parse = parseTable(text);
  EXPECT_FALSE(parse.failure);
  return plotSvg(parse.table, computeFigures(parse.table), title);
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A table of `fields` fields and 11 rows, 290 K to 310 K: field f rises from
// f + 1 to a peak of f + 1.3 at 300 K and falls back, so no two curves touch.
std::string stackedTable(int fields) {
  std::vector<std::string> header;
  for (int f = 0; f < fields; ++f) header.push_back(std::to_string(f + 1) + ".00");
  std::vector<testing::TableRowText> rows;
  for (int t = 290; t <= 310; t += 2) {
    testing::TableRowText row{std::to_string(t) + ".000", {}};
    for (int f = 0; f < fields; ++f) {
      const int bump = 10 - std::abs(t - 300);  // 0 ... 10 ... 0
      row.values.push_back(std::to_string(f + 1) + "." + std::to_string(bump * 3 / 10) + "00");
    }
    rows.push_back(row);
  }
  return tableText(header, rows);
}

// Every SVG is checked by xmllint when it is there; a missing xmllint skips.
void expectWellFormed(const std::string& svg, const std::string& what) {
  const std::string xmllint = testing::findProgram({"/usr/bin/xmllint", "/usr/local/bin/xmllint"});
  if (xmllint.empty()) GTEST_SKIP() << "xmllint is not installed (Debian package libxml2-utils)";
  testing::TemporaryFolder folder;
  const auto path = folder.path() / "plot.svg";
  std::ofstream(path, std::ios::binary) << svg;
  EXPECT_EQ(0, testing::shellStatus(xmllint + " --noout " + testing::quotedPath(path))) << what;
}

TEST(SvgPlot, IsWellFormedXmlForEveryKindOfTable) {
  const std::pair<const char*, std::string> tables[] = {
      {"twenty fields", stackedTable(20)},
      {"header only", tableText({".50", "5.00"}, {})},
      {"no fields", tableText({}, {{"300.000", {}}})},
      {"one row", tableText({"1.00"}, {{"300.000", {"2.000"}}})},
      {"asterisks and negatives", tableText({"*****", "1.00"}, {{"300.000", {"***********", "-1.000"}},
                                                                {"302.000", {"1.000", "-2.000"}}})},
  };
  for (const auto& [what, table] : tables) expectWellFormed(plotOf(table), what);
  expectWellFormed(plotOf(stackedTable(2), "a&b <\"c\">\x01\xff\xc3\xa9.dat"), "odd title");
}

// Each field has its colour, one marker per point, its line, and one ring at
// its peak; a field without a peak has no ring.
TEST(SvgPlot, DrawsEveryFieldWithMarkersAndPeak) {
  const std::string svg =
      plotOf(tableText({"1.00", "2.00", "3.00"}, {{"290.000", {"1.000", "2.000", "-1.000"}},
                                                  {"300.000", {"3.000", "***********", "-2.000"}},
                                                  {"310.000", {"1.000", "2.000", "-1.000"}}}));
  // Circles: field 1's three markers and its legend marker, and the rings
  // of fields 1 and 2 (field 3 never rises above 0).
  EXPECT_EQ(3u + 2u + 1u, occurrences(svg, "<circle"));
  EXPECT_EQ(2u, occurrences(svg, "fill=\"none\" stroke-width=\"1.5\""));
  EXPECT_EQ(3u, occurrences(svg, "<polyline"));
  for (std::size_t f = 0; f < 3; ++f) {
    EXPECT_EQ(2u, occurrences(svg, "fill=\"" + std::string(curveColour(f)) + "\"")) << f;
  }
  EXPECT_NE(std::string::npos, svg.find(">1.00 T: peak 3.000 at 300 K</text>"));
  EXPECT_NE(std::string::npos, svg.find(">2.00 T: peak 2.000 at 290 K</text>"));
  EXPECT_NE(std::string::npos, svg.find(">3.00 T</text>"));
  EXPECT_NE(std::string::npos, svg.find(">T (K)</text>"));
  EXPECT_NE(std::string::npos, svg.find(">\xe2\x88\x92\xce\x94S (J/(kg K))</text>"));
}

// The axes are scaled to the data with round ticks: 290..310 K by 5, and -dS
// from 0 (always shown) to 3 by 0.5.
TEST(SvgPlot, AxesFitTheDataWithRoundTicks) {
  const std::string svg =
      plotOf(tableText({"1.00"}, {{"290.000", {"1.000"}}, {"300.000", {"3.000"}}, {"310.000", {"1.000"}}}));
  for (const char* label : {">290<", ">295<", ">300<", ">305<", ">310<", ">0.0<", ">0.5<", ">3.0<"}) {
    EXPECT_NE(std::string::npos, svg.find(label)) << label;
  }
  EXPECT_EQ(std::string::npos, svg.find(">285<"));
  EXPECT_EQ(std::string::npos, svg.find(">3.5<"));
  // The ring at 300 K, the middle of the frame, and at 3, its top.
  EXPECT_NE(std::string::npos, svg.find("cx=\"365.0\" cy=\"50.0\" r=\"8.0\""));
}

// Twenty colours, each far from the others (at least 30 apart in 0-255 RGB
// space) and from the white page, black axes and grey grid.
TEST(SvgPlot, PaletteKeepsTwentyFieldsApart) {
  const auto rgb = [](std::string_view colour) {
    EXPECT_EQ(7u, colour.size());
    EXPECT_EQ('#', colour[0]);
    std::array<double, 3> channels{};
    for (std::size_t c = 0; c < 3; ++c) {
      channels[c] = std::stoi(std::string(colour.substr(1 + 2 * c, 2)), nullptr, 16);
    }
    return channels;
  };
  const auto distance = [](std::array<double, 3> a, std::array<double, 3> b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
  };
  std::set<std::string_view> distinct;
  for (std::size_t f = 0; f < 20; ++f) {
    distinct.insert(curveColour(f));
    for (const std::array<double, 3> other :
         {std::array<double, 3>{255, 255, 255}, std::array<double, 3>{0, 0, 0},
          std::array<double, 3>{221, 221, 221}}) {
      EXPECT_GT(distance(rgb(curveColour(f)), other), 60.0) << curveColour(f);
    }
    for (std::size_t g = 0; g < f; ++g) {
      EXPECT_GT(distance(rgb(curveColour(f)), rgb(curveColour(g))), 30.0)
          << curveColour(f) << " " << curveColour(g);
    }
  }
  EXPECT_EQ(20u, distinct.size());
}

}  // namespace
}  // namespace korvenal::report

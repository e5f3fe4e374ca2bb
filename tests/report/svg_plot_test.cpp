// The pictures: well-formed XML with finite numbers for any table, every
// field drawn in its own colour with its markers and its ringed peak, flagged
// values ringed in red, n against its guide lines, a palette that keeps
// twenty fields apart, and the title escaped.
#include "report/svg_plot.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "report/field_exponent.h"
#include "report/figures.h"
#include "report/parsed_table.h"
#include "report/quality_flags.h"
#include "report/report_run.h"
#include "report/report_table.h"
#include "report/table_text.h"
#include "report/universal_curve.h"
#include "support/run_harness.h"
#include "tool_run.h"

namespace korvenal::report {
namespace {

using testing::parsedTable;
using testing::tableText;

std::string plotOf(const std::string& text, std::string_view title = "t.dat") {
  const ReportTable table = parsedTable(text);
  return plotSvg(table, computeFigures(table), title);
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

std::string xmllintProgram() { return testing::findProgram({"/usr/bin/xmllint", "/usr/local/bin/xmllint"}); }

// xmllint finds `svg` well-formed XML.
void expectWellFormed(const std::string& xmllint, const std::string& svg, const std::string& what) {
  const testing::ScratchDirectory scratch;
  const std::filesystem::path folder(scratch.path());
  const auto path = folder / "plot.svg";
  std::ofstream(path, std::ios::binary) << svg;
  EXPECT_EQ(0, testing::shellStatus(xmllint + " --noout " + testing::quotedPath(path) + " 2>&1")) << what;
}

// No number in the document is infinite or NaN: no such word appears.
void expectNoInfinityOrNan(const std::string& svg, const std::string& what) {
  std::string lower = svg;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(std::string::npos, lower.find("nan")) << what;
  EXPECT_EQ(std::string::npos, lower.find("inf")) << what;
}

// All three pictures of a table, as the program makes them: the plot, the
// field exponent's and the universal curve's.
std::vector<std::string> picturesOf(const std::string& text, const std::string& title = "t.dat") {
  const ReportTable table = parsedTable(text);
  const Results results = workOut(table);
  const OutputPaths paths = outputPaths("t.dat");
  std::vector<std::string> pictures;
  for (const Output& output : reportFiles(paths, table, results, title)) {
    if (output.path == paths.svg || output.path == paths.exponentPlot || output.path == paths.universalPlot) {
      pictures.push_back(output.bytes());
    }
  }
  EXPECT_EQ(3u, pictures.size());
  return pictures;
}

// Every picture of every kind of table is well-formed XML with finite
// numbers: the extremes of the range a table may hold among them (a
// temperature of 1e16 K, values of 3e38 and 1e-310).
TEST(SvgPlot, IsWellFormedXmlForEveryKindOfTable) {
  const std::string xmllint = xmllintProgram();
  KORVENAL_REQUIRE_TOOL(!xmllint.empty(), "xmllint (Debian package libxml2-utils)");
  const std::pair<const char*, std::string> tables[] = {
      {"twenty fields", stackedTable(20)},
      {"header only", tableText({".50", "5.00"}, {})},
      {"no fields", tableText({}, {{"300.000", {}}})},
      {"one row", tableText({"1.00"}, {{"300.000", {"2.000"}}})},
      {"asterisks and negatives", tableText({"*****", "1.00"}, {{"300.000", {"***********", "-1.000"}},
                                                                {"302.000", {"1.000", "-2.000"}}})},
      {"one temperature of 1e16", tableText({"1.00", "2.00"}, {{"1e16", {"1.000", "2.000"}}})},
      {"temperatures 1e16 apart",
       tableText({"1.00", "2.00"},
                 {{"1e16", {"1e-310", ".000"}}, {"2e16", {"1e-310", "3e38"}}, {"3e16", {"1e-310", ".000"}}})},
      {"close temperatures", tableText({"1.00", "2.00"}, {{"1e16", {"1.000", "2.000"}},
                                                          {"10000000000000002", {"2.000", "5.000"}},
                                                          {"10000000000000004", {"1.000", "2.000"}}})},
      {"extreme values",
       tableText({"1.00", "2.00"}, {{"-3e38", {"-3e38", "3e38"}}, {"3e38", {"4.9e-324", "-4.9e-324"}}})},
  };
  for (const auto& [what, table] : tables) {
    for (const std::string& svg : picturesOf(table)) {
      expectWellFormed(xmllint, svg, what);
      expectNoInfinityOrNan(svg, what);
    }
  }
  for (const std::string& svg : picturesOf(stackedTable(2), "a&b <\"c\">\x01\xff\xc3\xa9\xed\xa0\x80.dat")) {
    expectWellFormed(xmllint, svg, "odd title");
  }
}

// Any bytes of a title stay well-formed XML: markup as entities, UTF-8 of
// the characters XML allows as it is, every other byte as \xHH.
TEST(SvgPlot, EscapesEveryByteOfATitle) {
  const std::pair<std::string, std::string> cases[] = {
      {"run3.dat", "run3.dat"},
      {"a&b<c>\"d\"", "a&amp;b&lt;c&gt;\"d\""},
      {"\xc3\xa9t\xc3\xa9 \xe2\x88\x92 \xf0\x9f\x98\x80", "\xc3\xa9t\xc3\xa9 \xe2\x88\x92 \xf0\x9f\x98\x80"},
      {std::string("a\0b\x01\t\n\r\x7f", 8), "a\\x00b\\x01\\x09\\x0A\\x0D\\x7F"},
      {"\xff\xfe", "\\xFF\\xFE"},
      {"\xc0\xaf", "\\xC0\\xAF"},                    // an overlong '/'
      {"\xe0\x80\xaf", "\\xE0\\x80\\xAF"},           // another
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},           // a surrogate
      {"\xef\xbf\xbe", "\\xEF\\xBF\\xBE"},           // U+FFFE, no XML character
      {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // beyond U+10FFFF
      {"\xe2\x88", "\\xE2\\x88"},                    // cut short
      {"\xe2\x88x", "\\xE2\\x88x"},
  };
  for (const auto& [title, escaped] : cases) EXPECT_EQ(escaped, xmlEscaped(title)) << escaped;

  const std::string xmllint = xmllintProgram();
  KORVENAL_REQUIRE_TOOL(!xmllint.empty(), "xmllint (Debian package libxml2-utils)");
  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
  for (const std::string& svg : picturesOf(stackedTable(2), everyByte + "\xe2\x88\x92" + everyByte)) {
    expectWellFormed(xmllint, svg, "every byte");
  }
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

// Each flag is a red ring on its point: here the negative 0.5 T value at
// 292 K and the 5 T peak on the last row, 296 K.
TEST(SvgPlot, FlaggedValuesAreRingedInRed) {
  const std::string svg = picturesOf(tableText({".50", "5.00"}, {{"290.000", {".100", "1.000"}},
                                                                 {"292.000", {"-.050", "2.000"}},
                                                                 {"294.000", {".300", "3.000"}},
                                                                 {"296.000", {".200", "5.000"}}}))[0];
  // 290 to 296 K over the frame's 570 pixels from 80 (axis 290 to 296 by 1);
  // -dS from -1 to 5 over 410 pixels up from 460 (axis -1 to 5 by 1):
  // -0.05 is 460 - 0.95 / 6 x 410 = 395.08.
  EXPECT_NE(std::string::npos, svg.find("<g fill=\"none\" stroke=\"#ff0000\" stroke-width=\"2\">\n"
                                        "<circle cx=\"270.0\" cy=\"395.1\" r=\"11.0\"/>\n"
                                        "<circle cx=\"650.0\" cy=\"50.0\" r=\"11.0\"/>\n</g>\n"));
  EXPECT_EQ(0u, occurrences(picturesOf(stackedTable(3))[0], "#ff0000"));
}

// The n plot: one curve per field n can be given for, n = 2 dashed and
// n = 2/3 dotted across the frame; the universal curve: one curve per field
// that has one, the spread of the collapse in its legend.
TEST(SvgPlot, ExponentAndUniversalPictures) {
  const std::vector<std::string> pictures =
      picturesOf(tableText({"1.00", "2.00", "3.00"}, {{"290.000", {".000", ".000", ".000"}},
                                                      {"300.000", {"5.000", "10.000", "20.000"}},
                                                      {"305.000", {"4.500", "7.500", "12.000"}},
                                                      {"320.000", {".000", ".000", ".000"}}}));
  const std::string& exponent = pictures[1];
  EXPECT_NE(std::string::npos, exponent.find("<line stroke-dasharray=\"6 4\""));
  EXPECT_NE(std::string::npos, exponent.find("<line stroke-dasharray=\"2 3\""));
  EXPECT_NE(std::string::npos, exponent.find(">n = 2</text>"));
  EXPECT_NE(std::string::npos, exponent.find(">n = 2/3</text>"));
  for (std::size_t f = 0; f < 3; ++f) {
    EXPECT_EQ(2u, occurrences(exponent, "fill=\"" + std::string(curveColour(f)) + "\"")) << f;
  }
  const std::string& universal = pictures[2];
  EXPECT_NE(std::string::npos, universal.find(">field (collapse spread 0.200)</text>"));
  EXPECT_EQ(3u, occurrences(universal, "<polyline"));
}

}  // namespace
}  // namespace korvenal::report

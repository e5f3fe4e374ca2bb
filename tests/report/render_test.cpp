// The pictures rendered by a real browser: headless Chromium draws each SVG
// to a PNG, and every curve's colour must be found inside the plotting frame
// (the legend, which shows every colour too, lies outside it).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "report/field_exponent.h"
#include "report/figures.h"
#include "report/parsed_table.h"
#include "report/report_run.h"
#include "report/report_table.h"
#include "report/svg_plot.h"
#include "report/universal_curve.h"
#include "support/run_harness.h"
#include "tool_run.h"

namespace korvenal::report {
namespace {

namespace fs = std::filesystem;

const std::string ExampleTable = std::string(KORVENAL_SOURCE_DIR) + "/examples/expected/KORVENAL.dat";
const std::string PixelCounter = std::string(KORVENAL_SOURCE_DIR) + "/tests/report/png_colours.py";

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Draws `svg` with headless Chromium into `folder`/plot.png at the plot's
// own size; returns the PNG's path, or "" with the browser's log on failure.
fs::path renderWithChromium(const std::string& chromium, const std::string& svg, const fs::path& folder,
                            std::string& log) {
  const fs::path source = folder / "plot.svg";
  const fs::path image = folder / "plot.png";
  std::ofstream(source, std::ios::binary) << svg;
  fs::create_directory(folder / "profile");
  const std::string command =
      "timeout 120 " + chromium +
      " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
      " --disable-background-networking --disable-component-update --disable-sync"
      " --force-color-profile=srgb --hide-scrollbars --user-data-dir=" +
      testing::quotedPath(folder / "profile") + " --screenshot=" + testing::quotedPath(image) +
      " --window-size=" + std::to_string(PlotLayout::Width) + "," + std::to_string(PlotLayout::Height) + " " +
      testing::quotedPath("file://" + source.string()) + " > " + testing::quotedPath(folder / "log") +
      " 2>&1";
  const int status = testing::shellStatus(command);
  log = fileText(folder / "log");
  return status == 0 && fs::exists(image) ? image : fs::path();
}

// The pixel count of each colour inside the plotting frame.
std::map<std::string, int> framePixels(const std::string& python, const fs::path& image,
                                       const std::vector<std::string>& colours, const fs::path& folder) {
  std::string command = python + " " + testing::quotedPath(PixelCounter) + " " + testing::quotedPath(image) +
                        " " + std::to_string(PlotLayout::FrameLeft) + " " +
                        std::to_string(PlotLayout::FrameTop) + " " + std::to_string(PlotLayout::FrameRight) +
                        " " + std::to_string(PlotLayout::FrameBottom);
  for (const std::string& colour : colours) command += " " + colour;
  command += " > " + testing::quotedPath(folder / "counts");
  std::map<std::string, int> counts;
  if (testing::shellStatus(command) != 0) return counts;
  std::istringstream lines(fileText(folder / "counts"));
  std::string colour;
  int count = 0;
  while (lines >> colour >> count) counts[colour] = count;
  return counts;
}

// The example's table and what the report works out from it.
struct ExamplePictures {
  std::size_t fields = 0;
  std::string plot;
  std::string exponent;
  std::string universal;
};

ExamplePictures examplePictures() {
  const ReportTable table = testing::parsedTable(fileText(ExampleTable));
  const Results results = workOut(table);
  const OutputPaths paths = outputPaths("KORVENAL.dat");
  ExamplePictures pictures;
  pictures.fields = table.fields.size();
  for (const Output& output : reportFiles(paths, table, results, "KORVENAL.dat")) {
    if (output.path == paths.svg) pictures.plot = output.bytes();
    if (output.path == paths.exponentPlot) pictures.exponent = output.bytes();
    if (output.path == paths.universalPlot) pictures.universal = output.bytes();
  }
  return pictures;
}

// Draws `svg` in Chromium and counts, inside the frame, the pixels of each
// field's colour, of a colour no field uses and of the `extra` colours.
std::map<std::string, int> renderedCounts(const std::string& svg, std::size_t fields,
                                          const std::vector<std::string>& extra) {
  const std::string chromium = testing::findProgram({"/usr/bin/chromium", "/usr/bin/chromium-browser"});
  const std::string python = testing::findProgram({"/usr/bin/python3", "/usr/local/bin/python3"});
  const testing::ScratchDirectory scratch;
  const fs::path folder(scratch.path());
  std::string log;
  const fs::path image = renderWithChromium(chromium, svg, folder, log);
  EXPECT_FALSE(image.empty()) << "Chromium drew nothing:\n" << log;
  if (image.empty()) return {};
  std::vector<std::string> colours;
  for (std::size_t f = 0; f <= fields; ++f) colours.emplace_back(curveColour(f).substr(1));
  for (const std::string& colour : extra) colours.push_back(colour);
  const std::map<std::string, int> counts = framePixels(python, image, colours, folder);
  EXPECT_EQ(colours.size(), counts.size()) << "the pixel counter failed";
  return counts;
}

// Every field's colour is drawn inside the frame, at least `pixels` of it;
// the colour after the last field's is not.
void expectEveryFieldDrawn(const std::map<std::string, int>& counts, std::size_t fields, const char* picture,
                           int pixels) {
  if (counts.empty()) return;
  for (std::size_t f = 0; f < fields; ++f) {
    const std::string colour(curveColour(f).substr(1));
    EXPECT_GT(counts.at(colour), pixels) << picture << ": field " << f + 1 << " colour #" << colour;
  }
  EXPECT_EQ(0, counts.at(std::string(curveColour(fields).substr(1))))
      << picture << ": a colour no field uses";
}

TEST(Rendering, EveryCurvesColourAppearsInTheBrowsersPicture) {
  KORVENAL_REQUIRE_TOOL(!testing::findProgram({"/usr/bin/chromium", "/usr/bin/chromium-browser"}).empty(),
                        "Chromium (Debian package chromium)");
  KORVENAL_REQUIRE_TOOL(!testing::findProgram({"/usr/bin/python3", "/usr/local/bin/python3"}).empty(),
                        "python3");
  const ExamplePictures pictures = examplePictures();
  // Fifty markers of about 40 pixels each: a few hundred in any case.
  expectEveryFieldDrawn(renderedCounts(pictures.plot, pictures.fields, {}), pictures.fields, "plot", 300);
}

// The n plot shows every field and its two guide lines (grey, dashed and
// dotted, across the frame's 570 pixels); the universal curve every field.
// There the curves lie on each other by design, so each field shows less
// of its own colour: a few markers' worth.
TEST(Rendering, ExponentAndUniversalPicturesInTheBrowser) {
  KORVENAL_REQUIRE_TOOL(!testing::findProgram({"/usr/bin/chromium", "/usr/bin/chromium-browser"}).empty(),
                        "Chromium (Debian package chromium)");
  KORVENAL_REQUIRE_TOOL(!testing::findProgram({"/usr/bin/python3", "/usr/local/bin/python3"}).empty(),
                        "python3");
  const ExamplePictures pictures = examplePictures();
  const std::string guide(GuideColour.substr(1));
  const std::map<std::string, int> exponent = renderedCounts(pictures.exponent, pictures.fields, {guide});
  expectEveryFieldDrawn(exponent, pictures.fields, "n plot", 60);
  if (!exponent.empty()) {
    EXPECT_GT(exponent.at(guide), 200) << "the guide lines";
  }
  expectEveryFieldDrawn(renderedCounts(pictures.universal, pictures.fields, {}), pictures.fields,
                        "universal curve", 60);
}

}  // namespace
}  // namespace korvenal::report

// The plot rendered by a real browser: headless Chromium draws the SVG to a
// PNG, and every curve's colour must be found inside the plotting frame
// (the legend, which shows every colour too, lies outside it).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "report/figures.h"
#include "report/report_table.h"
#include "report/svg_plot.h"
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

TEST(Rendering, EveryCurvesColourAppearsInTheBrowsersPicture) {
  const std::string chromium = testing::findProgram({"/usr/bin/chromium", "/usr/bin/chromium-browser"});
  KORVENAL_REQUIRE_TOOL(!chromium.empty(), "Chromium (Debian package chromium)");
  const std::string python = testing::findProgram({"/usr/bin/python3", "/usr/local/bin/python3"});
  KORVENAL_REQUIRE_TOOL(!python.empty(), "python3");

  const TableParse parse = parseTable(fileText(ExampleTable));
  ASSERT_FALSE(parse.failure);
  const ReportFigures figures = computeFigures(parse.table);
  testing::TemporaryFolder folder;
  std::string log;
  const fs::path image =
      renderWithChromium(chromium, plotSvg(parse.table, figures, "KORVENAL.dat"), folder.path(), log);
  ASSERT_FALSE(image.empty()) << "Chromium drew nothing:\n" << log;

  std::vector<std::string> colours;
  for (std::size_t f = 0; f < parse.table.fields.size(); ++f) {
    colours.emplace_back(curveColour(f).substr(1));
  }
  const std::string unused(curveColour(parse.table.fields.size()).substr(1));
  colours.push_back(unused);
  const std::map<std::string, int> counts = framePixels(python, image, colours, folder.path());
  ASSERT_EQ(colours.size(), counts.size()) << "the pixel counter failed";
  for (std::size_t f = 0; f + 1 < colours.size(); ++f) {
    // Fifty markers of about 40 pixels each; a few hundred in any case.
    EXPECT_GT(counts.at(colours[f]), 300) << "field " << f + 1 << " colour #" << colours[f];
  }
  EXPECT_EQ(0, counts.at(unused)) << "a colour no field uses";
}

}  // namespace
}  // namespace korvenal::report

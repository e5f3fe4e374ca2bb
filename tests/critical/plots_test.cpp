// The five pictures of a noisy 3D Heisenberg set (the isotherm nearest T_C
// just above it): well-formed XML (xmllint),
// the titles, axis labels and legends they promise, no number that is not
// one, and the modified Arrott plot's lines kept to the quadrant where its
// points are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../report/tool_run.h"
#include "critical/critical_run.h"
#include "model_isotherms.h"
#include "support/run_harness.h"

namespace korvenal::critical {
namespace {

namespace fs = std::filesystem;

TEST(CriticalPlots, FivePicturesWellFormedAndLabelled) {
  testing::ModelRun run;
  run.model = {0.365, 1.386, 297.6};
  run.noise = 0.0005;
  const std::vector<MagnetisationIsotherm> isotherms = testing::modelIsotherms(run);
  const CriticalAnalysis analysis = analyse(isotherms, {});
  ASSERT_TRUE(analysis.ok) << analysis.problem;
  const std::vector<std::string> files = outputBytes(isotherms, analysis);
  ASSERT_EQ(6u, files.size());
  const std::vector<std::vector<std::string>> pieces = {
      {},
      {"Arrott plot (mean field): M\u00b2 against H/M", ">283 K</text>", ">312 K</text>"},
      {"Modified Arrott plot: \u03b2 = ", ">298 K (nearest T_C)</text>", "M^(1/\u03b2)"},
      {"Kouvel-Fisher: straight lines", ">M_S: \u03b2 0.36", ">1/\u03c7\u2080: \u03b3 1."},
      {"Critical isotherm (298 K): slope 1/\u03b4", "fit: \u03b4 = "},
      {"Scaling: \u03b2 = 0.365", ">T &lt; T_C</text>", ">T &gt; T_C</text>"},
  };
  const std::string xmllint = testing::findProgram({"/usr/bin/xmllint", "/usr/local/bin/xmllint"});
  const testing::ScratchDirectory scratch;
  for (std::size_t i = 1; i < files.size(); ++i) {
    SCOPED_TRACE(OutputNames[i]);
    const std::string& svg = files[i];
    for (const std::string& piece : pieces[i]) EXPECT_NE(std::string::npos, svg.find(piece)) << piece;
    EXPECT_EQ(std::string::npos, svg.find("nan"));
    EXPECT_EQ(std::string::npos, svg.find("inf"));
    EXPECT_EQ(std::string::npos, svg.find("no values to plot"));
    if (!xmllint.empty()) {
      const fs::path path = fs::path(scratch.path()) / OutputNames[i];
      std::ofstream(path, std::ios::binary) << svg;
      EXPECT_EQ(0, testing::shellStatus(xmllint + " --noout " + testing::quotedPath(path) + " 2>&1"));
    }
  }
  // The lines start on the axes they meet: no tick below 0 on either axis
  // of the modified Arrott plot (a line run past its axis would pull one in).
  EXPECT_EQ(std::string::npos, files[2].find(">-")) << "a negative tick label";
  KORVENAL_REQUIRE_TOOL(!xmllint.empty(), "xmllint");
}

}  // namespace
}  // namespace korvenal::critical

// korvenal --help, -h and --version as the only argument: the text on
// standard output with CR LF line ends, exit status 0, and no file read,
// created or changed (an old table stays, no control file appears).
#include <gtest/gtest.h>

#include <string>

#include "support/run_harness.h"

namespace korvenal::testing {
namespace {

const std::string Usage =
    "Usage: korvenal [NAME...]\r\n"
    "Computes the magnetic entropy change table KORVENAL.dat from the control file\r\n"
    "KORVENAL.inp and the magnetometer data files it names, in the current directory.\r\n"
    "Each NAME is used, in order, for a data file name left blank in KORVENAL.inp.\r\n"
    "\r\n"
    "  -h, --help   show this text and exit\r\n"
    "  --version    show the version and exit\r\n"
    "\r\n"
    "korvenal-check, run with the same arguments, tells what the run will do with the files.\r\n";

TEST(CommandLine, HelpAndVersionTouchNoFile) {
  const std::map<std::string, std::string> oldFiles = {{"KORVENAL.dat", "old table\r\n"}};
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--help", Usage},
      {"-h", Usage},
      {"--version", std::string("korvenal ") + KORVENAL_VERSION + "\r\n"},
  };
  for (const auto& [word, expected] : cases) {
    SCOPED_TRACE(word);
    RunSetup setup;
    setup.files = oldFiles;
    setup.arguments = {word};
    const RunResult result = runTool(setup);
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.files, oldFiles);
  }
}

// With a second argument the words are names again, as every argument is.
TEST(CommandLine, HelpBesideAnotherArgumentIsAName) {
  RunSetup setup;
  setup.files = {{"KORVENAL.inp", "0.5\r\n1 1\r\n2.5\r\n"}};
  setup.arguments = {"--help", "x"};
  setup.input = "\n";
  const RunResult result = runTool(setup);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.files.count("KORVENAL.dat"), 1u);
}

}  // namespace
}  // namespace korvenal::testing

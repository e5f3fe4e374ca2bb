// korvenal --help, -h, /? and --version as the only argument: the text on
// standard output with CR LF line ends, exit status 0. Any other lone
// argument that begins with "-": "unknown option" and the usage on standard
// error, exit status 2. Either way no file is read, created or changed (an
// old table stays, no control file appears).
#include <gtest/gtest.h>

#include <string>

#include "support/run_harness.h"
#include "support/run_text.h"

namespace korvenal::testing {
namespace {

const std::string Usage =
    "Usage: korvenal [NAME...]\r\n"
    "Computes the magnetic entropy change table KORVENAL.dat from the control file\r\n"
    "KORVENAL.inp and the magnetometer data files it names, in the current directory.\r\n"
    "Each NAME is used, in order, for a data file name left blank in KORVENAL.inp;\r\n"
    "a name that begins with - is given as ./-name.\r\n"
    "\r\n"
    "  -h, --help, /?   show this text and exit\r\n"
    "  --version        show the version and exit\r\n"
    "\r\n"
    "korvenal-check, run with the same arguments, tells what the run will do with the files.\r\n";

const std::map<std::string, std::string> OldFiles = {{"KORVENAL.dat", "old table\r\n"}};

TEST(CommandLine, HelpAndVersionTouchNoFile) {
  const std::map<std::string, std::string>& oldFiles = OldFiles;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--help", Usage},
      {"-h", Usage},
      {"/?", Usage},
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

// The option is shown as a report shows a value: bytes outside printable
// ASCII as \xHH, cut at 40 bytes.
TEST(CommandLine, UnknownOptionIsAUsageErrorThatTouchesNoFile) {
  struct Case {
    std::string shown;
    std::string word;
  };
  // clang-format off
  const Case cases[] = {
      {"-v",                  "-v"},
      {"--hepl",              "--hepl"},
      {"-?",                  "-?"},
      {"-",                   "-"},
      {"--HELP",              "--HELP"},
      {"-help",               "-help"},
      {"--version=2",         "--version=2"},
      {"-x.dat",              "-x.dat"},
      {"-\\x1B[31m",          "-\x1b[31m"},
      {"-" + std::string(39, 'y') + "...", "-" + std::string(50, 'y')},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    RunSetup setup;
    setup.files = OldFiles;
    setup.arguments = {c.word};
    const RunResult result = runTool(setup);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "korvenal: unknown option " + c.shown + "\r\n" + Usage);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.files, OldFiles);
  }
}

// A data file whose name begins with "-" is named through its folder.
TEST(CommandLine, DashNameThroughItsFolderIsADataFile) {
  RunSetup setup;
  setup.files = {{"KORVENAL.inp", "1\r\n1 1\r\n1.0\r\n300\r\n\r\n"},
                 {"-x", dataFile({row("300", "0", "0"), row("300", "10000", "1")})}};
  setup.arguments = {"./-x"};
  setup.input = "\n\n";
  const RunResult result = runTool(setup);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.out.find("\r\nNo puntos totales:           2\r\n"), std::string::npos) << result.out;
  EXPECT_EQ(result.files.count("KORVENAL.dat"), 1u);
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

// The run on a real terminal: the pause reads typed lines, and the screen
// shows exactly what a redirected run writes to standard output.
#include <gtest/gtest.h>

#include "support/pty_harness.h"
#include "support/run_harness.h"
#include "support/run_text.h"

namespace korvenal::testing {
namespace {

// Under wine a terminal's output is not byte-exact (escape sequences, CR CR
// LF) and typed input cannot be driven; the console logic is tested through
// the system seam instead.
constexpr const char* TerminalUnderWine = "terminal runs are not byte-exact under wine";

const std::map<std::string, std::string> NoEntryFiles = {{"KORVENAL.inp", "0.5\r\n1 1\r\n2.5\r\n"}};

TEST(TerminalRun, EnterAtThePauseGoesOn) {
  if (testingWindowsTool()) GTEST_SKIP() << TerminalUnderWine;
  const TerminalRun run = runOnTerminal(NoEntryFiles, "\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.screen, " No temperaturas           0\r\n" + PausePrompt + "\r\n");
  EXPECT_EQ(run.files.at("KORVENAL.dat"), " T/B    " + blanks(8) + " 2.50\r\n");
}

TEST(TerminalRun, EndOfInputAtThePauseCountsAsABlankReply) {
  if (testingWindowsTool()) GTEST_SKIP() << TerminalUnderWine;
  const TerminalRun run = runOnTerminal(NoEntryFiles, "\x04");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.files.count("KORVENAL.dat"), 1u);
}

TEST(TerminalRun, TypedCommandRunsBeforeTheRunGoesOn) {
  if (testingWindowsTool()) GTEST_SKIP() << TerminalUnderWine;
  const TerminalRun run = runOnTerminal(NoEntryFiles, "touch typed.txt\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.files.count("typed.txt"), 1u);
  EXPECT_EQ(run.files.count("KORVENAL.dat"), 1u);
}

TEST(TerminalRun, SameScreenAsARedirectedRun) {
  if (testingWindowsTool()) GTEST_SKIP() << TerminalUnderWine;
  const std::map<std::string, std::string> files = {
      {"KORVENAL.inp", "0.01\r\n1 1\r\n1.0\r\n300\r\na.dat\r\n302\r\nb.dat\r\n"},
      {"a.dat", dataFile({row("300", "0", "0"), row("300", "10000", "10")})},
      {"b.dat", dataFile({row("302", "0", "0"), row("302", "10000", "8")})},
  };
  const TerminalRun onTerminal = runOnTerminal(files, "\n\n\n");
  RunSetup setup;
  setup.files = files;
  setup.input = "\n\n\n";
  const RunResult redirected = runTool(setup);
  EXPECT_EQ(onTerminal.status, 0);
  EXPECT_EQ(onTerminal.screen, redirected.out);
  EXPECT_EQ(onTerminal.files.at("KORVENAL.dat"), redirected.files.at("KORVENAL.dat"));
}

// On a terminal every message is on the screen before the pause waits: the
// user types each reply only after seeing the prompt, and the screen then
// holds every message of the entry.
TEST(TerminalRun, EachMessageShowsBeforeThePauseWaits) {
  const std::map<std::string, std::string> files = {
      {"KORVENAL.inp", "0.01\r\n1 1\r\n1.0\r\n300\r\na.dat\r\n"},
      {"a.dat", dataFile({row("300", "0", "0"), row("300", "10000", "10")})},
  };
  const TerminalRun run = runOnTerminalAnswering(files, PausePrompt, {"\n", "\n"});
  const std::string firstEntry = "Leyendo fichero: " + name50("a.dat") + "\r\nTemperatura:      300.000000" +
                                 "\r\n" + "\r\n" + name50("a.dat") + "\r\n=============" + "\r\n" +
                                 PausePrompt;
  EXPECT_EQ(run.answered, 2u);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.screen.substr(0, firstEntry.size()), firstEntry);
  EXPECT_EQ(run.screen.substr(run.screen.size() - PausePrompt.size() - 2), PausePrompt + "\r\n");
}

}  // namespace
}  // namespace korvenal::testing

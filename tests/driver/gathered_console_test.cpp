// Console output that does not go to a terminal is gathered and written in
// large blocks. These runs check that the bytes stay exactly those of a run
// that writes every message at once: standard output to a file, to a pipe and
// to the same file as standard error, with a failure after some output, with
// a pause command that writes to standard output itself, and with a script
// that waits for each question before it answers. A run through the system
// seam counts the writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "support/child_run.h"
#include "support/delegating_os.h"
#include "support/run_harness.h"
#include "support/run_text.h"

namespace korvenal::testing {
namespace {

using Files = std::map<std::string, std::string>;

const OutputTo EveryOutput[] = {OutputTo::File, OutputTo::Pipe, OutputTo::SameFileAsError};

std::string outputName(OutputTo output) {
  switch (output) {
    case OutputTo::File:
      return "file";
    case OutputTo::Pipe:
      return "pipe";
    case OutputTo::SameFileAsError:
      return "same file as standard error";
    case OutputTo::FullDevice:
      return "full device";
  }
  return "?";
}

// Entry 300 K on a.dat: its heading lines, up to and including the pause.
const std::string HeadingA300 = "Leyendo fichero: " + name50("a.dat") + "\r\nTemperatura:      300.000000" +
                                "\r\n" + "\r\n" + name50("a.dat") + "\r\n=============" + "\r\n" +
                                PausePrompt;

const std::string EndOfFileInA = "\r\nrun-time error F6501: READ(a.dat)\r\n- end of file (after line 2)\r\n";

// The data file has no "Comment,Time S" line: the header read meets the end
// of the file after the mass line is shown, while that line is still gathered.
TEST(GatheredConsole, FailureAfterSomeOutput) {
  RunSetup setup;
  setup.files = {{"KORVENAL.inp", "0.01\r\n1 1\r\n1.0\r\n300\r\na.dat\r\n"},
                 {"a.dat", "[Header]\r\nTITLE,no data\r\n"}};
  setup.input = "\n\n";
  const std::string shown = HeadingA300 + "\r\n masa(g):    1.000000E-02";
  for (const OutputTo output : EveryOutput) {
    setup.output = output;
    const RunResult result = runTool(setup);
    const bool shared = output == OutputTo::SameFileAsError;
    EXPECT_EQ(result.out, shared ? shown + EndOfFileInA + "\r\n" : shown + "\r\n") << outputName(output);
    EXPECT_EQ(result.err, shared ? "" : EndOfFileInA) << outputName(output);
    EXPECT_EQ(result.status, 1) << outputName(output);
    EXPECT_EQ(result.files, setup.files) << outputName(output);
  }
}

// Standard output on a full device: the first message fails and ends the
// run, before the data file it names is created.
TEST(GatheredConsole, FullDeviceEndsTheRunBeforeAFileIsCreated) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
  RunSetup setup;
  setup.files = {{"KORVENAL.inp", "0.01\r\n1 1\r\n1.0\r\n300\r\nnew.dat\r\n"}};
  setup.output = OutputTo::FullDevice;
  const RunResult result = runTool(setup);
  EXPECT_EQ(result.err, "\r\nrun-time error F6422: WRITE(CON)\r\n- no space left on the device\r\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.files, setup.files);
}

// The command at the first pause writes to the same standard output: its
// line comes after the prompt and before the messages that follow the pause.
TEST(GatheredConsole, PauseCommandWritesBetweenTheMessages) {
  RunSetup setup;
  setup.files = {{"KORVENAL.inp", "0.01\r\n1 1\r\n1.0\r\n300\r\na.dat\r\n"},
                 {"a.dat", dataFile({row("300", "0", "0"), row("300", "10000", "10")})}};
  setup.input = "echo from the command\n\n";
  // The command's own line end: the POSIX shell's LF, cmd.exe's CR LF.
  const std::string commandOutput = testingWindowsTool() ? "from the command\r\n" : "from the command\n";
  const std::string expected =
      HeadingA300 + commandOutput + "\r\n masa(g):    1.000000E-02" + "\r\nNo puntos totales:           2" +
      "\r\n     300.000000    0.000000E+00    0.000000E+00" +
      "\r\n     300.000000        1.000000       10.000000" +
      "\r\nNo de puntos para T =      300.000000           2" + "\r\n Puntos ordenados por el campo" +
      "\r\n No temperaturas           1\r\n" + PausePrompt + "\r\n";
  for (const OutputTo output : EveryOutput) {
    setup.output = output;
    const RunResult result = runTool(setup);
    EXPECT_EQ(result.out, expected) << outputName(output);
    EXPECT_EQ(result.err, "") << outputName(output);
    EXPECT_EQ(result.status, 0) << outputName(output);
    EXPECT_EQ(result.files.at("KORVENAL.dat"), " T/B    " + blanks(8) + " 1.00\r\n") << outputName(output);
  }
}

const std::string NamePrompt = "File name missing or blank - please enter file name\r\nUNIT 12? ";

// A script that answers each question only once it is shown, through pipes:
// the pause prompts, the name prompt of a blank data file name, and the rows
// of a data file read from the console, which the script types once the mass
// line is out. A question still gathered would never be answered (the run
// would hang); the bytes are those of the same run with all the answers in a
// file beforehand.
TEST(GatheredConsole, ScriptAnswersEachQuestionOnceShown) {
  const std::string rows = dataFile({row("302", "0", "0"), row("302", "10000", "8")});
  RunSetup setup;
  setup.files = {
      {"KORVENAL.inp", "0.01\r\n1 1\r\n1.0\r\n300\r\n" + blanks(50) + "\r\n302\r\nCON\r\n"},
      {"a.dat", dataFile({row("300", "0", "0"), row("300", "10000", "10")})},
  };
  const std::vector<std::string> prompts = {PausePrompt, NamePrompt, " masa(g):    1.000000E-02"};
  // The name, two pauses, then the console's rows once the second entry's
  // mass line is out; then standard input ends.
  const RunResult talked = runConversation(setup, prompts, {"a.dat\n", "\n", "\n", rows});
  setup.input = "a.dat\n\n\n" + rows;
  const RunResult redirected = runTool(setup);
  ASSERT_NE(talked.status, -1) << "the run waited for an answer to a question it had not shown:\n"
                               << talked.out;
  EXPECT_EQ(talked.out, redirected.out);
  EXPECT_EQ(talked.err, redirected.err);
  EXPECT_EQ(talked.status, redirected.status);
  EXPECT_EQ(talked.files, redirected.files);
  // The console's rows end with its input; the last pause then finds none.
  EXPECT_EQ(redirected.status, 1);
  EXPECT_NE(redirected.out.find("No de puntos para T =      302.000000           2"), std::string::npos);
}

// The run in a forked child through a system seam that counts the writes to
// standard output and claims it is or is not a terminal.
struct Counted {
  std::string out;
  int writes = 0;
  int status = -1;
};

class CountingOs final : public DelegatingOs {
 public:
  bool terminal = false;
  int writes = 0;
  int report = -1;  // where the count goes at the exit
  os::Transfer write(os::Handle handle, const unsigned char* from, std::int64_t count) override {
    if (handle == standardHandle(os::StandardStream::Output)) ++writes;
    return DelegatingOs::write(handle, from, count);
  }
  bool isTerminal(os::Handle handle) override {
    return handle == standardHandle(os::StandardStream::Output) ? terminal : DelegatingOs::isTerminal(handle);
  }
  [[noreturn]] void exitProcess(int status) override {
    (void)!::write(report, &writes, sizeof writes);
    DelegatingOs::exitProcess(status);
  }
};

Counted runCounting(const Files& files, bool terminal) {
  int counts[2];
  if (pipe(counts) != 0) return {};
  CountingOs counting;
  counting.terminal = terminal;
  counting.report = counts[1];
  const ChildRun run = runInChild(files, counting);
  ::close(counts[1]);
  Counted counted;
  if (::read(counts[0], &counted.writes, sizeof counted.writes) != sizeof counted.writes) counted.writes = -1;
  ::close(counts[0]);
  counted.status = run.status;
  counted.out = run.out;
  return counted;
}

// Ten entries of twenty rows: about 30 messages per entry, 11 pauses. With
// standard output redirected the console makes one write per pause and one
// at the end (standard input is the null device, so every pause goes on);
// on a terminal it writes every message as it comes. The bytes are the same.
TEST(GatheredConsole, RedirectedCampaignWritesAFewBlocksPerPause) {
  Files files;
  std::string control = "0.01\r\n2 1\r\n1.0 2.0\r\n";
  for (int i = 0; i < 10; ++i) {
    const std::string temperature = std::to_string(300 + i);
    const std::string name = "t" + temperature + ".dat";
    std::vector<std::string> rows;
    for (int k = 0; k < 20; ++k) {
      rows.push_back(row(temperature, std::to_string(1000 * k), std::to_string(k * (20 - i))));
    }
    files[name] = dataFile(rows);
    control += temperature + "\r\n" + name + "\r\n";
  }
  files["KORVENAL.inp"] = control;
  const Counted gathered = runCounting(files, false);
  const Counted direct = runCounting(files, true);
  constexpr int Pauses = 11;
  ASSERT_EQ(direct.status, 0);
  EXPECT_EQ(gathered.status, 0);
  EXPECT_EQ(gathered.out, direct.out);
  EXPECT_EQ(gathered.writes, Pauses + 1);
  // Each message is a line of its own, shown with one write (two with the
  // line end of the line before it).
  int lines = 0;
  for (std::size_t at = direct.out.find("\r\n"); at != std::string::npos;
       at = direct.out.find("\r\n", at + 2))
    ++lines;
  EXPECT_GT(lines, 300);
  EXPECT_GE(direct.writes, lines);
}

}  // namespace
}  // namespace korvenal::testing

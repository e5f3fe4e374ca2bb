// Whole runs where the platform decides: reserved device names reached
// through the system's own devices, and commands at a pause run by the
// Windows command interpreter. The cases for the Windows tool skip on the
// native one; the device cases common to both run everywhere.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/run_harness.h"
#include "support/run_text.h"

namespace korvenal::testing {
namespace {

// The end-of-file report; a device's report names no line.
std::string endOfFileReport(const std::string& head) {
  return "\r\nrun-time error " + head + ")\r\n- end of file\r\n";
}

// The counts of kept rows, in the order the console shows them.
std::vector<int> keptCounts(const std::string& out) {
  const std::string label = "\r\nNo puntos totales: ";
  std::vector<int> counts;
  for (std::size_t at = out.find(label); at != std::string::npos; at = out.find(label, at + 1)) {
    counts.push_back(std::stoi(out.substr(at + label.size(), 11)));
  }
  return counts;
}

std::string rows(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back(row("300", std::to_string(10000 * i), std::to_string(i)));
  return dataFile(lines);
}

const std::string NoEntries = "0.5\r\n1 1\r\n2.5\r\n";
const std::string NoEntriesOut = " No temperaturas           0\r\n" + PausePrompt + "\r\n";
const std::string NoEntriesTable = " T/B    " + blanks(8) + " 2.50\r\n";

// The null device by any of its names: the data file ends at once and no
// file is made.
TEST(DeviceRun, NullDeviceNamesAreEmptyDataFiles) {
  struct Case {
    std::string shown;  // the name the report shows
    std::string given;
  };
  const Case cases[] = {{"NUL", "NUL"}, {"Nul", "Nul.txt"}};
  for (const Case& c : cases) {
    RunSetup setup;
    setup.files = {{"KORVENAL.inp", "1\r\n0 1\r\n\r\n300\r\n" + c.given + "\r\n"}};
    const RunResult result = runTool(setup);
    EXPECT_EQ(result.err, endOfFileReport("F6501: READ(" + c.shown)) << c.given;
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.files.size(), 1u) << c.given;
  }
}

// A data file named CON is read from the console input after the pause's
// reply; its end is the end of the console input, so the last pause finds
// nothing to read.
TEST(DeviceRun, ConsoleAsDataFile) {
  RunSetup setup;
  setup.files = {{"KORVENAL.inp", "1\r\n0 1\r\n\r\n300\r\nCON\r\n"}};
  setup.input = "\n" + rows(2);
  const RunResult result = runTool(setup);
  EXPECT_EQ(keptCounts(result.out), std::vector<int>{2}) << result.out;
  EXPECT_NE(result.out.find("\r\n" + name50("CON") + "\r\n============="), std::string::npos);
  EXPECT_EQ(result.err, endOfFileReport("F6501: WRITE(CON"));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.files.size(), 1u);
}

// PRN, LPT1 to LPT4 and COM2 to COM4 reach the system device of that name;
// COM1, AUX and LINE the device COM1. Wine's devices are links in its
// prefix, pointed here at files of the run's directory; PRN is the first
// printer there.
TEST(WindowsRun, PrinterAndSerialNamesReachTheirSystemDevices) {
  if (!testingWindowsTool()) GTEST_SKIP() << "the system devices of these names exist on Windows only";
  RunSetup setup;
  setup.files = {{"KORVENAL.inp",
                  "1\r\n0 1\r\n\r\n300\r\nPRN\r\n300\r\nLPT1\r\n300\r\nLPT2\r\n300\r\nCOM1\r\n"
                  "300\r\nAUX.dat\r\n300\r\nline\r\n300\r\ncom3.log\r\n"},
                 {"port1.dat", rows(1)},
                 {"port2.dat", rows(2)},
                 {"serial1.dat", rows(3)},
                 {"serial3.dat", rows(4)}};
  setup.deviceLinks = {
      {"lpt1", "port1.dat"}, {"lpt2", "port2.dat"}, {"com1", "serial1.dat"}, {"com3", "serial3.dat"}};
  setup.input = std::string(8, '\n');
  const RunResult result = runTool(setup);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(keptCounts(result.out), (std::vector<int>{1, 1, 2, 3, 3, 3, 4})) << result.out;
  EXPECT_EQ(result.files.size(), 6u);  // the table and nothing named after a device
}

// A reply of two or more characters runs through the interpreter of COMSPEC
// with "/c"; its output arrives in order between the run's own lines.
TEST(WindowsRun, PauseCommandRunsThroughCmd) {
  if (!testingWindowsTool()) GTEST_SKIP() << "Windows command interpreter commands";
  RunSetup setup;
  setup.files = {{"KORVENAL.inp", NoEntries}};
  setup.input = "echo made>made.txt&& echo shown  \t\n";
  const RunResult result = runTool(setup);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, " No temperaturas           0\r\n" + PausePrompt + "shown\r\n\r\n");
  EXPECT_EQ(result.files,
            (std::map<std::string, std::string>{
                {"KORVENAL.inp", NoEntries}, {"KORVENAL.dat", NoEntriesTable}, {"made.txt", "made\r\n"}}));
}

// Without COMSPEC, or when it names no program, "cmd.exe" is looked for in
// the current directory and then on PATH.
TEST(WindowsRun, CmdOnPathWhenComspecIsUnsetOrMissing) {
  if (!testingWindowsTool()) GTEST_SKIP() << "Windows command interpreter commands";
  for (const std::string prelude : {"set COMSPEC=&&", "set COMSPEC=Z:\\nowhere\\cmd.exe&&"}) {
    RunSetup setup;
    setup.files = {{"KORVENAL.inp", NoEntries}};
    setup.input = "type nul >made.txt\n";
    setup.windowsPrelude = prelude;
    const RunResult result = runTool(setup);
    EXPECT_EQ(result.status, 0) << prelude;
    EXPECT_EQ(result.err, "") << prelude;
    EXPECT_EQ(result.out, NoEntriesOut) << prelude;
    EXPECT_EQ(result.files.count("made.txt"), 1u) << prelude;
  }
}

}  // namespace
}  // namespace korvenal::testing

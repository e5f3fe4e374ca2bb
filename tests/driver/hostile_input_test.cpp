// Hostile inputs from outside: huge lines and values, stray NUL and Ctrl-Z
// bytes, a folder or 100 MB of NUL bytes where a data file belongs, empty
// files, far too many entries, over-long names, the largest repeat counts and
// endless exponents. Each run must end with its outcome (the exact table, or
// the exact failure report and status 1) and never crash. The big inputs are
// made here, never committed, and written in pieces to files that the run's
// directory links to, so that this process stays small: the tool's peak
// memory, checked against a generous bound after each run, is measured on
// children that start as copies of it.
#include <gtest/gtest.h>

#include <string>

#include "support/big_inputs.h"
#include "support/run_harness.h"
#include "support/run_text.h"
#include "support/whole_run.h"

namespace korvenal::testing {
namespace {

class HostileInput : public BigInputTest {};

RunSetup twoIsotherms(const std::string& control, const std::string& data300, const std::string& data302) {
  RunSetup setup;
  setup.files = {{"KORVENAL.inp", control}, {"a300.dat", data300}, {"a302.dat", data302}};
  setup.input = "\n\n\n";
  return setup;
}

// The run failed with status 1 and exactly this report, before the table.
void expectReport(const RunResult& result, const std::string& expectedReport) {
  expectFails(result, 1, expectedReport);
  EXPECT_EQ(result.files.count("KORVENAL.dat"), 0u);
}

// A last row followed by 100 MB of further values without a line end: the
// row's seven values are taken and the rest of its line is passed over.
TEST_F(HostileInput, HundredMegabyteLineWithoutLineEndIsPassedOver) {
  RunSetup setup = twoIsotherms(WorkedControl, "", Worked302);
  linkBigFile(setup, "a300.dat", Worked300 + row("300.00", "30000", "30"), ",123456789", HundredMegabytes);
  RunResult result = runWithinMemoryBound(setup);
  expectSucceeds(result, WorkedTable);
  EXPECT_NE(result.out.find("No puntos totales:           4"), std::string::npos);
}

// Values of a million digits and exponents of ten million digits are read
// whole in fixed storage: beyond the double range they are 6102, far below
// it they are zero, and an integer of a million digits is 6100.
TEST_F(HostileInput, EndlessDigitsEndWithTheirRangeFailures) {
  constexpr std::size_t Million = 1000000;
  constexpr std::size_t TenMillion = 10000000;
  const std::string rest = "\r\n1.0 1.25\r\n300\r\na300.dat\r\n";
  // The message names the value's first 40 bytes and the line it stands on.
  const auto doubleRange = [](const std::string& where) {
    return report("F6102: READ(KORVENAL.inp", "real value out of double-precision range" + where);
  };
  const auto integerRange = [](const std::string& where) {
    return report("F6100: READ(KORVENAL.inp", "integer value out of range" + where);
  };
  struct Case {
    std::string head;    // the control file up to the digits
    std::size_t length;  // its length with the digits
    std::string tail;    // after the digits
    std::string report;
  };
  const std::string nines = std::string(40, '9') + "...\"";
  const Case cases[] = {
      // a mass of a million digits
      {"9", Million, "\r\n2 1" + rest, doubleRange(" \"" + nines + " (line 1)")},
      // an exponent of ten million digits
      {"1E", 2 + TenMillion, "\r\n2 1" + rest, doubleRange(" \"1E" + nines.substr(2) + " (line 1)")},
      // a field count of a million digits
      {"0.01\r\n9", 7 + Million, " 1" + rest, integerRange(" \"" + nines + " (line 2)")},
      // a sweep sign of ten million digits
      {"0.01\r\n2 -", 9 + TenMillion, rest, integerRange(" \"-" + nines.substr(1) + " (line 2)")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    RunSetup setup = twoIsotherms("", Worked300, Worked302);
    linkBigFile(setup, "KORVENAL.inp", c.head, "9", c.length, c.tail);
    expectReport(runWithinMemoryBound(setup), c.report);
  }
}

// A temperature of a million significant digits and a field with an exponent
// of ten million digits that makes it zero still give the table.
TEST_F(HostileInput, EndlessDigitsThatFitAreRead) {
  RunSetup setup = twoIsotherms("", "", Worked302);
  linkBigFile(setup, "KORVENAL.inp", "0.01\r\n2 1\r\n1.0 1.25\r\n300.", "0", 20 + 1000000,
              "1\r\na300.dat\r\n302\r\na302.dat\r\n");
  const std::string lastRow = row("300", "5E-", "9");
  const std::size_t split = lastRow.find("E-") + 2;
  linkBigFile(setup, "a300.dat", Worked300 + lastRow.substr(0, split), "3",
              Worked300.size() + split + 10000000, lastRow.substr(split) + "\r\n");
  RunResult result = runWithinMemoryBound(setup);
  // The last row's field is 0 (below 100 Oe, so its moment is 0 too): a falling
  // step that the rising branch does not keep.
  expectSucceeds(result, WorkedTable);
}

// The largest repeat counts give their value to the targets of one read and
// the rest are dropped; one more is out of range.
TEST_F(HostileInput, LargestRepeatCountsEndWithTheirRead) {
  const std::string control =
      "2147483647*0.01\r\n2147483647*1\r\n2147483647*1.0\r\n2147483647*300\r\na300.dat\r\n302\r\na302."
      "dat\r\n";
  RunResult result = runWithinMemoryBound(twoIsotherms(control, Worked300, Worked302));
  expectSucceeds(result, " T/B    " + blanks(8) + " 1.00\r\n" + " 301.000" + blanks(2) + "     50.000\r\n");

  RunResult beyond = runWithinMemoryBound(twoIsotherms("2147483648*0.01\r\n", Worked300, Worked302));
  expectReport(beyond,
               report("F6100: READ(KORVENAL.inp", "integer value out of range \"2147483648\" (line 1)"));
}

// NUL and Ctrl-Z bytes after the content of every line are ordinary bytes:
// values that are never converted, the rest of a header line, the end of a
// file name (a name stops at a NUL). A NUL or Ctrl-Z among an integer's
// digits ends it.
TEST_F(HostileInput, NulAndCtrlZEverywhereLeaveTheTable) {
  const std::string junk("\0\x1a\0\x1a", 4);
  const auto withJunk = [&](const std::string& file) {
    std::string out;
    std::size_t from = 0;
    for (std::size_t at; (at = file.find("\r\n", from)) != std::string::npos; from = at + 2) {
      out += file.substr(from, at - from) + "," + junk + "\r\n";
    }
    return out;
  };
  const std::string control = "0.01 " + junk + "\r\n2" + junk + "9 1 " + junk + "\r\n1.0 1.25 " + junk +
                              "\r\n300 " + junk + "\r\na300.dat" + junk + "\r\n302 " + junk + "\r\na302.dat" +
                              junk + "\r\n";
  RunResult result = runWithinMemoryBound(twoIsotherms(control, withJunk(Worked300), withJunk(Worked302)));
  expectSucceeds(result, WorkedTable);
}

// Ctrl-Z inside the fixed-column mass field is the end of the file.
TEST_F(HostileInput, CtrlZInTheMassFieldEndsTheFile) {
  RunResult result = runWithinMemoryBound(twoIsotherms(
      "0\r\n2 1\r\n1.0 1.25\r\n300\r\na300.dat\r\n", dataFile({row("300", "0", "0")}, "1.5\x1a"), Worked302));
  expectReport(result, report("F6501: READ(a300.dat", "end of file (after line 3)"));
}

// Data files that cannot give a header: a folder, 100 MB of NUL bytes (one
// line without a line end), an empty file; an empty control file.
TEST_F(HostileInput, DataFilesWithoutAHeaderEndTheRun) {
  RunSetup folder = twoIsotherms(WorkedControl, "", Worked302);
  folder.files.erase("a300.dat");
  folder.folders = {"a300.dat"};
  expectReport(runWithinMemoryBound(folder), report("F6414: OPEN(a300.dat", "access to the file denied"));

  RunSetup nulBytes = twoIsotherms(WorkedControl, "", Worked302);
  linkBigFile(nulBytes, "a300.dat", "", std::string(1, '\0'), HundredMegabytes);
  expectReport(runWithinMemoryBound(nulBytes), report("F6501: READ(a300.dat", "end of file (after line 1)"));
  expectReport(runWithinMemoryBound(twoIsotherms(WorkedControl, "", Worked302)),
               report("F6501: READ(a300.dat", "end of file"));
  expectReport(runWithinMemoryBound(twoIsotherms("", Worked300, Worked302)),
               report("F6501: READ(KORVENAL.inp", "end of file"));
}

// 10 000 entries: the first 100 are read, the rest never. Alternating 300 and
// 302 gives the same value for every neighbouring pair.
TEST_F(HostileInput, TenThousandEntriesReadTheFirstHundred) {
  std::string control = "0.01\r\n2 1\r\n1.0 1.25\r\n";
  for (int i = 0; i < 10000; ++i) control += i % 2 == 0 ? "300\r\na300.dat\r\n" : "302\r\na302.dat\r\n";
  RunSetup setup = twoIsotherms(control, Worked300, Worked302);
  setup.input = std::string(101, '\n');
  RunResult result = runWithinMemoryBound(setup);
  std::string table = WorkedHeader;
  for (int i = 0; i < 99; ++i) table += WorkedRow;
  expectSucceeds(result, table);
  EXPECT_NE(result.out.find(" No temperaturas         100"), std::string::npos);
}

// A name line of 300 characters names the file by its first 50; a blank name
// resolved from an argument of 300 characters keeps 259 of them, too long
// for the file system. What the system calls that name decides the failure:
// a name it does not accept here, a file not found under wine (error 2).
TEST_F(HostileInput, NamesOfThreeHundredCharacters) {
  const std::string longName(300, 'n');
  RunResult result =
      runWithinMemoryBound(twoIsotherms("0.01\r\n2 1\r\n1.0 1.25\r\n300\r\n" + longName + "\r\n", "", ""));
  expectReport(result, report("F6501: READ(" + longName.substr(0, 50), "end of file"));
  EXPECT_EQ(result.files.count(longName.substr(0, 50)), 1u);

  RunSetup blank = twoIsotherms("0.01\r\n2 1\r\n1.0 1.25\r\n300\r\n\r\n", "", "");
  blank.arguments = {longName};
  // The system decides: a name this long is refused here, and not found under wine.
  if (testingWindowsTool()) {
    expectReport(runWithinMemoryBound(blank),
                 report("F6416: OPEN(" + longName.substr(0, 259), "file or folder not found"));
  } else {
    expectReport(runWithinMemoryBound(blank), report("F6412: OPEN(" + longName.substr(0, 259),
                                                     "file name or request not accepted by the system"));
  }
}

}  // namespace
}  // namespace korvenal::testing

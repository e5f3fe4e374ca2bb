// The failure report: its pieces, when a failure comes back instead, and how
// the run ends (status, release of the units, a report during the release).
#include "runtime/failure.h"

#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/console.h"
#include "runtime/units.h"
#include "support.h"

namespace korvenal {
namespace {

using testing::report;
using testing::runInChild;
using Pieces = std::vector<std::string>;

// Each piece reaches standard error in a write of its own, bytes exact.
TEST(FailureReport, WritesEachPieceAsItStands) {
  struct Case {
    Pieces expected;
    RunFailure failure;
  };
  const Case cases[] = {
      {{"\r\n", "run-time error ", "F", "6501", ": READ(", "KORVENAL.inp", ")\r\n- ", "end of file", "\r\n"},
       {'F', 6501, Statement::Read, "KORVENAL.inp", "end of file"}},
      {{"\r\n", "run-time error ", "F", "6422", ": WRITE(", "KORVENAL.dat", ")\r\n- ", "disk", "\r\n"},
       {'F', 6422, Statement::Write, "KORVENAL.dat", "disk"}},
      {{"\r\n", "run-time error ", "F", "6501", ": OPEN(", ")\r\n- ", "eof", "\r\n"},
       {'F', 6501, Statement::Open, "", "eof"}},
      {{"\r\n", "run-time error ", "F", "0042", ": CLOSE(", "a b", ")\r\n", "\r\n"},
       {'F', 42, Statement::Close, "a b", ""}},
      {{"\r\n", "run-time error ", "M", "6103", ": MATH\r\n- ", "floating-point error: ", "divide by zero",
        "\r\n"},
       {'M', 6103, Statement::Math, "", "floating-point error: divide by zero"}},
  };
  for (const Case& c : cases) {
    testing::ScriptedConsoleOs fake;
    {
      testing::Installed installed(fake);
      writeReport(c.failure);
    }
    EXPECT_EQ(fake.errPieces, c.expected) << c.failure.number;
    EXPECT_EQ(fake.out, "");
  }
}

// The reader's handling decides what comes back; nothing is reported then.
TEST(ReadHandling, HandledOutcomesComeBack) {
  struct Case {
    ReadOutcome outcome;
    ReadHandling handling;
  };
  const Case cases[] = {
      {ReadOutcome::ok(), ReadHandling::NoHandling},
      {ReadOutcome::endOfFile(6501, 4), ReadHandling::AllHandled},
      {ReadOutcome::endOfFile(6405, 4), ReadHandling::EndHandled},
      {ReadOutcome::error(6103, 2), ReadHandling::AllHandled},
      {ReadOutcome::error(6500, 7), ReadHandling::AllHandled},
  };
  testing::ScriptedConsoleOs fake;
  testing::Installed installed(fake);
  for (const Case& c : cases) {
    const ReadOutcome back = applyReadHandling(c.outcome, c.handling, "x.dat");
    EXPECT_EQ(back, c.outcome);
    EXPECT_EQ(back.line, c.outcome.line);
  }
  EXPECT_TRUE(fake.errPieces.empty());
}

// The catalogue: every failure with the message its report shows, written
// out by hand, so that a changed number or message is caught here.
TEST(FailureCatalogue, EveryFailureHasItsMessage) {
  struct Case {
    int number;
    std::string_view message;
  };
  const Case failures[] = {
      {6100, "integer value out of range"},
      {6101, "invalid integer value"},
      {6102, "real value out of double-precision range"},
      {6103, "invalid real value"},
      {6104, "real value out of single-precision range"},
      {6302, "second # in an integer in base notation"},
      {6303, "base of an integer not in 2 to 36"},
      {6405, "read past the end of the file"},
      {6407, "typed line too long"},
      {6412, "file name or request not accepted by the system"},
      {6413, "file already connected to another unit"},
      {6414, "access to the file denied"},
      {6415, "file already exists"},
      {6416, "file or folder not found"},
      {6417, "too many open files"},
      {6418, "file could not be opened"},
      {6421, "write refused: no write access or file locked"},
      {6422, "no space left on the device"},
      {6423, "write failed or incomplete"},
      {6500, "system read failed"},
      {6501, "end of file"},
      {6502, "repeat count below 1"},
      {6503, "repeat count given twice"},
      {6504, "quoted or parenthesised value given for a number"},
  };
  for (const Case& c : failures) EXPECT_EQ(failureMessage(c.number), c.message) << c.number;
  EXPECT_EQ(std::size(FailureMessages), std::size(failures));
  EXPECT_EQ(failureMessage(6000), "input or output failure");
  // The refusal of a control file's field count names the limit it is given.
  EXPECT_EQ(tooManyFieldsMessage(20).view(), "at most 20 fields are allowed");
  EXPECT_EQ(tooManyFieldsMessage(7).view(), "at most 7 fields are allowed");

  const Case faults[] = {{6101, "invalid"}, {6103, "divide by zero"}, {6104, "overflow"}};
  for (const Case& c : faults) EXPECT_EQ(faultName(c.number), c.message) << c.number;
  EXPECT_EQ(std::size(FaultNames), std::size(faults));
}

// The companions' messages show a value as the failure report does, and
// word every system status.
TEST(MessageText, ValuesAndStatusesInWords) {
  EXPECT_EQ(shownValue("4x"), "4x");
  EXPECT_EQ(shownValue("a\tb\x1b", true), "a\\x09b\\x1B...");
  EXPECT_EQ(shownValue(std::string(41, '7')), std::string(40, '7') + "...");
  const std::pair<os::Status, std::string_view> statuses[] = {
      {os::Status::Ok, "done"},
      {os::Status::NotFound, "no such file or folder"},
      {os::Status::AccessDenied, "access denied"},
      {os::Status::Exists, "the name is taken"},
      {os::Status::TooManyOpenFiles, "too many open files"},
      {os::Status::NoSpace, "no space left on the device"},
      {os::Status::InvalidArgument, "the system does not accept the name"},
      {os::Status::Other, "the system refused"},
  };
  for (const auto& [status, words] : statuses) EXPECT_EQ(statusText(status), words);
}

// Outcomes the handling does not take back end the run with status 1 and
// the READ report on standard error only.
TEST(ReadHandling, OtherOutcomesEndTheRun) {
  struct Case {
    std::string expected;
    ReadOutcome outcome;
    ReadHandling handling;
    std::string unit = "KORVENAL.inp";
    FaultyText text = {};  // the faulty value the read kept
  };
  const Case cases[] = {
      {report('F', "6501", ": READ(", "KORVENAL.inp", "end of file (after line 3)"),
       ReadOutcome::endOfFile(6501, 3), ReadHandling::NoHandling},
      {report('F', "6103", ": READ(", "KORVENAL.inp", "invalid real value (line 3)"),
       ReadOutcome::error(6103, 3), ReadHandling::EndHandled},
      {report('F', "6405", ": READ(", "KORVENAL.inp", "read past the end of the file (after line 3)"),
       ReadOutcome::endOfFile(6405, 3), ReadHandling::NoHandling},
      // The faulty value in quotes: bytes outside printable ASCII as \xHH,
      // cut at 40 bytes with "..."; no line at all for a device (line 0).
      {report('F', "6101", ": READ(", "KORVENAL.inp", "invalid integer value \"4x\" (line 2)"),
       ReadOutcome::error(6101, 2), ReadHandling::NoHandling, "KORVENAL.inp", keepFaultyText("4x", 2)},
      {report('F', "6103", ": READ(", "CON", "invalid real value \"a\\x09b\\xFF\""),
       ReadOutcome::error(6103, 0), ReadHandling::NoHandling, "CON", keepFaultyText("a\tb\xff", 4)},
      {report('F', "6103", ": READ(", "KORVENAL.inp",
              "invalid real value \"" + std::string(40, '7') + "...\" (line 12)"),
       ReadOutcome::error(6103, 12), ReadHandling::NoHandling, "KORVENAL.inp",
       keepFaultyText(std::string(40, '7'), 1000)},
  };
  for (const Case& c : cases) {
    const testing::ChildRun run =
        runInChild([&] { applyReadHandling(c.outcome, c.handling, c.unit, c.text); });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.expected);
    EXPECT_EQ(run.out, "");
  }
}

// exitRun releases every unit (a created file stays) and ends with the status given.
class EndOfRun : public testing::InTempDir {};

TEST_F(EndOfRun, ReleasesUnitsAndEndsWithTheStatus) {
  const testing::ChildRun run = runInChild([] {
    connectUnit(10, "kept.dat", 8);
    exitRun(3);
  });
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(std::filesystem::exists(dir / "kept.dat"));
}

// A report while a console line is pending starts on a line of its own; the
// release then ends the console's line.
TEST_F(EndOfRun, PendingConsoleLineIsEndedAfterTheReport) {
  const testing::ChildRun run = runInChild([] {
    console().linePending = true;
    failUnhandled(6416, Statement::Open, "x.dat");
  });
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, report('F', "6416", ": OPEN(", "x.dat", "file or folder not found"));
  EXPECT_EQ(run.out, "\r\n");
}

// A write failing while the end-of-run release runs is reported as CLOSE,
// does not end the process again (the status stays the one it was ending
// with), and stops the release: later units keep their text unwritten.
TEST_F(EndOfRun, FailureDuringReleaseStopsIt) {
  const testing::ChildRun run = runInChild([] {
    struct FullDisk : DelegatingOs {
      os::Handle full = os::InvalidHandle;
      os::Transfer write(os::Handle handle, const unsigned char* from, std::int64_t count) override {
        if (handle == full) return {0, os::Status::NoSpace};
        return DelegatingOs::write(handle, from, count);
      }
    } fake;
    testing::Installed installed(fake);
    connectUnit(11, "t.dat", 5);
    connectUnit(12, "u.dat", 5);
    fake.full = connectedUnit(11).handle;
    for (int number : {11, 12}) {
      Unit& unit = connectedUnit(number);
      unit.output.buffer[0] = 'a';
      unit.output.used = 1;
    }
    exitRun(0);
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, report('F', "6422", ": CLOSE(", "t.dat", "no space left on the device"));
  EXPECT_EQ(testing::readFile(dir / "u.dat"), "");
}

}  // namespace
}  // namespace korvenal

// The failure report: its pieces, when a failure comes back instead, and how
// the run ends (status, release of the units, a report during the release).
#include "runtime/failure.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/console.h"
#include "runtime/run_end.h"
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
      writeReport(testing::testRun(), c.failure);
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
    const ReadOutcome back = applyReadHandling(testing::testRun(), c.outcome, c.handling, "x.dat");
    EXPECT_EQ(back, c.outcome);
    EXPECT_EQ(back.line, c.outcome.line);
  }
  EXPECT_TRUE(fake.errPieces.empty());
}

// Every failure of the catalogue, reported as a statement nothing takes back
// is: the report names the failure's own number and its own message. A
// look-up that finds another entry's message, or none, fails here.
TEST(FailureCatalogue, EachReportNamesItsNumberWithItsMessage) {
  for (const CatalogueEntry& entry : FailureMessages) {
    const testing::ChildRun run =
        runInChild([&] { failUnhandled(testing::testRun(), entry.number, Statement::Open, "x.dat"); });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              report('F', std::to_string(entry.number), ": OPEN(", "x.dat", std::string(entry.message)));
  }
  // A number that is in no list still gets a report.
  const testing::ChildRun unknown =
      runInChild([] { failUnhandled(testing::testRun(), 6000, Statement::Read, "x.dat"); });
  EXPECT_EQ(unknown.err, report('F', "6000", ": READ(", "x.dat", "input or output failure"));
}

// Each arithmetic fault is reported with the letter M, its own number and
// its own name.
TEST(FailureCatalogue, EachFaultReportNamesItsNumberWithItsName) {
  for (const CatalogueEntry& entry : FaultNames) {
    const testing::ChildRun run =
        runInChild([&] { failArithmetic(testing::testRun(), static_cast<ArithmeticFault>(entry.number)); });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "\r\nrun-time error M" + std::to_string(entry.number) +
                           ": MATH\r\n- floating-point error: " + std::string(entry.message) + "\r\n");
  }
}

// No two failures, and no two system statuses, share their words: a report
// or a message must tell the causes apart, and none may read as a number
// that is in no list.
TEST(FailureCatalogue, EveryCauseHasWordsOfItsOwn) {
  std::set<std::string_view> messages = {UnknownFailureMessage};
  for (const CatalogueEntry& entry : FailureMessages) {
    EXPECT_FALSE(entry.message.empty()) << entry.number;
    EXPECT_TRUE(messages.insert(entry.message).second) << entry.number << " shares " << entry.message;
  }
  std::set<std::string_view> words;
  for (int status = 0; status <= static_cast<int>(os::Status::Other); ++status) {
    const std::string_view text = statusText(static_cast<os::Status>(status));
    EXPECT_FALSE(text.empty()) << status;
    EXPECT_TRUE(words.insert(text).second) << status << " shares " << text;
  }
}

// The refusal of a control file's field count names the limit it is given.
TEST(FailureCatalogue, TooManyFieldsNamesTheLimit) {
  EXPECT_EQ(tooManyFieldsMessage(20).view(), "at most 20 fields are allowed");
  EXPECT_EQ(tooManyFieldsMessage(7).view(), "at most 7 fields are allowed");
}

// The companions' messages show a value as the failure report does.
TEST(MessageText, ValuesAsTheReportShowsThem) {
  EXPECT_EQ(shownValue("4x"), "4x");
  EXPECT_EQ(shownValue("a\tb\x1b", true), "a\\x09b\\x1B...");
  EXPECT_EQ(shownValue(std::string(41, '7')), std::string(40, '7') + "...");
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
        runInChild([&] { applyReadHandling(testing::testRun(), c.outcome, c.handling, c.unit, c.text); });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.expected);
    EXPECT_EQ(run.out, "");
  }
}

// exitRun releases every unit (a created file stays) and ends with the status given.
class EndOfRun : public testing::InTempDir {};

TEST_F(EndOfRun, ReleasesUnitsAndEndsWithTheStatus) {
  const testing::ChildRun run = runInChild([] {
    connectUnit(testing::testRun(), 10, "kept.dat", 8);
    exitRun(testing::testRun(), 3);
  });
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(std::filesystem::exists(dir / "kept.dat"));
}

// A report while a console line is pending starts on a line of its own; the
// release then ends the console's line.
TEST_F(EndOfRun, PendingConsoleLineIsEndedAfterTheReport) {
  const testing::ChildRun run = runInChild([] {
    console(testing::testRun()).linePending = true;
    failUnhandled(testing::testRun(), 6416, Statement::Open, "x.dat");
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
    connectUnit(testing::testRun(), 11, "t.dat", 5);
    connectUnit(testing::testRun(), 12, "u.dat", 5);
    fake.full = connectedUnit(testing::testRun(), 11).handle;
    for (int number : {11, 12}) {
      Unit& unit = connectedUnit(testing::testRun(), number);
      unit.output.buffer[0] = 'a';
      unit.output.used = 1;
    }
    exitRun(testing::testRun(), 0);
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, report('F', "6422", ": CLOSE(", "t.dat", "no space left on the device"));
  EXPECT_EQ(testing::readFile(dir / "u.dat"), "");
}

}  // namespace
}  // namespace korvenal

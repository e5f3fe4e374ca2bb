// The run's state: a run made again in the same process with a fresh state
// does what the first run did, whatever state the first one left.
#include "runtime/run_state.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "support.h"

namespace korvenal {
namespace {

class RunStateTest : public testing::InTempDir {};

// A short run on `run` through every part of its state: the command line
// names the data file of a blank name field, the unit writes a line, the
// console shows a message whose line end is still pending, and the run ends
// with status 3 through the release of its units.
void shortRun(RunState& run) {
  char program[] = "korvenal";
  char name[] = "b.dat";
  char* arguments[] = {program, name, nullptr};
  os::setCommandLine(2, arguments);
  connectUnit(run, 10, "          ", 10);
  TableWriter& table = connectedUnit(run, 10).output;
  putText(table, "row", 3);
  finishWrite(table, false);
  beginMessage(console(run));
  addText(console(run), "shown");
  endMessage(console(run));
  exitRun(run, 3);
}

// The first run's end is taken over: a second run is made on a fresh state,
// and its end is the process's real end. A part of the state the first run
// left that reached the second (a unit still connected, an argument taken,
// the release done, the run ending) makes the second run differ: another
// name, a lost line, another status.
struct RunAgainAtTheEnd : DelegatingOs {
  void exitProcess(int status) override {
    if (ended) DelegatingOs::exitProcess(status == firstStatus ? status : 99);
    ended = true;
    firstStatus = status;
    static RunState second;
    shortRun(second);
  }
  bool ended = false;
  int firstStatus = -1;
};

TEST_F(RunStateTest, ARunOnAFreshStateDoesWhatTheFirstDid) {
  const testing::ChildRun once = runInChild([] { shortRun(testing::testRun()); });
  ASSERT_EQ(once.status, 3);
  ASSERT_EQ(once.out, "shown\r\n");
  ASSERT_EQ(testing::readFile(dir / "b.dat"), "row\r\n");

  std::filesystem::remove(dir / "b.dat");
  const testing::ChildRun twice = runInChild([] {
    RunAgainAtTheEnd again;
    os::replaceSystem(&again);
    shortRun(testing::testRun());
  });
  EXPECT_EQ(twice.status, 3);
  EXPECT_EQ(twice.err, "");
  EXPECT_EQ(twice.out, once.out + once.out);
  EXPECT_EQ(testing::readFile(dir / "b.dat"), "row\r\n");
}

// Shows `text` as one message on `run`'s console.
void show(RunState& run, std::string_view text) {
  beginMessage(console(run));
  addText(console(run), text);
  endMessage(console(run));
}

// A seam whose exit comes back, as the whole-run fuzz target's does: the
// run is then over, and nothing after the failure that ended it happens. The
// report and the release are written once; a later connection opens and
// creates nothing, a later message shows nothing, a later failure reports
// nothing, and the status stays the one the run ended with.
struct ExitComesBack : DelegatingOs {
  void exitProcess(int status) override { statuses.push_back(status); }
  std::vector<int> statuses;
};

TEST_F(RunStateTest, AfterAnExitThatComesBackTheRunDoesNothing) {
  const testing::ChildRun child = runInChild([] {
    ExitComesBack seam;
    os::replaceSystem(&seam);
    RunState& run = testing::testRun();
    connectUnit(run, 10, "kept.dat", 8);
    show(run, "before");
    connectUnit(run, 12, "nofolder/x.dat", 14);
    connectUnit(run, 11, "later.dat", 9);
    show(run, "after");
    failUnhandled(run, 6416, Statement::Open, "x.dat");
    exitRun(run, 0);
    if (!isOver(run) || run.end.status != 1 || seam.statuses != std::vector<int>{1}) _exit(50);
  });
  EXPECT_EQ(child.status, testing::ReturnedStatus);
  EXPECT_EQ(child.out, "before\r\n");
  EXPECT_EQ(child.err, testing::report('F', "6416", ": OPEN(", "nofolder/x.dat", "file or folder not found"));
  EXPECT_TRUE(std::filesystem::exists(dir / "kept.dat"));
  EXPECT_FALSE(std::filesystem::exists(dir / "later.dat"));
}

}  // namespace
}  // namespace korvenal

// The run's state: a run made again in the same process with a fresh state
// does what the first run did, whatever state the first one left.
#include "runtime/run_state.h"

#include <gtest/gtest.h>

#include "support.h"

namespace korvenal {
namespace {

class RunStateTest : public testing::InTempDir {};

// A short run on `run` through every part of its state: the command line
// names the data file of a blank name field, the unit writes a line, the
// console shows a message whose line end is still pending, and the run ends
// with status 3 through the release of its units.
[[noreturn]] void shortRun(RunState& run) {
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
  [[noreturn]] void exitProcess(int status) override {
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

}  // namespace
}  // namespace korvenal

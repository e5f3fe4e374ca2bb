// The runtime's state object: after the reset, a run made again in the same
// process does what the first run did, whatever state the first one left.
#include "runtime/runtime_state.h"

#include <gtest/gtest.h>

#include "support.h"

namespace korvenal {
namespace {

class RuntimeStateTest : public testing::InTempDir {};

// A short run through every part of the runtime's state: the command line
// names the data file of a blank name field, the unit writes a line, the
// console shows a message whose line end is still pending, and the run ends
// with status 3 through the release of its units.
[[noreturn]] void shortRun() {
  char program[] = "korvenal";
  char name[] = "b.dat";
  char* arguments[] = {program, name, nullptr};
  os::setCommandLine(2, arguments);
  connectUnit(10, "          ", 10);
  TableWriter& table = connectedUnit(10).output;
  putText(table, "row", 3);
  finishWrite(table, false);
  beginMessage(console());
  addText(console(), "shown");
  endMessage(console());
  exitRun(3);
}

// The first run's end is taken over: the state is reset and the run made
// again, and the second run's end is the process's real end. A part of the
// state the reset leaves as the first run left it (a unit still connected, an
// argument taken, the release done, the run ending, this seam installed)
// makes the second run differ: another name, a lost line, another status.
struct RunAgainAtTheEnd : DelegatingOs {
  [[noreturn]] void exitProcess(int status) override {
    if (ended) DelegatingOs::exitProcess(99);  // still installed after the reset
    ended = true;
    firstStatus = status;
    resetRuntimeState();
    shortRun();
  }
  bool ended = false;
  int firstStatus = -1;
};

TEST_F(RuntimeStateTest, ARunAfterTheResetDoesWhatTheFirstDid) {
  const testing::ChildRun once = runInChild([] { shortRun(); });
  ASSERT_EQ(once.status, 3);
  ASSERT_EQ(once.out, "shown\r\n");
  ASSERT_EQ(testing::readFile(dir / "b.dat"), "row\r\n");

  std::filesystem::remove(dir / "b.dat");
  const testing::ChildRun twice = runInChild([] {
    RunAgainAtTheEnd again;
    os::replaceSystem(&again);
    shortRun();
  });
  EXPECT_EQ(twice.status, 3);
  EXPECT_EQ(twice.err, "");
  EXPECT_EQ(twice.out, once.out + once.out);
  EXPECT_EQ(testing::readFile(dir / "b.dat"), "row\r\n");
}

}  // namespace
}  // namespace korvenal

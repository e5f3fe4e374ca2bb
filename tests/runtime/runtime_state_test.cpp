// The runtime's state object: a reset leaves the runtime as a fresh process
// has it, whatever the run before did.
#include "runtime/runtime_state.h"

#include <gtest/gtest.h>

#include "support.h"

namespace korvenal {
namespace {

class RuntimeStateTest : public testing::InTempDir {};

TEST_F(RuntimeStateTest, ResetForgetsUnitsConsoleEndAndSystem) {
  DelegatingOs fake;
  os::replaceSystem(&fake);
  char program[] = "korvenal";
  char name[] = "x.dat";
  char* arguments[] = {program, name, nullptr};
  os::setCommandLine(2, arguments);
  connectUnit(10, "a.dat", 5);
  const os::Handle held = connectedUnit(10).handle;
  console().linePending = true;
  runtimeState().end = {true, 1};

  resetRuntimeState();
  fake.close(held);  // a reset leaves files open

  for (const Unit& unit : runtimeState().units.slots) EXPECT_FALSE(unit.connected);
  EXPECT_EQ(runtimeState().units.nextArgument, 0);
  EXPECT_FALSE(runtimeState().units.allReleased);
  EXPECT_FALSE(runtimeState().console.connected);
  EXPECT_FALSE(runtimeState().end.begun);
  EXPECT_NE(&os::system(), &fake);
  EXPECT_EQ(os::system().argumentCount(), 0);
  EXPECT_FALSE(console().linePending);  // connected anew on first use
}

}  // namespace
}  // namespace korvenal

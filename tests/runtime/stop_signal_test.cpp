// A companion stopped by a signal while its temporaries exist leaves none
// behind: korvenal-report's .korvenal-report-PID-N.tmp files and
// korvenal-import's DIR.korvenal-import-PID folder are removed, and the
// program ends as the signal ends it. The program is held at a known moment
// by a preloaded library (it waits at its third exclusive creation of a
// file), so the case does not hang on timing.
#include <gtest/gtest.h>

#ifdef KORVENAL_STALL_SHIM
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/run_harness.h"
#include "support/run_text.h"

namespace korvenal::testing {
namespace {

namespace fs = std::filesystem;

const std::string StoppedTable =
    " T/B             1.00         2.00\r\n"
    " 290.000         .000         .000\r\n"
    " 300.000        5.000       10.000\r\n"
    " 320.000         .000         .000\r\n";

const std::string StoppedExport =
    "[Header]\r\nINFO,19.8,SAMPLE_MASS\r\n[Data]\r\nComment,Temperature (K),Magnetic Field (Oe),Moment "
    "(emu)\r\n"
    ",300,0,0\r\n,300,10000,1\r\n,300,20000,2\r\n,300,10000,1.1\r\n,300,0,0.1\r\n"
    ",302,0,0\r\n,302,10000,1\r\n,302,20000,2\r\n,302,10000,1.1\r\n,302,0,0.1\r\n";

struct Stopped {
  bool stalled = false;  // the program reached the moment it is held at
  bool heldTemporaries = false;
  int signal = 0;  // the signal that ended it, 0 when it exited
  DirectoryContents left;
};

// Starts `program` in `folder` with the default action for every stop
// signal (a shell may start a background job with SIGINT ignored), waits
// until it is held, sends `signal` and collects what it leaves.
Stopped stopWhileWriting(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& folder, const DirectoryContents& inputs, int signal) {
  const ScratchDirectory marks;
  const std::string mark = marks.path() + "/stalled";
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    for (const int stop : {SIGINT, SIGTERM, SIGHUP}) ::signal(stop, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    setenv("LD_PRELOAD", KORVENAL_STALL_SHIM, 1);
    setenv("KORVENAL_TEST_STALL_AT", "3", 1);
    setenv("KORVENAL_TEST_STALL_MARK", mark.c_str(), 1);
    std::vector<char*> words = {const_cast<char*>(program.c_str())};
    for (const std::string& word : arguments) words.push_back(const_cast<char*>(word.c_str()));
    words.push_back(nullptr);
    execv(program.c_str(), words.data());
    _exit(127);
  }
  Stopped stopped;
  int status = 0;
  bool ended = false;
  for (int wait = 0; wait < 600 && !stopped.stalled && !ended; ++wait) {
    stopped.stalled = fs::exists(mark);
    ended = !stopped.stalled && waitpid(child, &status, WNOHANG) == child;
    if (!stopped.stalled && !ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (stopped.stalled) {
    const DirectoryContents held = contentsOf(folder);
    stopped.heldTemporaries = held.files != inputs.files || held.folders != inputs.folders;
    kill(child, signal);
  } else if (!ended) {
    kill(child, SIGKILL);
  }
  if (!ended) waitpid(child, &status, 0);
  stopped.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  stopped.left = contentsOf(folder);
  return stopped;
}

TEST(StopSignal, CompanionsRemoveTheirTemporaries) {
  if (testingWindowsTool()) GTEST_SKIP() << "signals are a POSIX case; Windows has its console handler";
  struct Case {
    std::string program;
    std::vector<std::string> arguments;
    std::string input;
    std::string bytes;
  };
  const Case cases[] = {
      {KORVENAL_REPORT_EXE, {"t.dat"}, "t.dat", StoppedTable},
      {KORVENAL_IMPORT_EXE, {"run.dat", "--out", "out"}, "run.dat", StoppedExport},
  };
  for (const Case& c : cases) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(c.program + " stopped by signal " + std::to_string(signal));
      const ScratchDirectory folder;
      writeFile(folder.path() + "/" + c.input, c.bytes);
      const DirectoryContents inputs = contentsOf(folder.path());
      const Stopped stopped = stopWhileWriting(c.program, c.arguments, folder.path(), inputs, signal);
      if (!stopped.stalled) {
        GTEST_SKIP() << "the preloaded library did not hold the program (a static or sanitized build)";
      }
      EXPECT_TRUE(stopped.heldTemporaries);
      EXPECT_EQ(stopped.signal, signal);
      EXPECT_EQ(stopped.left.files, inputs.files);
      EXPECT_EQ(stopped.left.folders, inputs.folders);
    }
  }
}

}  // namespace
}  // namespace korvenal::testing

#else
TEST(StopSignal, CompanionsRemoveTheirTemporaries) { GTEST_SKIP() << "no preload library on this platform"; }
#endif

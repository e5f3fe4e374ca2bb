// Runs the program's own code in a forked child process (through a fake
// system seam, as a rule), in a folder of its own: standard input the null device,
// standard output and standard error gathered in files beside the folder.
// The child is given up (killed) when it has not ended in time; its status
// is then -1. `runInChild` runs korvenal's whole run there on given files.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>

#include "driver/run_driver.h"
#include "runtime/arithmetic.h"
#include "runtime/os.h"
#include "support/run_harness.h"

namespace korvenal::testing {

struct ChildRun {
  int status = -1;  // -1: killed, or ended by a signal
  std::string out;
  std::string err;
  std::map<std::string, std::string> files;  // regular files left in the folder (runInChild only)
};

// Runs `body` in a child whose working folder is `folder`; what `body`
// returns is the child's exit status. Waits at most `patienceSeconds`.
template <class Body>
ChildRun runInChildIn(const std::string& folder, Body body, int patienceSeconds = 60) {
  const ScratchDirectory captures;
  const std::string outPath = captures.path() + "/out";
  const std::string errPath = captures.path() + "/err";
  const pid_t child = fork();
  if (child == 0) {
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = ::open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || null < 0 || chdir(folder.c_str()) != 0) _exit(99);
    dup2(null, 0);
    dup2(out, 1);
    dup2(err, 2);
    _exit(body());
  }
  ChildRun result;
  if (child < 0) return result;
  int wstatus = 0;
  bool ended = false;
  for (int tick = 0; tick < patienceSeconds * 100 && !ended; ++tick) {
    ended = waitpid(child, &wstatus, WNOHANG) == child;
    if (!ended) usleep(10000);
  }
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &wstatus, 0);
  }
  result.status = ended && WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  result.out = readFile(outPath).value_or("");
  result.err = readFile(errPath).value_or("");
  return result;
}

// korvenal's whole run, as a fresh process starts it, in a fresh folder
// holding `files`, through `seam` (the child's copy of it); with every file
// the run leaves there.
inline ChildRun runInChild(const std::map<std::string, std::string>& files, os::Os& seam) {
  const ScratchDirectory folder;
  for (const auto& [name, bytes] : files) writeFile(folder.path() + "/" + name, bytes);
  ChildRun result = runInChildIn(folder.path(), [&seam]() -> int {
    os::replaceSystem(&seam);
    setUpArithmetic();
    return run();
  });
  result.files = contentsOf(folder.path()).files;
  return result;
}

}  // namespace korvenal::testing

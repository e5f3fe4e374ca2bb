/*
 * Runs the built executable in a child on a pseudo-terminal with a terminal mode built from zero,
 * then feeds it input either all at once or one reply each time the screen ends with a prompt.
 * Every byte the child writes is collected until it closes the terminal or stays quiet too long.
 * Afterwards the child is killed if it is still running, its status is taken, the regular files in
 * its temporary directory are gathered, and the directory is removed. The two entry points differ
 * only in their inputs and in how long a silence ends the collection.
 */
#include "support/pty_harness.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "support/run_harness.h"

namespace korvenal::testing {

namespace {

bool endsWith(const std::string& text, const std::string& end) {
  // An empty `end` always matches, which is why runTerminal checks for an empty prompt before
  // using this.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// `typed` goes in at once; each of `replies` once the screen ends with `prompt`.
TerminalRun runTerminal(const std::map<std::string, std::string>& files, const std::string& typed,
                        const std::string& prompt, const std::vector<std::string>& replies, int patienceMs) {
  std::string directory = "/tmp/korvenal-pty-XXXXXX";
  if (mkdtemp(directory.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  for (const auto& [name, bytes] : files) writeFile(directory + "/" + name, bytes);

  struct termios mode;
  // Clearing the structure first means no inherited flag applies. ICANON alone gives line-by-line
  // reads without echo, so typed input never shows on the screen; VMIN of 1 makes a read wait for
  // at least one byte.
  std::memset(&mode, 0, sizeof mode);
  mode.c_iflag = 0;
  mode.c_oflag = 0;       // bytes out exactly as written
  mode.c_lflag = ICANON;  // typed lines, no echo
  mode.c_cflag = CS8 | CREAD;
  mode.c_cc[VEOF] = 4;
  mode.c_cc[VMIN] = 1;
  cfsetispeed(&mode, B38400);
  cfsetospeed(&mode, B38400);

  int master = -1;
  // forkpty makes the terminal's child side the child's standard input, output and error, set to
  // this mode, while the parent keeps the master side.
  const pid_t child = forkpty(&master, nullptr, &mode, nullptr);
  if (child < 0) throw std::runtime_error("forkpty failed");
  if (child == 0) {
    // 127 marks a setup failure, the same status a failed exec gives.
    if (chdir(directory.c_str()) != 0) _exit(127);
    const int null = open("/dev/null", O_WRONLY);
    // Standard error goes to the null device, so the screen holds nothing but standard output.
    dup2(null, 2);
    execl(KORVENAL_EXE, KORVENAL_EXE, static_cast<char*>(nullptr));
    _exit(127);
  }

  if (!typed.empty()) {
    // The whole typed text goes in before anything is read. The terminal buffers it and hands the
    // child one line per read.
    const ssize_t written = write(master, typed.data(), typed.size());
    (void)written;
  }
  TerminalRun run;
  char block[4096];
  std::size_t seenUpTo = 0;
  for (;;) {
    // A reply is sent only when the screen ends with the prompt and has grown since the last
    // reply. For example, after answering at a screen of 6 bytes, the same 6 bytes do not trigger
    // another reply.
    if (!prompt.empty() && endsWith(run.screen, prompt) && run.screen.size() != seenUpTo &&
        run.answered < replies.size()) {
      seenUpTo = run.screen.size();
      const std::string& reply = replies[run.answered++];
      if (write(master, reply.data(), reply.size()) != static_cast<ssize_t>(reply.size())) break;
    }
    struct pollfd wait = {master, POLLIN, 0};
    // A silence of patienceMs ends the collection even when the child is still alive.
    if (poll(&wait, 1, patienceMs) <= 0) break;  // a hung run ends the collection
    const ssize_t got = read(master, block, sizeof block);
    if (got <= 0) break;  // EIO once the child has closed the terminal
    run.screen.append(block, static_cast<std::size_t>(got));
  }
  int wstatus = 0;
  // When the child has already ended, this call reaps it and fills wstatus; otherwise the child is
  // killed and then waited for.
  if (waitpid(child, &wstatus, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, &wstatus, 0);
  }
  // A killed child reports 128 plus the signal number, so SIGKILL (9) gives 137.
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  close(master);

  if (DIR* dir = opendir(directory.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string path = directory + "/" + entry->d_name;
      struct stat info;
      // Only regular files at the top level are gathered; lstat keeps links from being followed,
      // and subfolders are skipped.
      if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        run.files[entry->d_name] = readFile(path).value_or("");
      }
    }
    closedir(dir);
  }
  std::system(("rm -rf '" + directory + "'").c_str());
  return run;
}

}  // namespace

TerminalRun runOnTerminal(const std::map<std::string, std::string>& files, const std::string& typed) {
  // Pre-typed input allows 20 seconds of silence before the run is given up.
  return runTerminal(files, typed, "", {}, 20000);
}

TerminalRun runOnTerminalAnswering(const std::map<std::string, std::string>& files, const std::string& prompt,
                                   const std::vector<std::string>& replies) {
  // Nothing is typed in advance, and a run that shows nothing for 5 seconds is given up.
  return runTerminal(files, "", prompt, replies, 5000);
}

}  // namespace korvenal::testing

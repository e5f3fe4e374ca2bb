// Runs a built program of the project (korvenal unless told otherwise) in a
// fresh temporary directory (or a given one) with given files, arguments,
// environment and standard input, and collects everything it leaves behind:
// standard output, standard error, the exit status and every file and
// folder in the directory.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace korvenal::testing {

// Where the run's standard output goes.
enum class OutputTo {
  File,             // a regular file of its own
  Pipe,             // a pipe that the harness reads while the run goes on
  SameFileAsError,  // one file for standard output and standard error
  FullDevice,       // /dev/full: every write finds no space
};

struct RunSetup {
  std::string program = KORVENAL_EXE;  // the executable to run
  // `program` runs as it is, the native build even when the tests run the
  // Windows builds (a native program on what the Windows one wrote).
  bool native = false;
  // The directory to run in, which stays as the run leaves it; empty: a
  // fresh one, removed after the run.
  std::string directory;
  std::map<std::string, std::string> files;                   // path (folders joined with '/') -> exact bytes
  std::vector<std::string> folders;                           // folders to make first, in order
  std::vector<std::pair<std::string, std::string>> symlinks;  // name -> target
  std::vector<std::string> readOnly;                          // files to make read-only (mode 0444)
  std::vector<std::string> unreadable;                        // files no one may read or write (mode 0000)
  bool readOnlyDirectory = false;                             // the run's directory made read-only (0555)
  std::optional<std::string> input;                           // standard input bytes; nullopt: /dev/null
  std::vector<std::string> arguments;
  std::vector<std::string> environment = {"PATH=/usr/bin:/bin"};
  std::string runAsUser;  // non-empty: run through setpriv as this user (needs root)
  // The Windows tool only: commands of the Windows command interpreter run
  // just before the tool in the same interpreter, such as "set COMSPEC=&&"
  // (wine sets COMSPEC and PATH itself, so they are changed from inside).
  std::string windowsPrelude;
  // The Windows tool only: system device names ("lpt1", "com3") that reach a
  // file of the run's directory for this run, through the wine prefix.
  std::vector<std::pair<std::string, std::string>> deviceLinks;
  OutputTo output = OutputTo::File;  // with SameFileAsError both land in RunResult::out
};

struct RunResult {
  std::string out;
  std::string err;
  int status = -1;
  std::map<std::string, std::string> files;  // regular files left, by path (folders joined with '/')
  std::set<std::string> folders;             // folders left, by path
  std::string directory;
};

RunResult runTool(const RunSetup& setup);

// What a directory holds: every regular file by its path under it (folders
// joined with '/') with its bytes, and every folder; links are not followed.
struct DirectoryContents {
  std::map<std::string, std::string> files;
  std::set<std::string> folders;
};
DirectoryContents contentsOf(const std::string& directory);

// A fresh temporary directory, removed with everything in it at the end.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The executable under test, KORVENAL_TEST_EXE at run time (the native build
// by default), and the words that run it, KORVENAL_TEST_RUNNER (blank
// separated, none by default; "wine" for the Windows build).
std::string toolExecutable();
std::vector<std::string> toolRunner();
// A companion's executable under test: `native` (the native build), or the
// .exe of its name in the folder KORVENAL_TEST_COMPANIONS names at run time
// (the Windows builds, which run under the runner).
std::string companionExecutable(const std::string& native);
// True when the executable under test is the Windows one (run under wine).
bool testingWindowsTool();
// A shell command line that runs the tool, every word quoted.
std::string toolShellCommand();
// Runs the tool with standard input and standard output on pipes, as a
// script that waits for each question would: every time standard output ends
// with one of `prompts`, the next of `replies` is written to standard input (after the
// last one, standard input is closed). A run that shows nothing new for
// `patienceSeconds` while it waits is killed; its status is then -1.
RunResult runConversation(const RunSetup& setup, const std::vector<std::string>& prompts,
                          const std::vector<std::string>& replies, int patienceSeconds = 10);

// The file's bytes, or nullopt when it cannot be read.
std::optional<std::string> readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// True when the process runs as root (permission bits deny nothing).
bool runningAsRoot();
// True when `setpriv` can drop to user nobody here.
bool canDropPrivileges();
// Makes `setup` a permission case: run as user nobody when the tests run as
// root (root may write anything). Returns why the case must be skipped here
// instead: the Windows tool (no such permissions under wine), no way to drop
// to an unprivileged user, or a file system under /tmp that ignores them.
std::optional<std::string> asUnprivileged(RunSetup& setup);

}  // namespace korvenal::testing

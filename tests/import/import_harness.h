// Runs korvenal-import (or another program) in a fresh temporary directory
// with given files, and collects everything left behind: standard output,
// standard error, the exit status, every regular file by its path under the
// directory (folders joined with '/') and every folder. The program under
// test is the native build, or its Windows build (companionExecutable), run
// through KORVENAL_TEST_RUNNER ("wine").
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace korvenal::testing {

struct ImportSetup {
  std::map<std::string, std::string> files;  // path (folders joined with '/') -> exact bytes
  std::vector<std::string> folders;          // folders to make first, empty unless files go in
  std::vector<std::string> arguments;
  std::string program;  // empty: korvenal-import under test
  std::string runAsUser;
  bool outputToFullDevice = false;  // standard output on /dev/full: every write finds no space
};

struct ImportResult {
  std::string out;
  std::string err;
  int status = -1;
  std::map<std::string, std::string> files;
  std::set<std::string> folders;
};

ImportResult runInFreshDirectory(const ImportSetup& setup);

// The same in an existing directory, which stays.
ImportResult runInDirectory(const std::string& directory, const ImportSetup& setup);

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

// True when the program under test is the Windows build.
bool testingWindowsImport();
// What the summary names as the null device, and joins a folder and a name with.
std::string nullDevice();
std::string joined(const std::string& folder, const std::string& name);

}  // namespace korvenal::testing

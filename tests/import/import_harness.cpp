/*
 * Fills a directory with the setup's folders and files, then spawns the program there with
 * standard input from /dev/null, standard output and error sent to files in a second scratch
 * directory, and a fixed environment. After waiting, it reads both captures back and walks the
 * directory into the result. The command line is the optional setpriv prefix, then the
 * KORVENAL_TEST_RUNNER words and korvenal-import (or the setup's program), then the setup's
 * arguments. Scratch directories come from mkdtemp under /tmp and are removed with rm -rf when the
 * object goes out of scope.
 */
#include "import/import_harness.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/run_harness.h"

namespace korvenal::testing {

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Binary and truncating, so CR LF bytes land exactly as given and an existing file is replaced.
void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Walks depth first with paths relative to root, joined with '/'; a folder that cannot be opened
// adds nothing.
void collect(const std::string& root, const std::string& relative, ImportResult& into) {
  const std::string folder = relative.empty() ? root : root + "/" + relative;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = relative.empty() ? name : relative + "/" + name;
    struct stat info;
    // With lstat a symbolic link is neither followed nor recorded, being neither a folder nor a
    // regular file.
    if (lstat((root + "/" + path).c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      into.folders.insert(path);
      collect(root, path, into);
    } else if (S_ISREG(info.st_mode)) {
      into.files[path] = readAll(root + "/" + path);
    }
  }
  closedir(dir);
}

std::vector<std::string> words(const ImportSetup& setup) {
  std::vector<std::string> all;
  if (setup.program.empty()) {
    const char* runner = std::getenv("KORVENAL_TEST_RUNNER");
    std::istringstream split(runner != nullptr ? runner : "");
    for (std::string word; split >> word;) all.push_back(word);
    all.push_back(companionExecutable(KORVENAL_IMPORT_EXE));
  } else {
    all.push_back(setup.program);
  }
  if (!setup.runAsUser.empty()) {
    // Goes in front of everything, runner included: for user u and runner wine the command is
    // setpriv --reuid=u --regid=nogroup --clear-groups wine, the program, then the arguments.
    all.insert(all.begin(),
               {"/usr/bin/setpriv", "--reuid=" + setup.runAsUser, "--regid=nogroup", "--clear-groups"});
  }
  for (const std::string& argument : setup.arguments) all.push_back(argument);
  return all;
}

// Wine needs its own settings; everything else the run sees is fixed here.
std::vector<std::string> environment() {
  // Besides the fixed PATH, only those listed variables that are set are passed on.
  std::vector<std::string> entries = {"PATH=/usr/bin:/bin"};
  for (const char* name : {"WINEPREFIX", "WINEDEBUG", "WINEDLLOVERRIDES", "WINESERVER", "HOME", "USER"}) {
    if (const char* value = std::getenv(name)) entries.push_back(std::string(name) + "=" + value);
  }
  return entries;
}

std::string makeTemporary(const char* stem) {
  std::string pattern = std::string("/tmp/") + stem + "XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  // mkdtemp makes the folder for its owner only; this opens it to every user.
  chmod(pattern.c_str(), 0777);
  return pattern;
}

}  // namespace

ScratchDirectory::ScratchDirectory() : path_(makeTemporary("korvenal-import-")) {}

ScratchDirectory::~ScratchDirectory() { std::system(("rm -rf '" + path_ + "'").c_str()); }

ImportResult runInDirectory(const std::string& directory, const ImportSetup& setup) {
  // Folders come first so files can go into them; mkdir makes one level, so a nested folder needs
  // its parent listed before it.
  for (const std::string& folder : setup.folders) mkdir((directory + "/" + folder).c_str(), 0777);
  for (const auto& [name, bytes] : setup.files) writeAll(directory + "/" + name, bytes);
  // Hands every file and folder to the user so the run under setpriv can write in the directory.
  if (!setup.runAsUser.empty()) std::system(("chown -R " + setup.runAsUser + " '" + directory + "'").c_str());
  // The captures live outside the directory, so collect() does not report them.
  const ScratchDirectory captures;
  const std::string outPath = captures.path() + "/out";
  const std::string errPath = captures.path() + "/err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // On /dev/full every write fails with no space left on the device.
  posix_spawn_file_actions_addopen(&actions, 1, setup.outputToFullDevice ? "/dev/full" : outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0666);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  std::vector<std::string> argv = words(setup);
  std::vector<std::string> envp = environment();
  std::vector<char*> argvPointers;
  for (std::string& word : argv) argvPointers.push_back(word.data());
  argvPointers.push_back(nullptr);
  std::vector<char*> envPointers;
  for (std::string& entry : envp) envPointers.push_back(entry.data());
  envPointers.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, argvPointers[0], &actions, nullptr, argvPointers.data(), envPointers.data()) !=
      0) {
    throw std::runtime_error("posix_spawn failed for " + argv[0]);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(child, &status, 0);
  ImportResult result;
  // A run ended by a signal gets 128 plus the signal number, e.g. 137 for signal 9.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = readAll(outPath);
  result.err = readAll(errPath);
  collect(directory, "", result);
  return result;
}

ImportResult runInFreshDirectory(const ImportSetup& setup) {
  const ScratchDirectory directory;
  return runInDirectory(directory.path(), setup);
}

bool testingWindowsImport() { return companionExecutable(KORVENAL_IMPORT_EXE).ends_with(".exe"); }

std::string nullDevice() { return testingWindowsImport() ? "NUL" : "/dev/null"; }

std::string joined(const std::string& folder, const std::string& name) {
  return folder + (testingWindowsImport() ? "\\" : "/") + name;
}

}  // namespace korvenal::testing

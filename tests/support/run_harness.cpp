/*
 * Builds the surroundings a test run needs and runs the tool in them. runTool makes a run
 * directory and a capture directory, fills the run directory from a RunSetup (folders, files,
 * links, owner and permissions), works out the words that start the tool (native, a companion,
 * under a runner, or through cmd with a Windows prelude), spawns the child with its standard
 * streams redirected, waits, then gathers status, output, error and everything left behind before
 * removing what it made. runConversation instead talks to the child over two pipes, answering
 * prompts as they appear. Environment variables choose the tested executable, the runner and the
 * companions' folder, and the permission helpers decide whether a run can be made as user nobody
 * through setpriv.
 */
#include "support/run_harness.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace korvenal::testing {

namespace {

// mkdtemp creates the folder with mode 0700; widening it to 0777 lets a child that runs as another
// user (nobody, through setpriv) enter it and create files there, which includes the out and err
// captures.
std::string makeTemporaryDirectory(const char* stem) {
  std::string pattern = std::string("/tmp/") + stem + "XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  chmod(pattern.c_str(), 0777);
  return pattern;
}

// Walks the tree depth first and records paths relative to `root` joined with '/', for example
// "sub/a.txt". lstat means links are neither followed nor recorded, and anything that is neither a
// folder nor a regular file is skipped. A folder that cannot be opened adds nothing and raises no
// error.
void collectContents(const std::string& root, const std::string& relative, DirectoryContents& into) {
  const std::string folder = relative.empty() ? root : root + "/" + relative;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = relative.empty() ? name : relative + "/" + name;
    struct stat info;
    if (lstat((root + "/" + path).c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      into.folders.insert(path);
      collectContents(root, path, into);
    } else if (S_ISREG(info.st_mode)) {
      into.files[path] = readFile(root + "/" + path).value_or("");
    }
  }
  closedir(dir);
}

// Everything the run left in its directory.
void collectLeft(RunResult& result) {
  DirectoryContents left = contentsOf(result.directory);
  result.files = std::move(left.files);
  result.folders = std::move(left.folders);
}

// Wine needs its own settings in the environment of the run; everything
// else the run sees is the test's choice.
constexpr const char* WineSettings[] = {"WINEPREFIX", "WINEDEBUG", "WINEDLLOVERRIDES",
                                        "WINESERVER", "HOME",      "USER"};

// /tmp/x/korvenal.exe -> Z:\tmp\x\korvenal.exe: the root of the Linux file
// system is drive Z: under wine.
std::string windowsPath(const std::string& path) {
  std::string converted = "Z:" + path;
  for (char& c : converted) {
    if (c == '/') c = '\\';
  }
  return converted;
}

// The words that start the tool with its arguments: the runner, then the
// tool, or, with a Windows prelude, the Windows command interpreter running
// the prelude and the tool as one command line.
std::vector<std::string> toolWords(const RunSetup& setup) {
  // A native run is the program and its arguments as given, with no runner words in front of them.
  if (setup.native) {
    std::vector<std::string> words = {setup.program};
    for (const auto& argument : setup.arguments) words.push_back(argument);
    return words;
  }
  // Another program of the project (a companion) runs as it is, or its
  // Windows build under the runner.
  if (setup.program != KORVENAL_EXE) {
    const std::string program = companionExecutable(setup.program);
    std::vector<std::string> words;
    // Only a Windows build, one whose name ends in ".exe", gets the runner's words in front of it;
    // a native companion starts directly.
    if (program.ends_with(".exe")) words = toolRunner();
    words.push_back(program);
    for (const auto& argument : setup.arguments) words.push_back(argument);
    return words;
  }
  // This list is empty when no runner is set, so the tool then starts as a plain executable.
  std::vector<std::string> words = toolRunner();
  if (setup.windowsPrelude.empty()) {
    words.push_back(toolExecutable());
    for (const auto& argument : setup.arguments) words.push_back(argument);
    return words;
  }
  // The prelude is put directly before the tool's Windows path with no separator added, and the
  // arguments are joined with single blanks without quoting, so an argument that holds a blank
  // reaches the tool as two words.
  std::string line = setup.windowsPrelude + windowsPath(toolExecutable());
  for (const auto& argument : setup.arguments) line += " " + argument;
  // The whole command line goes to cmd as the single word that follows "/c".
  words.insert(words.end(), {"cmd", "/c", line});
  return words;
}

// The run's environment: the test's choice, and wine's own settings when the
// tool runs under wine.
std::vector<std::string> runEnvironment(const RunSetup& setup) {
  // The run starts from the test's list alone; nothing from this process's own environment is
  // inherited except the wine settings added below.
  std::vector<std::string> environment = setup.environment;
  // Without a runner the tool is not under wine, so no wine settings are added.
  if (toolRunner().empty()) return environment;
  for (const char* name : WineSettings) {
    // Only settings that are present in this process's environment are passed on, each as
    // NAME=value.
    if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
  }
  return environment;
}

// Starts `words` (looked up on PATH) with `environment` and the file actions
// given, which it then destroys; returns the child.
pid_t spawnRun(std::vector<std::string> words, std::vector<std::string> environment,
               posix_spawn_file_actions_t& actions) {
  // The words and the environment are taken by value because argv and envp need non-const char
  // pointers into strings that must stay alive until posix_spawnp returns.
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_t child = 0;
  // posix_spawnp searches PATH for argv[0] when that word holds no slash.
  if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
    throw std::runtime_error("posix_spawn failed");
  }
  // The actions are destroyed here once the spawn has succeeded, so callers do not destroy them
  // themselves.
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

// Points the prefix's device links at files of the run's directory; the
// links that were there come back in restoreDeviceLinks.
struct DeviceLink {
  std::string path;
  // The target is kept so that restoreDeviceLinks can put the previous link back after the run.
  std::string previousTarget;  // empty: there was none
};

std::vector<DeviceLink> linkDevices(const RunSetup& setup, const std::string& directory) {
  std::vector<DeviceLink> links;
  const char* prefix = std::getenv("WINEPREFIX");
  // WINEPREFIX is needed only when the setup asks for device links; without any links an unset
  // prefix is not an error.
  if (setup.deviceLinks.empty()) return links;
  if (prefix == nullptr) throw std::runtime_error("device links need WINEPREFIX");
  for (const auto& [device, file] : setup.deviceLinks) {
    DeviceLink link{std::string(prefix) + "/dosdevices/" + device, ""};
    char target[4096];
    // readlink does not add a terminating NUL, so the returned length is what bounds the target. A
    // missing link returns -1 and leaves previousTarget empty.
    const ssize_t length = readlink(link.path.c_str(), target, sizeof target - 1);
    if (length > 0) link.previousTarget.assign(target, static_cast<std::size_t>(length));
    // The old link is removed first because symlink fails when the path already exists.
    unlink(link.path.c_str());
    if (symlink((directory + "/" + file).c_str(), link.path.c_str()) != 0) {
      throw std::runtime_error("device link failed");
    }
    links.push_back(link);
  }
  return links;
}

void restoreDeviceLinks(const std::vector<DeviceLink>& links) {
  for (const DeviceLink& link : links) {
    unlink(link.path.c_str());
    // A device that had no link before the run is left without one.
    if (!link.previousTarget.empty()) symlink(link.previousTarget.c_str(), link.path.c_str());
  }
}

// Reads until end of file or an error. On a pipe, end of file comes only once every write end is
// closed, which is why runTool closes its own copy before calling this.
std::string readToEnd(int descriptor) {
  std::string bytes;
  char block[4096];
  ssize_t got = 0;
  while ((got = read(descriptor, block, sizeof block)) > 0)
    bytes.append(block, static_cast<std::size_t>(got));
  return bytes;
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string toolExecutable() {
  const char* chosen = std::getenv("KORVENAL_TEST_EXE");
  // An empty KORVENAL_TEST_EXE counts as unset and falls back to the built executable.
  return chosen != nullptr && *chosen != '\0' ? chosen : KORVENAL_EXE;
}

std::string companionExecutable(const std::string& native) {
  const char* companions = std::getenv("KORVENAL_TEST_COMPANIONS");
  if (companions == nullptr || *companions == '\0' || native.ends_with(".exe")) return native;
  // With companions set to "/w", "/build/bin/helper" becomes "/w/helper.exe". When the name holds
  // no slash, find_last_of returns npos, npos + 1 wraps to 0, and the whole name is kept.
  return std::string(companions) + "/" + native.substr(native.find_last_of('/') + 1) + ".exe";
}

std::vector<std::string> toolRunner() {
  std::vector<std::string> words;
  const char* runner = std::getenv("KORVENAL_TEST_RUNNER");
  // The runner is split on whitespace with no quoting, so "wine64" gives {"wine64"} and a runner
  // path that holds a blank becomes several words.
  std::istringstream split(runner != nullptr ? runner : "");
  for (std::string word; split >> word;) words.push_back(word);
  return words;
}

bool testingWindowsTool() {
  const std::string exe = toolExecutable();
  // Only the all-lowercase and all-uppercase suffixes count; a name ending in ".Exe" is treated as
  // a native tool.
  return exe.size() >= 4 && (exe.ends_with(".exe") || exe.ends_with(".EXE"));
}

std::string toolShellCommand() {
  std::string command;
  std::vector<std::string> words = toolRunner();
  words.push_back(toolExecutable());
  for (const std::string& word : words) {
    if (!command.empty()) command += ' ';
    // Each word is wrapped in single quotes, and the words are separated by one blank.
    command += "'" + word + "'";
  }
  return command;
}

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // nullopt means only that the file could not be opened; the binary mode keeps every byte exactly
  // as stored.
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  // Any existing file is truncated first. A write that fails is not reported to the caller.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

DirectoryContents contentsOf(const std::string& directory) {
  DirectoryContents contents;
  collectContents(directory, "", contents);
  return contents;
}

ScratchDirectory::ScratchDirectory() : path_(makeTemporaryDirectory("korvenal-scratch-")) {}

// The scratch folder and everything under it are removed through the shell when the object goes
// out of scope.
ScratchDirectory::~ScratchDirectory() { std::system(("rm -rf '" + path_ + "'").c_str()); }

bool runningAsRoot() { return geteuid() == 0; }

namespace {

// The words that run a command as `user` instead of root.
std::vector<std::string> asUserWords(const std::string& user) {
  // setpriv switches to the given user, takes the nogroup group and drops every supplementary
  // group, so the command ends up with no root rights.
  return {"/usr/bin/setpriv", "--reuid=" + user, "--regid=nogroup", "--clear-groups"};
}

// The same as the start of a shell command line, with a blank after it.
std::string asNobodyCommand() {
  std::string command;
  for (const std::string& word : asUserWords("nobody")) command += word + " ";
  return command;
}

// True when user nobody (or the tests' own user) may make a file in a
// read-only folder under /tmp.
bool permissionsIgnored() {
  // The probe makes a folder, sets it to 0555 and tries to create a file in it (as nobody when
  // this process is root). If the file gets written, permissions are not enforced. A failed
  // mkdtemp also returns true, which makes permission tests skip.
  std::string folder = "/tmp/korvenal-permissions-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) return true;
  chmod(folder.c_str(), 0555);
  const std::string as = runningAsRoot() ? asNobodyCommand() : "";
  const bool written = std::system((as + "touch " + folder + "/probe 2>/dev/null").c_str()) == 0;
  chmod(folder.c_str(), 0755);
  std::system(("rm -rf '" + folder + "'").c_str());
  return written;
}

}  // namespace

bool canDropPrivileges() {
  if (!runningAsRoot()) return false;
  // Running `true` through setpriv proves that the tool can really be started as nobody.
  return std::system((asNobodyCommand() + "true >/dev/null 2>&1").c_str()) == 0;
}

std::optional<std::string> asUnprivileged(RunSetup& setup) {
  // The checks run in order: Windows tool, then whether privileges can be dropped, then the probe.
  // The first one that fails gives the skip reason. When none fails, nullopt is returned, and
  // runAsUser is set only if this process is root.
  if (testingWindowsTool()) {
    return "permission case: under wine the files are reached through a prefix, and Windows keeps no such "
           "permissions (as root, wine even lets a read-only file be written)";
  }
  if (runningAsRoot() && !canDropPrivileges()) return "cannot run as an unprivileged user here";
  if (permissionsIgnored()) return "the file system under /tmp ignores permissions";
  if (runningAsRoot()) setup.runAsUser = "nobody";
  return std::nullopt;
}

RunResult runTool(const RunSetup& setup) {
  RunResult result;
  // A directory given by the caller is used and kept after the run; otherwise a temporary one is
  // made here and removed at the end.
  result.directory = setup.directory.empty() ? makeTemporaryDirectory("korvenal-run-") : setup.directory;
  const std::string captures = makeTemporaryDirectory("korvenal-io-");
  // The folders are made before the files so that files can be written inside them. mkdir makes no
  // parents, so nested folders must be listed parent first.
  for (const auto& folder : setup.folders) mkdir((result.directory + "/" + folder).c_str(), 0777);
  for (const auto& [name, bytes] : setup.files) writeFile(result.directory + "/" + name, bytes);
  for (const auto& [name, target] : setup.symlinks) {
    if (symlink(target.c_str(), (result.directory + "/" + name).c_str()) != 0) {
      throw std::runtime_error("symlink failed");
    }
  }
  if (!setup.runAsUser.empty()) {
    // Ownership is handed to the run's user before the permissions are narrowed, so that user owns
    // every file whose mode is set below.
    std::system(("chown -R " + setup.runAsUser + " '" + result.directory + "'").c_str());
  }
  for (const auto& name : setup.readOnly) chmod((result.directory + "/" + name).c_str(), 0444);
  for (const auto& name : setup.unreadable) chmod((result.directory + "/" + name).c_str(), 0);
  // The directory becomes read-only last, because every earlier step writes into it.
  if (setup.readOnlyDirectory) chmod(result.directory.c_str(), 0555);

  // A run without input reads the null device.
  const std::string inputPath = setup.input ? captures + "/in" : "/dev/null";
  if (setup.input) writeFile(inputPath, *setup.input);
  const std::string outPath = captures + "/out";
  const std::string errPath = captures + "/err";
  int outPipe[2] = {-1, -1};
  // Both pipe ends are close-on-exec. The dup2 action gives the child a plain copy on descriptor
  // 1, so the only write ends that stay open are the child's output and outPipe[1], which is
  // closed after the spawn.
  if (setup.output == OutputTo::Pipe && pipe2(outPipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
  if (setup.output == OutputTo::Pipe) {
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  } else if (setup.output == OutputTo::FullDevice) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  }
  // File actions run in order, so descriptor 2 copies the output that was just opened. The err
  // file is then never created, and err comes back empty.
  if (setup.output == OutputTo::SameFileAsError) {
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  }
  posix_spawn_file_actions_addchdir_np(&actions, result.directory.c_str());

  std::vector<std::string> words;
  // The setpriv words come first, so the tool's own words become the command that setpriv runs.
  if (!setup.runAsUser.empty()) {
    words = asUserWords(setup.runAsUser);
  }
  for (const std::string& word : toolWords(setup)) words.push_back(word);
  // The device links are changed just before the spawn and put back right after the wait, which
  // limits the change to the prefix to the run itself.
  const std::vector<DeviceLink> links = linkDevices(setup, result.directory);
  const pid_t child = spawnRun(words, runEnvironment(setup), actions);
  // The pipe is drained before waiting. A child that writes more than the pipe holds would block
  // forever if this process waited first.
  if (setup.output == OutputTo::Pipe) {
    close(outPipe[1]);
    result.out = readToEnd(outPipe[0]);
    close(outPipe[0]);
  }
  int wstatus = 0;
  waitpid(child, &wstatus, 0);
  restoreDeviceLinks(links);
  // The exit code, or 128 plus the signal number for a child ended by a signal (the way shells
  // report it).
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  if (setup.output == OutputTo::File || setup.output == OutputTo::SameFileAsError) {
    result.out = readFile(outPath).value_or("");
  }
  result.err = readFile(errPath).value_or("");
  // Read access is given back so that collectLeft can read the files the run was denied.
  for (const auto& name : setup.unreadable) chmod((result.directory + "/" + name).c_str(), 0644);
  collectLeft(result);
  // The directory becomes writable again so that removing it, or reusing a caller's directory, can
  // succeed.
  if (setup.readOnlyDirectory) chmod(result.directory.c_str(), 0777);
  std::system(("rm -rf '" + captures + "'").c_str());
  if (setup.directory.empty()) std::system(("rm -rf '" + result.directory + "'").c_str());
  return result;
}

RunResult runConversation(const RunSetup& setup, const std::vector<std::string>& prompts,
                          const std::vector<std::string>& replies, int patienceSeconds) {
  RunResult result;
  // Only setup.files, the tool's words and the environment are used here; folders, links,
  // permissions, input and output choices are not applied.
  result.directory = makeTemporaryDirectory("korvenal-talk-");
  for (const auto& [name, bytes] : setup.files) writeFile(result.directory + "/" + name, bytes);
  // The error file sits beside the run directory rather than in it, so it is never collected as a
  // file the run left.
  const std::string errPath = result.directory + ".err";
  int in[2];
  int out[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  posix_spawn_file_actions_addchdir_np(&actions, result.directory.c_str());
  const pid_t child = spawnRun(toolWords(setup), runEnvironment(setup), actions);
  // The parent closes the child's ends so that end of file on out[0] comes only when the child's
  // output closes.
  close(in[0]);
  close(out[1]);

  // Answers each prompt only once it is on show; a run that waits for an
  // answer it has not asked for yet shows nothing more and is given up.
  std::size_t answered = 0;
  std::size_t seenUpTo = 0;
  bool hung = false;
  for (;;) {
    const bool asked = std::any_of(prompts.begin(), prompts.end(),
                                   [&](const std::string& prompt) { return endsWith(result.out, prompt); });
    // One reply is sent each time the output has grown and ends with one of the prompts; seenUpTo
    // keeps an unchanged screen from being answered twice.
    if (asked && result.out.size() != seenUpTo) {
      seenUpTo = result.out.size();
      if (answered < replies.size()) {
        const std::string& reply = replies[answered++];
        if (write(in[1], reply.data(), reply.size()) != static_cast<ssize_t>(reply.size())) break;
      }
      // After the last reply, standard input is closed so the child sees its end. With no replies
      // at all this happens at the first prompt. Example: with replies {"y\n"}, once "y\n" is
      // written, answered is 1, which equals the size, so the input is closed.
      if (answered == replies.size() && in[1] >= 0) {
        close(in[1]);
        in[1] = -1;
      }
    }
    struct pollfd wait = {out[0], POLLIN, 0};
    // A silence of patienceSeconds counts as a hang: the child is killed and its status becomes
    // -1.
    if (poll(&wait, 1, patienceSeconds * 1000) <= 0) {
      hung = true;
      break;
    }
    char block[4096];
    const ssize_t got = read(out[0], block, sizeof block);
    if (got <= 0) break;
    result.out.append(block, static_cast<std::size_t>(got));
  }
  if (in[1] >= 0) close(in[1]);
  close(out[0]);
  if (hung) kill(child, SIGKILL);
  int wstatus = 0;
  waitpid(child, &wstatus, 0);
  // -1 is kept apart from any exit code or the 128 plus signal form, so tests can tell that the
  // run was given up.
  result.status = hung ? -1 : WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  result.err = readFile(errPath).value_or("");
  collectLeft(result);
  std::system(("rm -rf '" + errPath + "' '" + result.directory + "'").c_str());
  return result;
}

}  // namespace korvenal::testing

// The whole run on files made from the fuzzer's bytes: a control file, two
// data files (a.dat, b.dat) and a scripted standard input, separated in the
// input by the marker "~~~~". Each input runs in this process, as main runs
// it, so libFuzzer sees its coverage directly:
// - each run makes its own state (units, console, how it ends) in run(), so
//   each run starts fresh;
// - the run's end reaches the system seam's exitProcess, which comes back
//   instead of ending the process: the run is then over, every later step of
//   it does nothing, and run() returns the status here (nothing is thrown or
//   jumped over); the exit path has already released every unit, and any
//   file the run still holds is closed after it;
// - the run's files live in a directory of their own: the seam puts its path
//   before every plain name, just as a change of directory would, while the
//   fuzzer's own current directory stays as it is;
// - standard input, output and error are in-memory files; what the run
//   writes to standard output is kept by the seam itself, without a system
//   call, since in the runs taken for a terminal every console write comes
//   there on its own.
//
// The command interpreter cannot be reached from a fuzzed pause reply: the
// seam's runAndWait starts nothing, its environment is empty (no COMSPEC, no
// PATH) and it finds no executable. Names with a folder part are refused
// (only the null device is let through), so no fuzzed name can reach a file
// outside the run's directory.
//
// Properties: the run ends through its exit path, exactly once, with status
// 0 or 1, never by a crash, a sanitizer report or a hang; status 1 comes
// with a failure report on standard error, status 0 with an empty standard
// error and a table that starts with its label.
//
// Differential: every input runs twice, once with standard output taken for
// a terminal (each console write goes out at once) and once as the file it
// is (console output gathered into blocks). Both runs must leave the same
// standard output, standard error, status and files. For one input in four
// standard output takes only a few hundred bytes and then finds the device
// full (or, for some, refuses or fails the writes), so the gathered failures
// are checked against the immediate ones.
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/run_driver.h"
#include "fuzz_support.h"
#include "runtime/arithmetic.h"
#include "runtime/os.h"
#include "support/delegating_os.h"

namespace korvenal::fuzz {
namespace {

constexpr int MaxHeldFiles = 64;

std::string runDirectory;  // where the run's files are

// The run's standard input, output and error: in-memory files, emptied
// before each run.
struct StandardFiles {
  int in = -1;
  int out = -1;
  int err = -1;
};
StandardFiles standard;

// How standard output behaves in one run of an input.
struct OutputMode {
  bool terminal = false;                   // taken for a terminal: nothing gathered
  std::int64_t limit = -1;                 // bytes it takes in all; -1: no limit
  os::Status cause = os::Status::NoSpace;  // why it refuses beyond the limit
};
OutputMode outputMode;
std::string outputWritten;  // what standard output has taken in this run

// The real system, with everything that could leave the run's directory or
// start a program taken away, the run's directory in front of every plain
// name, the standard files in place of the process's, standard output as
// `outputMode` says, and the end of the process turned into a return: the
// run is then over, and run() hands its status back to the fuzz target.
class ConfinedOs final : public DelegatingOs {
 public:
  explicit ConfinedOs(os::Os& system) : DelegatingOs(system) {
    std::fill(std::begin(files_), std::end(files_), os::InvalidHandle);
  }

  bool exists(const char* name) override {
    char path[PATH_MAX];
    return place(name, path) && real.exists(path);
  }
  os::Opened createExclusive(const char* name, os::AccessRequest access) override {
    char path[PATH_MAX];
    if (!place(name, path)) return {os::InvalidHandle, os::Status::NotFound};
    return held(real.createExclusive(path, access));
  }
  os::Opened open(const char* name, os::AccessRequest access) override {
    char path[PATH_MAX];
    if (!place(name, path)) return {os::InvalidHandle, os::Status::NotFound};
    return held(real.open(path, access));
  }
  bool identityOfName(const char* name, os::FileIdentity& into) override {
    char path[PATH_MAX];
    return place(name, path) && real.identityOfName(path, into);
  }
  bool isTerminal(os::Handle handle) override {
    if (handle == standard.out) return outputMode.terminal;
    return real.isTerminal(handle);
  }
  os::Transfer write(os::Handle handle, const unsigned char* from, std::int64_t count) override {
    if (handle != standard.out) return real.write(handle, from, count);
    const auto taken = static_cast<std::int64_t>(outputWritten.size());
    const std::int64_t take =
        outputMode.limit < 0 ? count : std::min(count, std::max<std::int64_t>(0, outputMode.limit - taken));
    if (take > 0) outputWritten.append(reinterpret_cast<const char*>(from), static_cast<std::size_t>(take));
    return {take, take == count ? os::Status::Ok : outputMode.cause};
  }
  void close(os::Handle handle) override {
    if (isStandard(handle)) return;  // the fuzz target's own files
    for (os::Handle& file : files_) {
      if (file == handle) file = os::InvalidHandle;
    }
    real.close(handle);
  }
  os::Handle standardHandle(os::StandardStream stream) override {
    switch (stream) {
      case os::StandardStream::Input:
        return standard.in;
      case os::StandardStream::Output:
        return standard.out;
      case os::StandardStream::Error:
        return standard.err;
    }
    return os::InvalidHandle;
  }
  int argumentCount() override { return 2; }
  const char* argument(int index) override {
    if (index == 0) return "a.dat";
    if (index == 1) return "b.dat";
    return nullptr;
  }
  std::optional<std::string> environment(const char*) override { return std::nullopt; }
  bool isExecutableFile(const char*) override { return false; }
  os::SpawnStatus runAndWait(const char*, const char* const*) override { return os::SpawnStatus::NotFound; }
  void exitProcess(int status) override { exits.push_back(status); }

  std::vector<int> exits;  // the statuses the run asked the process to end with

  // Closes whatever the run left open.
  void closeHeldFiles() {
    for (os::Handle& file : files_) {
      if (file != os::InvalidHandle) real.close(file);
      file = os::InvalidHandle;
    }
  }

 private:
  // The path the run means by `name` in `path`: a plain name in the run's
  // directory (the empty name stays empty), or the null device; false for
  // any other name.
  static bool place(const char* name, char (&path)[PATH_MAX]) {
    if (std::strcmp(name, "/dev/null") == 0 || name[0] == '\0') {
      std::snprintf(path, sizeof path, "%s", name);
      return true;
    }
    if (std::strchr(name, '/') != nullptr) return false;
    const int length = std::snprintf(path, sizeof path, "%s/%s", runDirectory.c_str(), name);
    return length > 0 && length < static_cast<int>(sizeof path);
  }
  static bool isStandard(os::Handle handle) {
    return handle == standard.in || handle == standard.out || handle == standard.err;
  }
  os::Opened held(os::Opened opened) {
    if (opened.handle == os::InvalidHandle) return opened;
    for (os::Handle& file : files_) {
      if (file == os::InvalidHandle) {
        file = opened.handle;
        return opened;
      }
    }
    broken("the run holds more files than any run can");
  }

  os::Handle files_[MaxHeldFiles];  // what the run has open
};

// Empties an in-memory standard file, fills it with `bytes` and rewinds it.
void refill(int file, std::string_view bytes) {
  require(::ftruncate(file, 0) == 0 && ::lseek(file, 0, SEEK_SET) == 0,
          "a standard file could not be emptied");
  require(writeWhole(file, bytes.data(), bytes.size()) && ::lseek(file, 0, SEEK_SET) == 0,
          "a standard file could not be filled");
}

// The whole content of an open file.
std::string contentOf(int file) {
  struct stat facts {};
  require(::fstat(file, &facts) == 0, "a file the run left could not be examined");
  std::string bytes(static_cast<std::size_t>(facts.st_size), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t part = ::pread(file, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    if (part < 0 && errno == EINTR) continue;
    if (part <= 0) break;
    got += static_cast<std::size_t>(part);
  }
  bytes.resize(got);
  return bytes;
}

using NamedFiles = std::vector<std::pair<std::string, std::string>>;

// Every regular file in the run's directory with its content, by name.
NamedFiles filesLeft() {
  NamedFiles files;
  DIR* folder = ::opendir(runDirectory.c_str());
  require(folder != nullptr, "the run's directory has gone");
  const int at = ::dirfd(folder);
  while (const dirent* entry = ::readdir(folder)) {
    const int file = ::openat(at, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (file < 0) continue;
    struct stat facts {};
    if (::fstat(file, &facts) == 0 && S_ISREG(facts.st_mode)) {
      files.emplace_back(entry->d_name, contentOf(file));
    }
    ::close(file);
  }
  ::closedir(folder);
  std::sort(files.begin(), files.end());
  return files;
}

// What one run left behind.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
  NamedFiles files;
};

// The run's directory with the input's files and nothing else, and the
// standard files with the input's standard input and nothing written.
void prepare(const std::vector<std::string_view>& parts) {
  clearFolder(runDirectory);
  writeFile(runDirectory + "/KORVENAL.inp", parts[0]);
  if (parts.size() > 1) writeFile(runDirectory + "/a.dat", parts[1]);
  if (parts.size() > 2) writeFile(runDirectory + "/b.dat", parts[2]);
  refill(standard.in, parts.size() > 3 ? parts[3] : std::string_view());
  refill(standard.err, {});
  outputWritten.clear();
}

// The single-run properties (see the top of the file).
void checkRun(const Outcome& outcome) {
  require(outcome.status == 0 || outcome.status == 1, "the run ended with a status other than 0 or 1");
  const std::string& err = outcome.err;
  if (outcome.status == 1) {
    require(err.starts_with("\r\nrun-time error ") && err.ends_with("\r\n"),
            "status 1 without a failure report");
    return;
  }
  require(err.empty(), "status 0 with something on standard error");
  const auto table = std::find_if(outcome.files.begin(), outcome.files.end(),
                                  [](const auto& file) { return file.first == "KORVENAL.dat"; });
  require(table != outcome.files.end() && table->second.starts_with(" T/B    "),
          "status 0 without the table");
}

// One run of the input as main performs it, from fresh product state, with
// standard output behaving as `mode` says; what it left.
Outcome runOnce(const std::vector<std::string_view>& parts, const OutputMode& mode) {
  static ConfinedOs confined(os::system());
  prepare(parts);
  outputMode = mode;
  os::replaceSystem(&confined);
  Outcome outcome;
  confined.exits.clear();
  setUpArithmetic();
  outcome.status = run();
  require(confined.exits == std::vector<int>{outcome.status},
          "the run did not end exactly once, with its status");
  confined.closeHeldFiles();
  outcome.out = std::move(outputWritten);
  outcome.err = contentOf(standard.err);
  outcome.files = filesLeft();
  checkRun(outcome);
  return outcome;
}

// How standard output behaves for this input, the same in both runs: for one
// input in four it takes fewer than 600 bytes and then refuses the rest as a
// full device, a refusal or some other failure.
OutputMode outputModeFor(std::string_view input) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char byte : input) hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ULL;
  OutputMode mode;
  if (hash % 4 == 0) {
    mode.limit = static_cast<std::int64_t>((hash >> 8) % 600);
    constexpr os::Status causes[] = {os::Status::NoSpace, os::Status::AccessDenied, os::Status::Other};
    mode.cause = causes[(hash >> 20) % 3];
  }
  return mode;
}

int memoryFile(const char* name) {
  const int file = ::memfd_create(name, 0);
  require(file >= 0, "no in-memory file");
  return file;
}

}  // namespace
}  // namespace korvenal::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace korvenal::fuzz;
  runDirectory = freshRunFolder("korvenal-fuzz");
  standard = {memoryFile("in"), memoryFile("out"), memoryFile("err")};
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvenal::fuzz;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> parts = partsOf(input);
  OutputMode mode = outputModeFor(input);
  mode.terminal = true;
  const Outcome immediate = runOnce(parts, mode);
  mode.terminal = false;
  const Outcome gathered = runOnce(parts, mode);
  require(gathered.out == immediate.out, "gathered console output differs from immediate writes");
  require(gathered.err == immediate.err, "standard error differs with gathered console output");
  require(gathered.status == immediate.status, "the status differs with gathered console output");
  require(gathered.files == immediate.files, "the files left differ with gathered console output");
  return 0;
}

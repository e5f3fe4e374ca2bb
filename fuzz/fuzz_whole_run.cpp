// The whole run on files made from the fuzzer's bytes: a control file, two
// data files (a.dat, b.dat) and a scripted standard input, separated in the
// input by the marker "~~~~". Each input runs in a forked child, in-process,
// in a fresh directory: the run ends the process through its one exit path,
// so a child per input keeps every run's tables, units and console fresh.
// The child hands its coverage counters back to the parent through shared
// memory before it exits, so the search stays coverage-guided.
//
// The command interpreter cannot be reached from a fuzzed pause reply: the
// child runs with a system seam whose runAndWait starts nothing, whose
// environment is empty (no COMSPEC, no PATH) and which finds no executable.
// Names with a folder part are refused (only the null device is let
// through), so no fuzzed name can reach a file outside the run's directory.
//
// Properties: the child ends by exiting with 0 or 1, never by a signal, a
// sanitizer report or a hang; status 1 comes with a failure report on
// standard error, status 0 with an empty standard error and a table that
// starts with its label.
//
// Differential: every input runs twice, once with standard output taken for
// a terminal (each console write goes out at once) and once as the file it
// is (console output gathered into blocks). Both runs must leave the same
// standard output, standard error, status and files. For one input in four
// standard output takes only a few hundred bytes and then finds the device
// full (or, for some, refuses or fails the writes), so the gathered failures
// are checked against the immediate ones.
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "coverage_counters.h"
#include "driver/run_driver.h"
#include "fuzz_input.h"
#include "runtime/arithmetic.h"
#include "runtime/console.h"
#include "runtime/failure.h"
#include "runtime/os.h"
#include "support/delegating_os.h"

namespace korvenal::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view Marker = "~~~~";
constexpr int SanitizerStatus = 86;  // the child's status after a sanitizer report
constexpr unsigned ChildSeconds = 20;

fs::path runDirectory;  // the run's current directory
fs::path ioDirectory;   // standard input, output and error of the child
std::uint8_t* sharedCounters = nullptr;
std::size_t counterCount = 0;

void handCountersBack() {
  if (sharedCounters != nullptr) std::memcpy(sharedCounters, coverageCounters(), counterCount);
}

// How standard output behaves in one run of an input.
struct OutputMode {
  bool terminal = false;            // taken for a terminal: nothing gathered
  std::int64_t limit = -1;          // bytes it takes in all; -1: no limit
  os::Status cause = os::Status::NoSpace;  // why it refuses beyond the limit
};

OutputMode outputMode;

// The real system, with everything that could leave the run's directory or
// start a program taken away, and standard output as `outputMode` says.
class ConfinedOs final : public DelegatingOs {
 public:
  explicit ConfinedOs(os::Os& system) : DelegatingOs(system) {}

  bool isTerminal(os::Handle handle) override {
    if (handle == standardHandle(os::StandardStream::Output)) return outputMode.terminal;
    return real.isTerminal(handle);
  }
  os::Transfer write(os::Handle handle, const unsigned char* from, std::int64_t count) override {
    if (handle != standardHandle(os::StandardStream::Output) || outputMode.limit < 0) {
      return real.write(handle, from, count);
    }
    const std::int64_t take = std::min(count, std::max<std::int64_t>(0, outputMode.limit - taken));
    const os::Transfer put = real.write(handle, from, take);
    taken += put.count;
    if (put.status != os::Status::Ok || take == count) return put;
    return {put.count, outputMode.cause};
  }

  bool exists(const char* name) override { return allowed(name) && real.exists(name); }
  os::Opened createExclusive(const char* name, os::AccessRequest access) override {
    if (!allowed(name)) return {os::InvalidHandle, os::Status::NotFound};
    return real.createExclusive(name, access);
  }
  os::Opened open(const char* name, os::AccessRequest access) override {
    if (!allowed(name)) return {os::InvalidHandle, os::Status::NotFound};
    return real.open(name, access);
  }
  bool identityOfName(const char* name, os::FileIdentity& into) override {
    return allowed(name) && real.identityOfName(name, into);
  }
  int argumentCount() override { return 2; }
  const char* argument(int index) override {
    if (index == 0) return "a.dat";
    if (index == 1) return "b.dat";
    return nullptr;
  }
  const char* environment(const char*) override { return nullptr; }
  bool isExecutableFile(const char*) override { return false; }
  os::SpawnStatus runAndWait(const char*, const char* const*) override { return os::SpawnStatus::NotFound; }
  [[noreturn]] void exitProcess(int status) override {
    handCountersBack();
    ::_exit(status);
  }

 private:
  std::int64_t taken = 0;

  // A plain name in the run's directory, or the null device.
  static bool allowed(const char* name) {
    return std::strcmp(name, "/dev/null") == 0 || std::strchr(name, '/') == nullptr;
  }
};

void sanitizerDied() { ::_exit(SanitizerStatus); }

std::vector<std::string_view> partsOf(std::string_view input) {
  std::vector<std::string_view> parts;
  while (parts.size() < 3) {
    const std::size_t at = input.find(Marker);
    if (at == std::string_view::npos) break;
    parts.push_back(input.substr(0, at));
    input.remove_prefix(at + Marker.size());
  }
  parts.push_back(input);
  return parts;
}

void writeFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The child: standard handles from the io folder, the run's directory as the
// current directory, the confined system, then the run as main performs it.
[[noreturn]] void runChild() {
  const int in = ::open((ioDirectory / "in").c_str(), O_RDONLY);
  const int out = ::open((ioDirectory / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = ::open((ioDirectory / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0 || err < 0 || ::chdir(runDirectory.c_str()) != 0) ::_exit(99);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(err, 2);
  ::close(in);
  ::close(out);
  ::close(err);
  ::alarm(ChildSeconds);
  __sanitizer_set_death_callback(sanitizerDied);
  static ConfinedOs confined(os::system());
  os::replaceSystem(&confined);
  setUpArithmetic();
  connectConsole();
  const int status = run();
  exitRun(status);
  ::_exit(77);  // the exit path returned
}

}  // namespace
}  // namespace korvenal::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace korvenal::fuzz;
  const fs::path base = fs::temp_directory_path() / ("korvenal-fuzz-" + std::to_string(::getpid()));
  runDirectory = base / "run";
  ioDirectory = base / "io";
  fs::create_directories(runDirectory);
  fs::create_directories(ioDirectory);
  counterCount = coverageCounterCount();
  if (counterCount > 0) {
    void* shared = ::mmap(nullptr, counterCount, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared != MAP_FAILED) sharedCounters = static_cast<std::uint8_t*>(shared);
  }
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(runDirectory.parent_path(), ignored);
  });
  return 0;
}

namespace korvenal::fuzz {
namespace {

// What one run left behind.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
  std::vector<std::pair<std::string, std::string>> files;
};

// A fresh run directory with the input's files, and its standard input.
void prepare(const std::vector<std::string_view>& parts) {
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(runDirectory, ignored)) fs::remove_all(entry.path(), ignored);
  writeFile(runDirectory / "KORVENAL.inp", parts[0]);
  if (parts.size() > 1) writeFile(runDirectory / "a.dat", parts[1]);
  if (parts.size() > 2) writeFile(runDirectory / "b.dat", parts[2]);
  writeFile(ioDirectory / "in", parts.size() > 3 ? parts[3] : std::string_view());
}

std::vector<std::pair<std::string, std::string>> filesLeft() {
  std::vector<std::pair<std::string, std::string>> files;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(runDirectory, ignored)) {
    if (entry.is_regular_file(ignored)) files.emplace_back(entry.path().filename().string(), readFile(entry.path()));
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Runs the input once in a child and checks the single-run properties.
Outcome runOnce(const std::vector<std::string_view>& parts, const OutputMode& mode) {
  prepare(parts);
  outputMode = mode;
  if (sharedCounters != nullptr) std::memset(sharedCounters, 0, counterCount);

  const pid_t child = ::fork();
  if (child == 0) runChild();
  require(child > 0, "fork failed");
  int wstatus = 0;
  while (::waitpid(child, &wstatus, 0) < 0) {
  }
  if (sharedCounters != nullptr) {
    std::uint8_t* counters = coverageCounters();
    for (std::size_t i = 0; i < counterCount; ++i) {
      const unsigned sum = counters[i] + sharedCounters[i];
      counters[i] = static_cast<std::uint8_t>(sum > 255 ? 255 : sum);
    }
  }
  if (WIFSIGNALED(wstatus)) {
    std::fprintf(stderr, "the run ended by signal %d\n", WTERMSIG(wstatus));
    std::abort();
  }
  Outcome outcome;
  outcome.status = WEXITSTATUS(wstatus);
  if (outcome.status == SanitizerStatus) broken("a sanitizer report in the run (above)");
  require(outcome.status == 0 || outcome.status == 1, "the run ended with a status other than 0 or 1");
  outcome.err = readFile(ioDirectory / "err");
  outcome.out = readFile(ioDirectory / "out");
  if (outcome.status == 1) {
    const std::string& err = outcome.err;
    require(err.rfind("\r\nrun-time error ", 0) == 0 && err.size() >= 2 && err.substr(err.size() - 2) == "\r\n",
            "status 1 without a failure report");
  } else {
    require(outcome.err.empty(), "status 0 with something on standard error");
    require(readFile(runDirectory / "KORVENAL.dat").rfind(" T/B    ", 0) == 0, "status 0 without the table");
  }
  outcome.files = filesLeft();
  return outcome;
}

}  // namespace
}  // namespace korvenal::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvenal::fuzz;
  const std::vector<std::string_view> parts = partsOf({reinterpret_cast<const char*>(data), size});
  // The output's limit follows from the input, the same for both runs.
  std::uint64_t hash = 14695981039346656037ULL;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ULL;
  OutputMode mode;
  if (hash % 4 == 0) {
    mode.limit = static_cast<std::int64_t>((hash >> 8) % 600);
    const korvenal::os::Status causes[] = {korvenal::os::Status::NoSpace, korvenal::os::Status::AccessDenied,
                                           korvenal::os::Status::Other};
    mode.cause = causes[(hash >> 20) % 3];
  }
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

/*
 * Supplies the runtime tests with a fresh run state and temporary working directory per test,
 * forked children whose standard handles are redirected and whose output and status are captured,
 * an in-memory console seam, a pseudo-terminal, the exact text of a run-time report, and probes of
 * whether the record writers work yet. The run state in `currentRun` is shared by everything here:
 * `SetUp` replaces it, `testRun` creates it on first use, and both `runInChild` and `Installed`
 * connect the console on it. The console must be connected after the handles or system it should
 * use are in place.
 */
#include "support.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "records/console_writer.h"
#include "records/table_writer.h"
#include "runtime/console.h"
#include "runtime/run_state.h"

namespace korvenal::testing {
namespace {

// Null until `testRun` or `SetUp` first creates it; a forked child works on its own copy.
std::unique_ptr<RunState> currentRun;

}  // namespace

RunState& testRun() {
  // Created on demand, so tests that do not derive from `InTempDir` still get a run state.
  if (!currentRun) currentRun = std::make_unique<RunState>();
  return *currentRun;
}

void InTempDir::SetUp() {
  // Nothing an earlier test left connected or installed reaches this one.
  currentRun = std::make_unique<RunState>();
  os::replaceSystem(nullptr);
  os::systemState().arguments.clear();
  // `mkdtemp` overwrites the six X's in place, which is why the buffer is a mutable string and
  // `dir` is taken from it afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "korvenal-runtime-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir = pattern;
  // The earlier directory is kept so `TearDown` can step out of `dir` before removing it.
  previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
}

void InTempDir::TearDown() {
  std::filesystem::current_path(previous);
  // The error_code overload keeps a failed removal from throwing out of `TearDown`.
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

namespace {

std::string readAll(std::FILE* file) {
  std::string bytes;
  // The child's writes through its duplicated descriptors moved the shared offset to the end, so
  // the stream is rewound before reading.
  std::rewind(file);
  char block[4096];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
  return bytes;
}

}  // namespace

ChildRun runInChild(const std::function<void()>& body, ChildHandles handles) {
  // Both files are made before the fork, so the child's standard output and error share them with
  // the parent, which reads them after the wait.
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ChildRun result;
  const pid_t child = fork();
  if (child == 0) {
    // With no input given, the null device makes any read, such as a name prompt, meet end of
    // input at once.
    const int input = handles.input >= 0 ? handles.input : ::open("/dev/null", O_RDONLY);
    dup2(input, 0);
    dup2(handles.output >= 0 ? handles.output : fileno(out), 1);
    dup2(fileno(err), 2);
    // Connected only after the `dup2` calls, so the console works on the redirected handles.
    korvenal::connectConsole(testRun());
    body();
    // `_exit` keeps the child from flushing stdio buffers it copied from the parent;
    // `ReturnedStatus` tells the caller that `body` came back without ending the run.
    _exit(ReturnedStatus);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // `status` stays -1 when a signal ended the child, and `signal` stays 0 when it exited.
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.out = readAll(out);
  result.err = readAll(err);
  std::fclose(out);
  std::fclose(err);
  return result;
}

int inputOf(const std::string& bytes, bool asPipe) {
  if (asPipe) {
    int ends[2];
    if (pipe(ends) != 0) return -1;
    // Small enough for the pipe's buffer.
    if (write(ends[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return -1;
    ::close(ends[1]);
    return ends[0];
  }
  std::FILE* file = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fflush(file);
  // The duplicate keeps the temporary file open after `fclose`, and `lseek` rewinds the offset
  // that the write left at the end.
  const int fd = dup(fileno(file));
  std::fclose(file);
  lseek(fd, 0, SEEK_SET);
  return fd;
}

Terminal::~Terminal() {
  if (master >= 0) ::close(master);
  if (slave >= 0) ::close(slave);
}

bool openTerminal(Terminal& terminal) {
  if (openpty(&terminal.master, &terminal.slave, nullptr, nullptr, nullptr) != 0) return false;
  termios settings{};
  tcgetattr(terminal.slave, &settings);
  settings.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL));
  settings.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IGNCR));
  tcsetattr(terminal.slave, TCSANOW, &settings);
  return true;
}

std::string report(char letter, const std::string& number, const std::string& label, const std::string& name,
                   const std::string& message) {
  std::string text = "\r\nrun-time error ";
  text += letter;
  text += number;
  text += label;
  // For example, ('F', "6416", ": OPEN(", "x.dat", "file or folder not found") gives "\r\nrun-time
  // error F6416: OPEN(x.dat)\r\n- file or folder not found\r\n"; the MATH label already ends in "-
  // ", so the name part is skipped.
  if (label != ": MATH\r\n- ") text += name + (message.empty() ? ")\r\n" : ")\r\n- ");
  return text + message + "\r\n";
}

os::Transfer ScriptedConsoleOs::read(os::Handle handle, unsigned char* into, std::int64_t capacity) {
  if (handle != standardHandle(os::StandardStream::Input)) return DelegatingOs::read(handle, into, capacity);
  if (typed.empty()) return {0, os::Status::Ok};
  std::string& chunk = typed.front();
  // A chunk "abcde" read with capacity 2 yields "ab" and keeps "cde" for the next read; an empty
  // `typed` returns 0 bytes, which reads as end of input.
  const auto count = std::min<std::int64_t>(capacity, static_cast<std::int64_t>(chunk.size()));
  std::copy_n(chunk.begin(), count, into);
  chunk.erase(0, static_cast<std::size_t>(count));
  if (chunk.empty()) typed.erase(typed.begin());
  return {count, os::Status::Ok};
}

os::Transfer ScriptedConsoleOs::write(os::Handle handle, const unsigned char* from, std::int64_t count) {
  const std::string bytes(reinterpret_cast<const char*>(from), static_cast<std::size_t>(count));
  if (handle == standardHandle(os::StandardStream::Output)) {
    out += bytes;
  } else if (handle == standardHandle(os::StandardStream::Error)) {
    // Each write to standard error is kept as its own piece, so a test can see how the report was
    // split.
    errPieces.push_back(bytes);
  } else {
    return DelegatingOs::write(handle, from, count);
  }
  return {count, os::Status::Ok};
}

bool ScriptedConsoleOs::isCharacterDevice(os::Handle handle) {
  if (handle == standardHandle(os::StandardStream::Input)) return interactive;
  return DelegatingOs::isCharacterDevice(handle);
}

std::optional<std::string> ScriptedConsoleOs::environment(const char* name) {
  const auto found = variables.find(name);
  if (found == variables.end()) return std::nullopt;
  return found->second;
}

bool ScriptedConsoleOs::isExecutableFile(const char* path) {
  return std::find(executables.begin(), executables.end(), path) != executables.end();
}

os::SpawnStatus ScriptedConsoleOs::runAndWait(const char* program, const char* const* arguments) {
  std::vector<std::string> call{program};
  for (const char* const* argument = arguments; *argument != nullptr; ++argument)
    call.emplace_back(*argument);
  spawned.push_back(call);
  const auto found = spawnResults.find(program);
  // A program with no entry in `spawnResults` counts as finished.
  return found == spawnResults.end() ? os::SpawnStatus::Finished : found->second;
}

Installed::Installed(os::Os& replacement) : previous(os::replaceSystem(&replacement)) {
  connectConsole(testRun());
}

Installed::~Installed() {
  // The console is reconnected after the restore, so it does not keep working through a
  // replacement that is about to go out of scope.
  os::replaceSystem(previous);
  connectConsole(testRun());
}

namespace {

class MemorySink final : public ByteSink {
 public:
  std::string bytes;
  bool beginStatement() override { return true; }
  bool writeBytes(const unsigned char* from, std::int32_t count) override {
    bytes.append(reinterpret_cast<const char*>(from), static_cast<std::size_t>(count));
    return true;
  }
  void writeIgnoringFailure(const unsigned char* from, std::int32_t count) override {
    writeBytes(from, count);
  }
};

}  // namespace

// A working writer flushes the one buffered byte into the sink on `close`; a placeholder leaves
// the sink empty.
bool tableWriterIsBuilt() {
  MemorySink sink;
  TableWriter writer;
  attachTableWriter(writer, &sink);
  writer.buffer[0] = 'x';
  writer.used = 1;
  close(writer);
  return sink.bytes == "x";
}

bool consoleWriterIsBuilt() {
  MemorySink sink;
  ConsoleWriter writer;
  writer.out = &sink;
  writer.linePending = true;
  endOfRun(writer);
  // With a line end pending, a working `endOfRun` writes exactly "\r\n".
  return sink.bytes == "\r\n";
}

}  // namespace korvenal::testing

// The Windows implementation of the system seam: the only file that talks to
// the Windows system directly, through KERNEL32 alone. Files are opened with
// no sharing restriction; reserved device names are opened through the
// system's own device names; a pause command runs as the interpreter's
// command line "interpreter /c reply", unquoted.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/os.h"
#include "runtime/stop_removal.h"
#include "runtime/win32_rules.h"

namespace korvenal::os {
namespace {

HANDLE native(Handle handle) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(handle)); }
Handle wrap(HANDLE handle) { return static_cast<Handle>(reinterpret_cast<std::intptr_t>(handle)); }

std::uint32_t lastError() { return static_cast<std::uint32_t>(GetLastError()); }

DWORD accessMask(AccessRequest access) {
  switch (access) {
    case AccessRequest::ReadWrite:
      return GENERIC_READ | GENERIC_WRITE;
    case AccessRequest::ReadOnly:
      return GENERIC_READ;
    case AccessRequest::WriteOnly:
      return GENERIC_WRITE;
  }
  return GENERIC_READ;
}

// Other processes may read and write the file while it is open here.
constexpr DWORD NoSharingRestriction = FILE_SHARE_READ | FILE_SHARE_WRITE;

Opened openWith(const char* name, DWORD access, DWORD disposition) {
  const HANDLE handle =
      CreateFileA(name, access, NoSharingRestriction, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {InvalidHandle, win32::openStatus(lastError())};
  return {wrap(handle), Status::Ok};
}

bool informationOf(Handle handle, BY_HANDLE_FILE_INFORMATION& into) {
  return GetFileInformationByHandle(native(handle), &into) != 0;
}

FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& information) {
  const std::uint64_t index =
      (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
  return {information.dwVolumeSerialNumber, index};
}

// The value of an environment variable, or nothing when it is unset (an
// empty value counts as unset).
std::optional<std::string> environmentValue(const char* name) {
  const DWORD needed = GetEnvironmentVariableA(name, nullptr, 0);
  if (needed == 0) return std::nullopt;
  std::string value(needed, '\0');
  const DWORD got = GetEnvironmentVariableA(name, value.data(), needed);
  if (got == 0 || got >= needed) return std::nullopt;
  value.resize(got);
  return value;
}

// The longest command line a process can be started with, its NUL included.
constexpr std::size_t CommandLineCapacity = 32768;

class Win32Os final : public Os {
 public:
  bool exists(const char* name) override {
    if (GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES) return true;
    return win32::existsAfterAttributeError(lastError());
  }

  Opened createExclusive(const char* name, AccessRequest access) override {
    return openWith(name, accessMask(access), CREATE_NEW);
  }

  Opened open(const char* name, AccessRequest access) override {
    return openWith(name, accessMask(access), OPEN_EXISTING);
  }

  bool isFolder(Handle handle) override {
    BY_HANDLE_FILE_INFORMATION information{};
    return informationOf(handle, information) &&
           (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  }

  bool isRegularFile(Handle handle) override { return GetFileType(native(handle)) == FILE_TYPE_DISK; }

  bool identity(Handle handle, FileIdentity& into) override {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!informationOf(handle, information)) return false;
    into = identityOf(information);
    return true;
  }

  // Opened for no access at all, which neither a lock nor a sharing mode refuses.
  bool identityOfName(const char* name, FileIdentity& into) override {
    const HANDLE handle = CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool known = identity(wrap(handle), into);
    CloseHandle(handle);
    return known;
  }

  // Opening never waits on Windows; what was opened is judged by its handle:
  // a disk file that is not a folder is a regular file.
  OpenedForReading openRegularForReading(const char* name) override {
    const HANDLE handle = CreateFileA(name, GENERIC_READ, NoSharingRestriction, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const std::uint32_t code = lastError();
      const bool missing = code == win32::error::FileNotFound || code == win32::error::PathNotFound;
      const DWORD attributes = GetFileAttributesA(name);
      const bool folder =
          attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      return {InvalidHandle, win32::openStatus(code),
              folder ? NameType::Folder : (missing ? NameType::Missing : NameType::Other)};
    }
    NameType type = NameType::Other;
    switch (GetFileType(handle)) {
      case FILE_TYPE_DISK:
        type = isFolder(wrap(handle)) ? NameType::Folder : NameType::RegularFile;
        break;
      case FILE_TYPE_CHAR:
        type = NameType::Device;
        break;
      case FILE_TYPE_PIPE:
        type = NameType::Fifo;
        break;
      default:
        break;
    }
    if (type != NameType::RegularFile) {
      CloseHandle(handle);
      return {InvalidHandle, Status::AccessDenied, type};
    }
    return {wrap(handle), Status::Ok, type};
  }

  Status rename(const char* from, const char* to) override {
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0) return Status::Ok;
    return win32::openStatus(lastError());
  }

  Status removeFile(const char* name) override {
    return DeleteFileA(name) != 0 ? Status::Ok : win32::openStatus(lastError());
  }

  Status makeFolder(const char* name) override {
    return CreateDirectoryA(name, nullptr) != 0 ? Status::Ok : win32::openStatus(lastError());
  }

  Status removeFolder(const char* name) override {
    return RemoveDirectoryA(name) != 0 ? Status::Ok : win32::openStatus(lastError());
  }

  bool listFolder(const char* name, std::vector<std::string>& into) override {
    const std::string pattern = std::string(name) + "\\*";
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return lastError() == win32::error::FileNotFound;
    do {
      const std::string entry = found.cFileName;
      if (entry != "." && entry != "..") into.push_back(entry);
    } while (FindNextFileA(search, &found) != 0);
    FindClose(search);
    return true;
  }

  // Windows keeps no per-user permission in the attributes: a file marked
  // read-only refuses writes; a folder's read-only mark does not stop files
  // being made in it.
  bool mayWrite(const char* name) override {
    const DWORD attributes = GetFileAttributesA(name);
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return true;
    return (attributes & FILE_ATTRIBUTE_READONLY) == 0;
  }

  std::int64_t processId() override { return static_cast<std::int64_t>(GetCurrentProcessId()); }

  Transfer read(Handle handle, unsigned char* into, std::int64_t capacity) override {
    DWORD got = 0;
    const auto wanted = static_cast<DWORD>(capacity > 0x7fffffff ? 0x7fffffff : capacity);
    if (ReadFile(native(handle), into, wanted, &got, nullptr) == 0) return win32::failedRead(lastError());
    return {static_cast<std::int64_t>(got), Status::Ok};
  }

  // Writes everything or stops at the first refusal, with its reason.
  Transfer write(Handle handle, const unsigned char* from, std::int64_t count) override {
    std::int64_t done = 0;
    while (done < count) {
      const std::int64_t rest = count - done;
      const auto piece = static_cast<DWORD>(rest > 0x7fffffff ? 0x7fffffff : rest);
      DWORD put = 0;
      if (WriteFile(native(handle), from + done, piece, &put, nullptr) == 0) {
        return {done, win32::writeStatus(lastError())};
      }
      if (put == 0) return {done, Status::Other};
      done += put;
    }
    return {done, Status::Ok};
  }

  // The file ends where the file pointer stands.
  Status truncateAtPosition(Handle handle) override {
    if (SetEndOfFile(native(handle)) == 0) return win32::writeStatus(lastError());
    return Status::Ok;
  }

  void close(Handle handle) override { CloseHandle(native(handle)); }

  Handle standardHandle(StandardStream stream) override {
    switch (stream) {
      case StandardStream::Input:
        return wrap(GetStdHandle(STD_INPUT_HANDLE));
      case StandardStream::Output:
        return wrap(GetStdHandle(STD_OUTPUT_HANDLE));
      case StandardStream::Error:
        return wrap(GetStdHandle(STD_ERROR_HANDLE));
    }
    return InvalidHandle;
  }

  // A console and the null device are character devices; a file or a pipe is not.
  bool isCharacterDevice(Handle handle) override { return GetFileType(native(handle)) == FILE_TYPE_CHAR; }

  // What a name reaches, asked without opening it. A name in the device
  // space ("\\.\COM1", "\\.\pipe\x") is a device; any error but "not found"
  // leaves the name's type unknown.
  NameType typeOfName(const char* name) override {
    if (name[0] == '\\' && name[1] == '\\' && name[2] == '.' && name[3] == '\\') return NameType::Device;
    const DWORD attributes = GetFileAttributesA(name);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      const DWORD error = GetLastError();
      const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
      return missing ? NameType::Missing : NameType::Other;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return NameType::Folder;
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return NameType::Device;
    return NameType::RegularFile;
  }

  // A console answers the console-mode query; the null device, a file or a
  // pipe does not.
  bool isTerminal(Handle handle) override {
    DWORD mode = 0;
    return GetConsoleMode(native(handle), &mode) != 0;
  }

  int argumentCount() override { return static_cast<int>(systemState().arguments.size()); }

  const char* argument(int index) override {
    if (index < 0 || index >= argumentCount()) return nullptr;
    return systemState().arguments[static_cast<std::size_t>(index)].c_str();
  }

  std::optional<std::string> environment(const char* name) override { return environmentValue(name); }

  bool isExecutableFile(const char* path) override {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  }

  // The child's command line is the words joined by blanks, unquoted; it gets
  // the run's environment, standard handles and current directory.
  SpawnStatus runAndWait(const char* program, const char* const* arguments) override {
    char commandLine[CommandLineCapacity];
    if (!win32::joinCommandLine(arguments, commandLine, sizeof commandLine)) return SpawnStatus::Failed;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    if (CreateProcessA(program, commandLine, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child) ==
        0) {
      return win32::spawnStatus(lastError());
    }
    WaitForSingleObject(child.hProcess, INFINITE);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return SpawnStatus::Finished;
  }

  [[noreturn]] void exitProcess(int status) override { ExitProcess(static_cast<UINT>(status)); }

  // The console runs the handler on a thread of its own; during a commit
  // the stop is noted and carried out when the commit ends.
  void catchStopSignals() override {
    setStopNow(stopNow);
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
  }

 private:
  static void deleteFileNow(const char* name) { DeleteFileA(name); }
  static void deleteFolderNow(const char* name) { RemoveDirectoryA(name); }

  // The status a console stop gives: the one the system's default handler gives.
  static void stopNow(int) {
    removeRegisteredNow(deleteFileNow, deleteFolderNow);
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
  }

  static BOOL WINAPI onConsoleControl(DWORD event) {
    const int signal = static_cast<int>(event) + 1;
    if (holdStop(signal)) return TRUE;
    stopNow(signal);
    return TRUE;
  }
};

// Stateless: what the seam keeps is in its SystemState.
Win32Os win32Os;

}  // namespace

SystemState& systemState() {
  static SystemState state;
  return state;
}

Os& system() {
  Os* const replacement = systemState().replacement;
  return replacement != nullptr ? *replacement : win32Os;
}

// Every reserved name reaches the device of the system's own name.
const char* systemDevicePath(SystemDevice device) {
  switch (device) {
    case SystemDevice::Null:
      return "NUL";
    case SystemDevice::Printer:
      return "PRN";
    case SystemDevice::Printer1:
      return "LPT1";
    case SystemDevice::Printer2:
      return "LPT2";
    case SystemDevice::Printer3:
      return "LPT3";
    case SystemDevice::Printer4:
      return "LPT4";
    case SystemDevice::Serial1:
      return "COM1";
    case SystemDevice::Serial2:
      return "COM2";
    case SystemDevice::Serial3:
      return "COM3";
    case SystemDevice::Serial4:
      return "COM4";
  }
  return "NUL";
}

char searchPathSeparator() { return ';'; }
char folderSeparator() { return '\\'; }

// The old system family (not NT) sets the high bit of the version.
const char* interpreterName() { return (GetVersion() & 0x80000000u) != 0 ? "command.com" : "cmd.exe"; }

// Windows always has its interpreter; there is no other shell to fall back on.
Shell lastResortShell() { return {}; }

Os* replaceSystem(Os* replacement) {
  Os* const previous = &system();
  systemState().replacement = replacement;
  return previous;
}

// The arguments come from the command line the system gives, split by the C
// runtime's rules, not from the C runtime's own copy.
void setCommandLine(int, char**) {
  std::vector<std::string> words = win32::splitCommandLine(GetCommandLineA());
  if (!words.empty()) words.erase(words.begin());  // the program name
  systemState().arguments = std::move(words);
}

}  // namespace korvenal::os

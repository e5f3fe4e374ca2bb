// The operating-system seam: every call the tool makes to the system goes
// through the `Os` interface below, with one implementation per platform:
// os_posix.cpp and os_win32.cpp, of which the build compiles the one for the
// platform built for. No other file includes an operating-system header. Tests replace the active `Os` to
// make a write come back short, an open be denied or a spawn fail.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvenal::os {

using Handle = std::int64_t;
inline constexpr Handle InvalidHandle = -1;

// Why a call failed, in the system-neutral terms the connection rules use.
enum class Status {
  Ok,
  NotFound,          // the file or a folder of its path does not exist
  AccessDenied,      // not permitted: protection, a folder, a lock
  Exists,            // exclusive creation found a file of that name
  TooManyOpenFiles,  // no handle available
  NoSpace,           // the device is full
  InvalidArgument,   // rejected for another reason (bad name, bad handle)
  Other,             // anything else
};

enum class AccessRequest { ReadWrite, ReadOnly, WriteOnly };

// What a name refers to, learnt without opening it: a program that only looks
// at files must never open a FIFO (the open waits for a writer) or a device.
enum class NameType { Missing, RegularFile, Folder, Fifo, Device, Other };

// A block read or write: how many bytes moved, and why it stopped short.
struct Transfer {
  std::int64_t count = 0;
  Status status = Status::Ok;
};

struct Opened {
  Handle handle = InvalidHandle;
  Status status = Status::Ok;
};

// A file opened by a program that only reads what it is handed: what the name
// reached, and a handle only when that is a regular file (status Ok).
struct OpenedForReading {
  Handle handle = InvalidHandle;
  Status status = Status::Ok;         // why the open failed; Ok when it did not
  NameType type = NameType::Missing;  // what the open reached, seen through the handle
};

// The identity of an open file: the same file whatever name reached it.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

enum class StandardStream { Input = 0, Output = 1, Error = 2 };

// Outcome of starting a program and waiting for it.
enum class SpawnStatus { Finished, NotFound, AccessDenied, Failed };

class Os {
 public:
  virtual ~Os() = default;

  // Files by name.
  virtual bool exists(const char* name) = 0;
  virtual Opened createExclusive(const char* name, AccessRequest access) = 0;
  virtual Opened open(const char* name, AccessRequest access) = 0;
  virtual bool isFolder(Handle handle) = 0;
  virtual bool isRegularFile(Handle handle) = 0;
  virtual bool identity(Handle handle, FileIdentity& into) = 0;
  virtual bool identityOfName(const char* name, FileIdentity& into) = 0;
  // The type of what `name` refers to (following links), without opening it.
  // Missing when neither the name nor a folder of its path exists.
  virtual NameType typeOfName(const char* name) = 0;

  // Opens `name` for reading without waiting for anything (a FIFO opens at
  // once) and keeps it only when, seen through the handle after the open, it
  // is a regular file; anything else is closed again and told by its type.
  // So no name swapped in between a look and the open can make it block.
  virtual OpenedForReading openRegularForReading(const char* name) = 0;

  // Files written beside their final name and put in place at the end. A
  // temporary file is made with `createExclusive`, which refuses any name
  // already taken, a link included.
  // Puts `from` in the place of `to` in one step, replacing a file (or the
  // link itself, never its target) under that name; both in one folder.
  virtual Status rename(const char* from, const char* to) = 0;
  virtual Status removeFile(const char* name) = 0;
  virtual Status makeFolder(const char* name) = 0;
  // Removes an empty folder.
  virtual Status removeFolder(const char* name) = 0;
  // The names of a folder's entries, "." and ".." left out, in the system's
  // order; false when the folder cannot be listed.
  virtual bool listFolder(const char* name, std::vector<std::string>& into) = 0;
  // Whether the system's permission check lets this process write `name` (a
  // file, or a folder to make files in), asked without writing anything.
  virtual bool mayWrite(const char* name) = 0;
  // A number no other running process has, for temporary names.
  virtual std::int64_t processId() = 0;

  // Blocks. A read of 0 bytes with status Ok is the end of the input.
  virtual Transfer read(Handle handle, unsigned char* into, std::int64_t capacity) = 0;
  virtual Transfer write(Handle handle, const unsigned char* from, std::int64_t count) = 0;
  // Cuts the file at its current position.
  virtual Status truncateAtPosition(Handle handle) = 0;
  virtual void close(Handle handle) = 0;

  // The process.
  virtual Handle standardHandle(StandardStream stream) = 0;
  virtual bool isCharacterDevice(Handle handle) = 0;
  // Whether `handle` is a terminal that a user watches (a console window
  // there): console output to anything else is gathered and written in large
  // blocks. Narrower than a character device: the null device is none.
  virtual bool isTerminal(Handle handle) = 0;
  virtual int argumentCount() = 0;              // arguments after the program name
  virtual const char* argument(int index) = 0;  // 0-based, nullptr when out of range
  // The value of the environment variable `name`; nothing when it is unset.
  virtual std::optional<std::string> environment(const char* name) = 0;
  virtual bool isExecutableFile(const char* path) = 0;
  // Starts `program` with `arguments` (argv, nullptr-terminated, argv[0] included)
  // with the process's environment, handles and directory, and waits for it.
  virtual SpawnStatus runAndWait(const char* program, const char* const* arguments) = 0;
  // Ends the process with `status`. Only a replacement a test installed comes
  // back: korvenal's run is then over (see RunEnd in run_end.h).
  virtual void exitProcess(int status) = 0;
  // From now on a stop (interrupt, terminate or hang-up signal; a console's
  // Ctrl+C, Ctrl+Break or close) first removes the temporaries registered
  // in stop_removal.h, then ends the process as it would have.
  virtual void catchStopSignals() = 0;
};

// Platform facts: what differs between systems beyond the calls above. Each
// platform's implementation file defines them beside its `Os`.

// The system devices that reserved file names reach. `Printer` is the one
// named PRN, which is the first printer port unless the system says otherwise.
enum class SystemDevice {
  Null,
  Printer,
  Printer1,
  Printer2,
  Printer3,
  Printer4,
  Serial1,
  Serial2,
  Serial3,
  Serial4
};
// The name under which the system opens `device`: "/dev/lp0" here, "LPT1" there.
const char* systemDevicePath(SystemDevice device);
// The separator between the folders of PATH (':' or ';').
char searchPathSeparator();
// The separator between a folder and a file name in a path ('/' or '\\').
char folderSeparator();
// The command interpreter looked for in the current directory and on PATH.
const char* interpreterName();
// The shell that runs a pause command when no interpreter was found, and the
// option that comes before the command line; `program` is nullptr when the
// system has none.
struct Shell {
  const char* program = nullptr;
  const char* option = nullptr;
};
Shell lastResortShell();

// What the seam keeps for the process: the implementation a test
// installed, and the command line's arguments (the words after the program
// name) as main recorded them.
struct SystemState {
  Os* replacement = nullptr;  // nullptr: the platform's own implementation
  std::vector<std::string> arguments;
};
SystemState& systemState();

// The active implementation: the platform's own unless a test installed another.
Os& system();
// Installs `replacement` (nullptr restores the default); returns the previous one.
Os* replaceSystem(Os* replacement);
// Records the command line for `argument`; called once from main, first.
// It also sets the process up to ignore a broken pipe, so that writing to a
// closed standard output is an ordinary failed write.
void setCommandLine(int argc, char** argv);

}  // namespace korvenal::os

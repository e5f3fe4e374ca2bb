// The unit table: connecting numbered units to files and devices by name,
// the first-write cut, writing a unit's blocks, and releasing units.
#include "runtime/units.h"

#include <array>
#include <cassert>
#include <limits>

#include "records/console_writer.h"
#include "records/integer_text.h"
#include "records/letter_case.h"
#include "runtime/console.h"
#include "runtime/failure.h"
#include "runtime/runtime_state.h"

namespace korvenal {
namespace {

UnitTable& table() { return runtimeState().units; }

struct ReservedName {
  std::string_view name;
  DeviceName device;
  os::SystemDevice systemDevice = os::SystemDevice::Null;  // for Null and System
};

// PRN is the system's own printer name (the first port unless the system
// says otherwise); COM1, AUX and LINE all reach the first serial port.
constexpr std::array<ReservedName, 15> ReservedNames{{
    {"CON", DeviceName::Console},
    {"USER", DeviceName::Console},
    {"ERR", DeviceName::StandardError},
    {"NUL", DeviceName::Null, os::SystemDevice::Null},
    {"PRN", DeviceName::System, os::SystemDevice::Printer},
    {"LPT1", DeviceName::System, os::SystemDevice::Printer1},
    {"LPT2", DeviceName::System, os::SystemDevice::Printer2},
    {"LPT3", DeviceName::System, os::SystemDevice::Printer3},
    {"LPT4", DeviceName::System, os::SystemDevice::Printer4},
    {"COM1", DeviceName::System, os::SystemDevice::Serial1},
    {"AUX", DeviceName::System, os::SystemDevice::Serial1},
    {"LINE", DeviceName::System, os::SystemDevice::Serial1},
    {"COM2", DeviceName::System, os::SystemDevice::Serial2},
    {"COM3", DeviceName::System, os::SystemDevice::Serial3},
    {"COM4", DeviceName::System, os::SystemDevice::Serial4},
}};

// The system's name for the device a reserved name reaches; nullptr for the
// console and standard error, which are reached through standard handles.
const char* devicePathOf(const ReservedName& reserved) {
  const bool opensByName = reserved.device == DeviceName::Null || reserved.device == DeviceName::System;
  return opensByName ? os::systemDevicePath(reserved.systemDevice) : nullptr;
}

// Connection causes -> failure numbers.
int openFailure(os::Status status) {
  switch (status) {
    case os::Status::NotFound:
      return failure::FileNotFound;
    case os::Status::AccessDenied:
      return failure::AccessDenied;
    case os::Status::Exists:
      return failure::FileExists;
    case os::Status::TooManyOpenFiles:
      return failure::TooManyOpenFiles;
    case os::Status::InvalidArgument:
      return failure::InvalidArgument;
    default:
      return failure::OpenFailed;
  }
}

// Write causes -> failure numbers: every failed or short write of a file is reported.
int writeFailure(os::Status status) {
  switch (status) {
    case os::Status::NoSpace:
      return failure::DiskFull;
    case os::Status::AccessDenied:
      return failure::WriteRefused;
    default:
      return failure::WriteFailed;
  }
}

Unit* findConnected(int number) {
  for (Unit& unit : table().slots) {
    if (unit.connected && unit.number == number) return &unit;
  }
  return nullptr;
}

Unit* firstFreeSlot() {
  for (Unit& unit : table().slots) {
    if (!unit.connected) return &unit;
  }
  return nullptr;
}

// The same device: the console by either name, standard error, or the same system device.
bool sameDevice(const Unit& unit, const DeviceMatch& device) {
  if (unit.kind != UnitKind::Device || unit.device != device.device) return false;
  if (device.device == DeviceName::Null || device.device == DeviceName::System) {
    return std::string_view(unit.devicePath) == device.path;
  }
  return true;
}

// The identity of an open file never changes, so it is asked for once.
bool sameFile(Unit& unit, const os::FileIdentity& identity) {
  if (unit.kind != UnitKind::File) return false;
  if (!unit.identityKnown) unit.identityKnown = os::system().identity(unit.handle, unit.identity);
  return unit.identityKnown && unit.identity == identity;
}

struct Granted {
  os::Opened opened;
  Access access = Access::ReadWrite;
};

// Read-write, then read-only, then write-only; the cause of the last refusal
// stands when all three are refused.
Granted openWithFallBack(const char* name, bool create) {
  constexpr std::array<std::pair<os::AccessRequest, Access>, 3> Requests{{
      {os::AccessRequest::ReadWrite, Access::ReadWrite},
      {os::AccessRequest::ReadOnly, Access::ReadOnly},
      {os::AccessRequest::WriteOnly, Access::WriteOnly},
  }};
  os::Os& system = os::system();
  Granted granted;
  for (const auto& [request, access] : Requests) {
    granted.opened = create ? system.createExclusive(name, request) : system.open(name, request);
    granted.access = access;
    if (granted.opened.status == os::Status::Ok) break;
  }
  return granted;
}

// The prompt for a blank name: its first line, then "UNIT ", the unit's
// number and "? ".
//   12 -> "File name missing or blank - please enter file name\r\nUNIT 12? "
constexpr std::string_view NamePromptStart = "File name missing or blank - please enter file name\r\nUNIT ";
constexpr std::string_view NamePromptEnd = "? ";

void writeNamePrompt(int number) {
  const IntegerText digits = integerText(number);
  char text[NamePromptStart.size() + IntegerText::Capacity + NamePromptEnd.size()];
  std::size_t length = 0;
  for (const std::string_view piece : {NamePromptStart, digits.view(), NamePromptEnd}) {
    for (const char c : piece) text[length++] = c;
  }
  writePrompt({text, length});
}

// The name for a name field: the field itself, the next command-line
// argument, then the console prompt until a name is given.
std::int32_t obtainName(int number, const char* field, std::int32_t fieldLength, char* into) {
  os::Os& system = os::system();
  int& nextArgument = table().nextArgument;
  const char* argument = nullptr;
  if (nextArgument < system.argumentCount()) {
    argument = system.argument(nextArgument);
    if (argument == nullptr) argument = "";
  }
  const NameChoice choice = chooseName(field, fieldLength, argument, into);
  if (choice.argumentUsed) ++nextArgument;
  if (choice.length > 0) return choice.length;
  if (!choice.argumentUsed) endPendingLine(console());
  constexpr std::int32_t ReplyCapacity = 260;
  char reply[ReplyCapacity];
  for (;;) {
    writeNamePrompt(number);
    const std::int32_t count = readConsoleReply(reply, ReplyCapacity, Statement::Open, {}, true);
    const std::int32_t length = prepareName(reply, count, into);
    if (length > 0) return length;
  }
}

// Writes out the buffered text, closes the handle and frees the slot. A
// failed write ends the run (see reportWrite).
void releaseSlot(Unit& unit) {
  unit.releasing = true;
  if (unit.endAtWritePosition && !unit.writeFailed) close(unit.output);
  if (unit.device != DeviceName::Console && unit.device != DeviceName::StandardError) {
    os::system().close(unit.handle);
  }
  unit.connected = false;
  unit.releasing = false;
  unit.handle = os::InvalidHandle;
}

// The failed text is given up, so the end-of-run release closes the unit
// without writing it again (and without a second report).
[[noreturn]] void reportWrite(Unit& unit, os::Status status) {
  unit.writeFailed = true;
  failUnhandled(writeFailure(status), unit.releasing ? Statement::Close : Statement::Write, unit.name());
}

// Opens the handle of a connection: standard handles for the console and
// standard error, the device file for the others, the named file (created
// empty when missing) for a file.
struct Connection {
  os::Handle handle = os::InvalidHandle;
  Access access = Access::ReadWrite;
  bool created = false;
  int failureNumber = 0;
};

Connection openConnection(const char* name, const DeviceMatch& device, bool exists) {
  os::Os& system = os::system();
  switch (device.device) {
    case DeviceName::Console:
      return {system.standardHandle(os::StandardStream::Output), Access::ReadWrite, false, 0};
    case DeviceName::StandardError:
      return {system.standardHandle(os::StandardStream::Error), Access::ReadWrite, false, 0};
    case DeviceName::Null:
    case DeviceName::System: {
      const Granted granted = openWithFallBack(device.path, false);
      if (granted.opened.status != os::Status::Ok)
        return {os::InvalidHandle, {}, false, openFailure(granted.opened.status)};
      return {granted.opened.handle, granted.access, false, 0};
    }
    case DeviceName::None:
      break;
  }
  const bool create = !exists;
  // A new file is something another program can see: the console's text
  // comes first, as a failed console write ends the run before it.
  if (create) flushConsole();
  const Granted granted = openWithFallBack(name, create);
  if (granted.opened.status != os::Status::Ok)
    return {os::InvalidHandle, {}, false, openFailure(granted.opened.status)};
  // A folder opens for reading on this system; it is refused like elsewhere.
  // No system opens a folder for writing, so only a read-only grant can be one.
  if (granted.access == Access::ReadOnly && system.isFolder(granted.opened.handle)) {
    system.close(granted.opened.handle);
    return {os::InvalidHandle, {}, false, failure::AccessDenied};
  }
  return {granted.opened.handle, granted.access, create, 0};
}

void fillUnit(Unit& unit, int number, std::string_view name, const DeviceMatch& device,
              const Connection& connection) {
  unit = Unit{};
  unit.connected = true;
  unit.number = number;
  for (char c : name) unit.fileName[unit.fileNameLength++] = c;
  unit.handle = connection.handle;
  unit.kind = device.device == DeviceName::None ? UnitKind::File : UnitKind::Device;
  unit.device = device.device;
  unit.devicePath = device.path != nullptr ? device.path : "";
  unit.access = connection.access;
  // A device has nothing to cut; its text goes out at release like a created file's.
  unit.endAtWritePosition = connection.created || unit.kind == UnitKind::Device;
  unit.io.unit = &unit;
  attachTableWriter(unit.output, &unit.io);
  if (device.device == DeviceName::Console) {
    unit.input = &consoleInput();
    return;
  }
  DeviceMode mode;
  if (unit.kind == UnitKind::Device) {
    mode.isDevice = true;
    mode.interactiveInput = inputIsInteractive();
    mode.interactiveBoth = inputIsInteractive() && outputIsInteractive();
  }
  attachLineSource(unit.ownInput, &unit.io, mode);
  unit.input = &unit.ownInput;
}

}  // namespace

std::int32_t prepareName(const char* field, std::int32_t length, char* into) {
  std::int32_t end = 0;
  while (end < length && end < MaxNameLength && field[end] != '\0') ++end;
  std::int32_t begin = 0;
  while (begin < end && field[begin] == ' ') ++begin;
  while (end > begin && field[end - 1] == ' ') --end;
  for (std::int32_t i = begin; i < end; ++i) into[i - begin] = field[i];
  return end - begin;
}

NameChoice chooseName(const char* field, std::int32_t fieldLength, const char* argument, char* into) {
  const std::int32_t length = prepareName(field, fieldLength, into);
  if (length > 0 || argument == nullptr) return {length, false};
  return {prepareName(argument, std::numeric_limits<std::int32_t>::max(), into), true};
}

// "CON.TXT" -> Console, name "CON"; "COM2.LOG" -> the second serial port;
// "ERR.DAT" -> a file (a name beginning with E, L or U that has an extension
// stays a file); "ERR" -> standard error; "nul" -> Null.
DeviceMatch reservedDevice(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  const std::string_view base = dot == std::string_view::npos ? name : name.substr(0, dot);
  if (base.size() != 3 && base.size() != 4) return {};
  // ERR, LINE and USER with an extension are ordinary files.
  if (dot != std::string_view::npos && dot + 1 < name.size()) {
    const char first = upperCase(name[0]);
    if (first == 'E' || first == 'L' || first == 'U') return {};
  }
  for (const ReservedName& reserved : ReservedNames) {
    if (sameIgnoringCase(base, reserved.name)) {
      return {reserved.device, devicePathOf(reserved), static_cast<std::int32_t>(base.size())};
    }
  }
  return {};
}

BlockRead UnitIo::readBlock(unsigned char* into, std::int32_t capacity) {
  if (unit->sharesConsole) flushConsole();
  const os::Transfer got = os::system().read(unit->handle, into, capacity);
  if (got.status != os::Status::Ok) return {0, true};
  return {static_cast<std::int32_t>(got.count), false};
}

// The first write statement on a file opened (not created) by its connection
// cuts the file at the write position, so an older, longer table leaves no
// tail behind. Only a regular file is cut: a device or a pipe has no end.
bool UnitIo::beginStatement() {
  Unit& self = *unit;
  self.written = true;
  if (self.sharesConsole) flushConsole();
  if (self.kind == UnitKind::File && !self.endAtWritePosition) {
    os::Os& system = os::system();
    if (system.isRegularFile(self.handle)) {
      const os::Status cut =
          self.access == Access::ReadOnly ? os::Status::AccessDenied : system.truncateAtPosition(self.handle);
      if (cut != os::Status::Ok) reportWrite(self, cut);
    }
    self.endAtWritePosition = true;
  }
  return true;
}

// A file's failed or short write always ends the run; a device (other than a
// full or refusing one) takes a short write silently, like the console.
bool UnitIo::writeBytes(const unsigned char* bytes, std::int32_t count) {
  if (unit->sharesConsole) flushConsole();
  const os::Transfer put = os::system().write(unit->handle, bytes, count);
  if (put.status == os::Status::Ok && put.count == count) return true;
  if (unit->kind == UnitKind::Device && put.status != os::Status::NoSpace &&
      put.status != os::Status::AccessDenied) {
    return true;
  }
  reportWrite(*unit, put.status == os::Status::Ok ? os::Status::Other : put.status);
}

void UnitIo::writeIgnoringFailure(const unsigned char* bytes, std::int32_t count) {
  if (unit->sharesConsole) flushConsole();
  os::system().write(unit->handle, bytes, count);
}

void resetUnitTable(UnitTable& units) {
  for (Unit& unit : units.slots) unit.connected = false;
  units.nextArgument = 0;
  units.allReleased = false;
}

void connectUnit(int number, const char* name, std::int32_t nameLength) {
  char prepared[MaxNameLength + 1];
  std::int32_t length = obtainName(number, name, nameLength, prepared);
  prepared[length] = '\0';

  const DeviceMatch device = reservedDevice({prepared, static_cast<std::size_t>(length)});
  if (device.device != DeviceName::None) {
    length = device.nameLength;
    prepared[length] = '\0';
  }
  const std::string_view preparedName(prepared, static_cast<std::size_t>(length));
  if (number < -32767 || number > 32767)
    failUnhandled(failure::InvalidArgument, Statement::Open, preparedName);

  // The file may already be connected: to another unit it is refused, to
  // this one the connection stays as it is.
  os::FileIdentity identity;
  const bool exists = device.device == DeviceName::None && os::system().exists(prepared);
  const bool known = exists && os::system().identityOfName(prepared, identity);
  Unit* self = findConnected(number);
  for (Unit& unit : table().slots) {
    if (!unit.connected || &unit == self) continue;
    const bool conflict = device.device != DeviceName::None
                              ? device.device != DeviceName::Null && sameDevice(unit, device)
                              : known && sameFile(unit, identity);
    if (conflict) failUnhandled(failure::ConnectedElsewhere, Statement::Open, preparedName);
  }
  if (self != nullptr) {
    const bool same =
        device.device != DeviceName::None ? sameDevice(*self, device) : known && sameFile(*self, identity);
    if (same) return;
    releaseSlot(*self);
  }

  Unit* slot = firstFreeSlot();
  if (slot == nullptr) failUnhandled(failure::TooManyOpenFiles, Statement::Open, preparedName);
  const Connection connection = openConnection(prepared, device, exists);
  if (connection.failureNumber != 0) failUnhandled(connection.failureNumber, Statement::Open, preparedName);
  fillUnit(*slot, number, preparedName, device, connection);
  slot->sharesConsole = device.device == DeviceName::Console || device.device == DeviceName::StandardError ||
                        (known && isConsoleOutput(identity));
}

void releaseUnit(int number) {
  if (Unit* unit = findConnected(number); unit != nullptr) releaseSlot(*unit);
}

// A failure reported here ends the process at once with the status the run
// was ending with: the release stops at that unit and the console's last
// line end is not written.
void releaseAllUnits() {
  UnitTable& units = table();
  if (units.allReleased) return;
  units.allReleased = true;
  for (Unit& unit : units.slots) {
    if (unit.connected) releaseSlot(unit);
  }
  endOfRun(console());
}

Unit& connectedUnit(int number) {
  Unit* unit = findConnected(number);
  assert(unit != nullptr && "the unit must be connected");
  return *unit;
}

}  // namespace korvenal

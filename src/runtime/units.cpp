// The unit table: connecting numbered units to files and devices by name,
// and releasing them.
#include "runtime/units.h"

#include <array>
#include <cassert>

#include "records/console_writer.h"
#include "records/integer_text.h"
#include "runtime/console.h"
#include "runtime/failure.h"
#include "runtime/run_end.h"
#include "runtime/run_state.h"

namespace korvenal {
namespace {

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

Unit* findConnected(UnitTable& table, int number) {
  for (Unit& unit : table.slots) {
    if (unit.connected && unit.number == number) return &unit;
  }
  return nullptr;
}

Unit* firstFreeSlot(UnitTable& table) {
  for (Unit& unit : table.slots) {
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

void writeNamePrompt(RunState& run, int number) {
  const IntegerText digits = integerText(number);
  char text[NamePromptStart.size() + IntegerText::Capacity + NamePromptEnd.size()];
  std::size_t length = 0;
  for (const std::string_view piece : {NamePromptStart, digits.view(), NamePromptEnd}) {
    for (const char c : piece) text[length++] = c;
  }
  writePrompt(run, {text, length});
}

// The name for a name field: the field itself, the next command-line
// argument, then the console prompt until a name is given.
std::int32_t obtainName(RunState& run, int number, const char* field, std::int32_t fieldLength, char* into) {
  os::Os& system = os::system();
  int& nextArgument = run.units.nextArgument;
  const char* argument = nullptr;
  if (nextArgument < system.argumentCount()) {
    argument = system.argument(nextArgument);
    if (argument == nullptr) argument = "";
  }
  const NameChoice choice = chooseName(field, fieldLength, argument, into);
  if (choice.argumentUsed) ++nextArgument;
  if (choice.length > 0) return choice.length;
  if (!choice.argumentUsed) endPendingLine(console(run));
  constexpr std::int32_t ReplyCapacity = 260;
  char reply[ReplyCapacity];
  for (;;) {
    writeNamePrompt(run, number);
    const std::int32_t count = readConsoleReply(run, reply, ReplyCapacity, Statement::Open, {}, true);
    if (run.end.over) return 0;
    const std::int32_t length = prepareName(reply, count, into);
    if (length > 0) return length;
  }
}

// Writes out the buffered text, closes the handle and frees the slot. A
// failed write ends the run (see UnitIo::writeBytes). A file never written
// keeps its bytes.
void releaseSlot(Unit& unit) {
  unit.releasing = true;
  if (!unit.cutAtFirstWrite && !unit.writeFailed) close(unit.output);
  if (unit.device != DeviceName::Console && unit.device != DeviceName::StandardError) {
    os::system().close(unit.handle);
  }
  unit.connected = false;
  unit.releasing = false;
  unit.handle = os::InvalidHandle;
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

Connection openConnection(RunState& run, const char* name, const DeviceMatch& device, bool exists) {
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
  if (create) flushConsole(run);
  if (run.end.over) return {os::InvalidHandle, {}, false, failure::OpenFailed};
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

void fillUnit(RunState& run, Unit& unit, int number, std::string_view name, const DeviceMatch& device,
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
  // A created file and a device have nothing to cut.
  unit.cutAtFirstWrite = unit.kind == UnitKind::File && !connection.created;
  unit.io.unit = &unit;
  unit.io.run = &run;
  attachTableWriter(unit.output, &unit.io);
  if (device.device == DeviceName::Console) {
    unit.input = &consoleInput(run);
    return;
  }
  DeviceMode mode;
  if (unit.kind == UnitKind::Device) {
    mode.isDevice = true;
    mode.interactiveInput = inputIsInteractive(run);
    mode.interactiveBoth = inputIsInteractive(run) && outputIsInteractive(run);
  }
  attachLineSource(unit.ownInput, &unit.io, mode);
  unit.input = &unit.ownInput;
}

}  // namespace

void connectUnit(RunState& run, int number, const char* name, std::int32_t nameLength) {
  if (run.end.over) return;
  char prepared[MaxNameLength + 1];
  std::int32_t length = obtainName(run, number, name, nameLength, prepared);
  if (run.end.over) return;
  prepared[length] = '\0';

  const DeviceMatch device = reservedDevice({prepared, static_cast<std::size_t>(length)});
  if (device.device != DeviceName::None) {
    length = device.nameLength;
    prepared[length] = '\0';
  }
  const std::string_view preparedName(prepared, static_cast<std::size_t>(length));
  if (number < -32767 || number > 32767)
    return failUnhandled(run, failure::InvalidArgument, Statement::Open, preparedName);

  // The file may already be connected: to another unit it is refused, to
  // this one the connection stays as it is.
  os::FileIdentity identity;
  const bool exists = device.device == DeviceName::None && os::system().exists(prepared);
  const bool known = exists && os::system().identityOfName(prepared, identity);
  Unit* self = findConnected(run.units, number);
  for (Unit& unit : run.units.slots) {
    if (!unit.connected || &unit == self) continue;
    const bool conflict = device.device != DeviceName::None
                              ? device.device != DeviceName::Null && sameDevice(unit, device)
                              : known && sameFile(unit, identity);
    if (conflict) return failUnhandled(run, failure::ConnectedElsewhere, Statement::Open, preparedName);
  }
  if (self != nullptr) {
    const bool same =
        device.device != DeviceName::None ? sameDevice(*self, device) : known && sameFile(*self, identity);
    if (same) return;
    releaseSlot(*self);
    if (run.end.over) return;
  }

  Unit* slot = firstFreeSlot(run.units);
  if (slot == nullptr) return failUnhandled(run, failure::TooManyOpenFiles, Statement::Open, preparedName);
  const Connection connection = openConnection(run, prepared, device, exists);
  if (connection.failureNumber != 0)
    return failUnhandled(run, connection.failureNumber, Statement::Open, preparedName);
  fillUnit(run, *slot, number, preparedName, device, connection);
  slot->sharesConsole = device.device == DeviceName::Console || device.device == DeviceName::StandardError ||
                        (known && isConsoleOutput(run, identity));
}

void releaseUnit(RunState& run, int number) {
  if (Unit* unit = findConnected(run.units, number); unit != nullptr) releaseSlot(*unit);
}

// A failure reported here ends the process at once with the status the run
// was ending with: the release stops at that unit and the console's last
// line end is not written.
void releaseAllUnits(RunState& run) {
  UnitTable& units = run.units;
  if (units.allReleased) return;
  units.allReleased = true;
  for (Unit& unit : units.slots) {
    if (unit.connected) releaseSlot(unit);
    if (run.end.over) return;
  }
  endOfRun(console(run));
}

Unit& connectedUnit(RunState& run, int number) {
  Unit* unit = findConnected(run.units, number);
  assert(unit != nullptr && "the unit must be connected");
  return *unit;
}

}  // namespace korvenal

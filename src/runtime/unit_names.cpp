// Name preparation, the choice of a connection's name, and the reserved
// device names.
#include "runtime/unit_names.h"

#include <array>
#include <limits>

#include "records/letter_case.h"
#include "runtime/os.h"

namespace korvenal {
namespace {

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

}  // namespace korvenal

// The names units are connected by: preparing a name field, choosing
// between the field, the command line and the console, and the reserved
// names that reach devices instead of files.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvenal {

inline constexpr int MaxNameLength = 259;

// Which device a reserved name reached.
enum class DeviceName { None, Console, StandardError, Null, System };

// Name preparation: the field's characters up to `length`, at most
// MaxNameLength of them and up to a NUL, without leading and trailing spaces
// (only the space character; a tab stays). Writes them to `into` (room for
// MaxNameLength characters) and returns how many.
std::int32_t prepareName(const char* field, std::int32_t length, char* into);

// Where a connection's name comes from.
struct NameChoice {
  std::int32_t length = 0;    // characters of the name written to `into`; 0: it must be asked for
  bool argumentUsed = false;  // the next command-line argument was taken, blank or not
};

// The name for a name field (`fieldLength` characters): the field, prepared,
// when it is not blank; else the next command-line argument not yet used
// (`argument`, nullptr when none is left), prepared, which is used up even
// when it is blank too; else nothing, and the console must ask for it.
//   "a.dat", any     -> "a.dat", argument not used
//   blank,   "b.dat" -> "b.dat", argument used
//   blank,   " "     -> ask,     argument used
//   blank,   none    -> ask
NameChoice chooseName(const char* field, std::int32_t fieldLength, const char* argument, char* into);

// What a name reaches when its base part (before the last ".") is a reserved
// device name. `nameLength` is the name's length without its extension.
struct DeviceMatch {
  DeviceName device = DeviceName::None;
  const char* path = nullptr;  // the system device opened by name (Null, System)
  std::int32_t nameLength = 0;
};
DeviceMatch reservedDevice(std::string_view name);

}  // namespace korvenal

// The Windows system's rules that need no Windows header: how the C runtime
// splits a command line into arguments, how a child's command line is made,
// and what the system's error codes mean for the connection rules. They sit
// apart from os_win32.cpp so that every platform builds and tests them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/os.h"

namespace korvenal::win32 {

// The command line split by the C runtime's rules, the program name first.
//   program name: up to the first blank or tab outside double quotes; the
//     quotes only group, backslashes are plain characters;
//   arguments: separated by blanks and tabs outside double quotes; "a b"
//     groups; 2n backslashes before a quote give n backslashes and the quote
//     groups, 2n+1 give n backslashes and a literal quote; "" inside a
//     quoted part is a literal quote; backslashes elsewhere are literal.
//   a"b c"d e -> a, "b c" joined: `ab cd`, `e`;  a\\\"b -> `a\"b`.
std::vector<std::string> splitCommandLine(std::string_view commandLine);

// The child's command line: the words joined by one blank each, unquoted,
// so that {interpreter, "/c", reply} gives interpreter + " /c " + reply.
// Writes it with a terminating NUL into `into` (room for `capacity` bytes);
// false when it does not fit. `words` ends with nullptr.
bool joinCommandLine(const char* const* words, char* into, std::size_t capacity);

// System error codes the rules below tell apart.
namespace error {
inline constexpr std::uint32_t FileNotFound = 2;
inline constexpr std::uint32_t PathNotFound = 3;
inline constexpr std::uint32_t TooManyOpenFiles = 4;
inline constexpr std::uint32_t AccessDenied = 5;
inline constexpr std::uint32_t InvalidHandle = 6;
inline constexpr std::uint32_t InvalidDrive = 15;
inline constexpr std::uint32_t WriteProtect = 19;
inline constexpr std::uint32_t NotReady = 21;
inline constexpr std::uint32_t SharingViolation = 32;
inline constexpr std::uint32_t LockViolation = 33;
inline constexpr std::uint32_t HandleEndOfFile = 38;
inline constexpr std::uint32_t HandleDiskFull = 39;
inline constexpr std::uint32_t BadNetworkPath = 53;
inline constexpr std::uint32_t BadNetworkName = 67;
inline constexpr std::uint32_t FileExists = 80;
inline constexpr std::uint32_t InvalidParameter = 87;
inline constexpr std::uint32_t BrokenPipe = 109;
inline constexpr std::uint32_t DiskFull = 112;
inline constexpr std::uint32_t InvalidName = 123;
inline constexpr std::uint32_t BadPathName = 161;
inline constexpr std::uint32_t AlreadyExists = 183;
inline constexpr std::uint32_t FileNameTooLong = 206;
inline constexpr std::uint32_t NoData = 232;
}  // namespace error

// A failed attribute query: the name exists unless the file or a folder of
// its path is missing (the null device and other devices fail otherwise).
bool existsAfterAttributeError(std::uint32_t code);
// The cause of a refused open or creation.
os::Status openStatus(std::uint32_t code);
// The cause of a refused write or cut.
os::Status writeStatus(std::uint32_t code);
// A failed read: the other end of a pipe closed, or the end of the file, is
// the end of the input (0 bytes, Ok); anything else is a failed read.
os::Transfer failedRead(std::uint32_t code);
// The outcome of a refused process start.
os::SpawnStatus spawnStatus(std::uint32_t code);

}  // namespace korvenal::win32

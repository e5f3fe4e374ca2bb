// See win32_rules.h.
#include "runtime/win32_rules.h"

namespace korvenal::win32 {
namespace {

// Both the space and the tab separate words, in the program name and in the arguments alike.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The program name: quotes group and are dropped, nothing is escaped.
std::size_t takeProgramName(std::string_view line, std::string& into) {
  // Each quote flips grouping and is dropped. For `"a b"c d` this takes `a bc` and returns 6, the
  // index of the blank before d.
  bool quoted = false;
  std::size_t at = 0;
  for (; at < line.size(); ++at) {
    const char c = line[at];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && isBlank(c)) {
      break;
    } else {
      into += c;
    }
  }
  return at;
}

// One argument from `at` (not a blank); returns where it ended.
std::size_t takeArgument(std::string_view line, std::size_t at, std::string& into) {
  bool quoted = false;
  while (at < line.size()) {
    // The run of backslashes is counted before it is written, because its meaning depends on
    // whether a quote follows it.
    std::size_t backslashes = 0;
    while (at < line.size() && line[at] == '\\') {
      ++backslashes;
      ++at;
    }
    if (at < line.size() && line[at] == '"') {
      // Backslashes before a quote are halved. In `a\\\"b` the three backslashes give one, and the
      // odd one left over makes the quote literal, so the word is `a\"b`.
      into.append(backslashes / 2, '\\');
      if (backslashes % 2 == 1) {
        into += '"';
      } else if (quoted && at + 1 < line.size() && line[at + 1] == '"') {
        into += '"';
        ++at;
      } else {
        quoted = !quoted;
      }
      ++at;
      continue;
    }
    // Backslashes not followed by a quote are kept, all of them.
    into.append(backslashes, '\\');
    // An unquoted blank ends the argument with `at` on that blank, and splitCommandLine skips the
    // blanks after it.
    if (at >= line.size() || (!quoted && isBlank(line[at]))) break;
    into += line[at++];
  }
  return at;
}

}  // namespace

std::vector<std::string> splitCommandLine(std::string_view commandLine) {
  // The program name always has the first word, so an empty command line still gives one empty
  // word.
  std::vector<std::string> words(1);
  std::size_t at = takeProgramName(commandLine, words.front());
  for (;;) {
    while (at < commandLine.size() && isBlank(commandLine[at])) ++at;
    if (at >= commandLine.size()) return words;
    // `""` yields an empty argument: the two quotes open and close a group around nothing.
    at = takeArgument(commandLine, at, words.emplace_back());
  }
}

bool joinCommandLine(const char* const* words, char* into, std::size_t capacity) {
  std::size_t length = 0;
  for (const char* const* word = words; *word != nullptr; ++word) {
    if (word != words) {
      // One byte always stays free for the NUL. With capacity 4, {"ab", "c"} is refused at the
      // "c", since "ab c" needs 5 bytes.
      if (length + 1 >= capacity) return false;
      into[length++] = ' ';
    }
    for (const char* c = *word; *c != '\0'; ++c) {
      if (length + 1 >= capacity) return false;
      into[length++] = *c;
    }
  }
  // This also refuses a capacity of 0 when there are no words.
  if (length >= capacity) return false;
  into[length] = '\0';
  return true;
}

bool existsAfterAttributeError(std::uint32_t code) {
  // Any error other than these two counts as the name existing.
  return code != error::FileNotFound && code != error::PathNotFound;
}

os::Status openStatus(std::uint32_t code) {
  switch (code) {
    case error::FileNotFound:
    case error::PathNotFound:
    case error::InvalidDrive:
    case error::NotReady:
    case error::BadNetworkPath:
    case error::BadNetworkName:
      return os::Status::NotFound;
    case error::AccessDenied:
    case error::WriteProtect:
    case error::SharingViolation:
    case error::LockViolation:
      return os::Status::AccessDenied;
    case error::FileExists:
    case error::AlreadyExists:
      return os::Status::Exists;
    case error::TooManyOpenFiles:
      return os::Status::TooManyOpenFiles;
    case error::DiskFull:
    case error::HandleDiskFull:
      return os::Status::NoSpace;
    case error::InvalidHandle:
    case error::InvalidParameter:
    case error::InvalidName:
    case error::BadPathName:
    case error::FileNameTooLong:
      return os::Status::InvalidArgument;
    default:
      return os::Status::Other;
  }
}

// Writing through a handle opened for reading only is refused with "access
// denied": a refused write, like a lock or a write-protected medium.
os::Status writeStatus(std::uint32_t code) {
  switch (code) {
    case error::DiskFull:
    case error::HandleDiskFull:
      return os::Status::NoSpace;
    case error::AccessDenied:
    case error::WriteProtect:
    case error::SharingViolation:
    case error::LockViolation:
      return os::Status::AccessDenied;
    default:
      return os::Status::Other;
  }
}

os::Transfer failedRead(std::uint32_t code) {
  // Only these two codes end the input cleanly. Any other failed read is reported as Other.
  if (code == error::BrokenPipe || code == error::HandleEndOfFile) return {0, os::Status::Ok};
  return {0, os::Status::Other};
}

os::SpawnStatus spawnStatus(std::uint32_t code) {
  switch (code) {
    case error::FileNotFound:
    case error::PathNotFound:
      return os::SpawnStatus::NotFound;
    case error::AccessDenied:
      return os::SpawnStatus::AccessDenied;
    default:
      return os::SpawnStatus::Failed;
  }
}

}  // namespace korvenal::win32

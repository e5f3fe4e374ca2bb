// Helpers shared by the fuzz targets: reading settings from the front of the
// fuzzer's bytes, a small deterministic generator for the choices that follow
// from them, the check of a property, the reading session of the reader
// targets (a file read statement by statement to its end, with a log of what
// each read gave), and the files of the whole-run targets (an input divided
// into files, a folder of their own to run in).
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "memory_source.h"
#include "records/line_source.h"
#include "records/read_outcome.h"

namespace korvenal::fuzz {

// Takes settings from the front of the input; missing bytes read as 0.
class Settings {
 public:
  Settings(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint16_t word() { return static_cast<std::uint16_t>(byte() << 8 | byte()); }
  std::uint32_t quad() { return static_cast<std::uint32_t>(word()) << 16 | word(); }
  // The bytes not taken as settings.
  std::string_view rest() const {
    const std::size_t from = at_ < size_ ? at_ : size_;
    return {reinterpret_cast<const char*>(data_) + from, size_ - from};
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// xorshift: the same seed always gives the same choices.
class Choices {
 public:
  explicit Choices(std::uint32_t seed) : state_(seed | 1u) {}
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // 0 .. bound - 1
  std::int32_t below(std::int32_t bound) {
    return static_cast<std::int32_t>(next() % static_cast<std::uint32_t>(bound));
  }

 private:
  std::uint32_t state_;
};

// A broken property: say which, and abort so that the fuzzer keeps the input.
[[noreturn]] inline void broken(const char* what) {
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

inline void require(bool holds, const char* what) {
  if (!holds) broken(what);
}

// Whether a read statement's outcome is one the reader defines: Ok, the end
// of the file (6501, or 6405 for a read after it), or one of `errors`.
inline bool knownOutcome(const ReadOutcome& outcome, std::initializer_list<int> errors) {
  switch (outcome.kind) {
    case ReadOutcome::Kind::Ok:
      return outcome.number == 0;
    case ReadOutcome::Kind::EndOfFile:
      return outcome.number == 6501 || outcome.number == 6405;
    case ReadOutcome::Kind::Error:
      for (const int number : errors) {
        if (outcome.number == number) return true;
      }
      return false;
  }
  return false;
}

// What a reading session gave, in order: each read's outcome and the values
// and texts it stored. Two sessions over the same bytes compare equal when
// the reader behaved the same.
struct Log {
  std::vector<std::string> entries;
  void add(const ReadOutcome& outcome) {
    entries.push_back("#" + std::to_string(static_cast<int>(outcome.kind)) + ":" +
                      std::to_string(outcome.number));
  }
  void addBits(std::uint32_t bits) { entries.push_back(std::to_string(bits)); }
  void addText(const char* text, std::int32_t length) {
    entries.emplace_back(text, static_cast<std::size_t>(length));
  }
};

// How a session's file reaches the line source.
struct SessionInput {
  std::string_view file;
  std::int32_t blockSize = FileBlockSize;
  DeviceMode mode = {};
  bool typedLines = false;  // an interactive console: one typed line per fill
  int failingRead = 0;      // this system read (counted from 1) fails; 0: none
};

// Reads `input.file` with `readOne(line, choices, log)`, one read statement a
// call, `maxReads` times or until a read after the end; returns the log. Every
// outcome must be one the reader defines (Ok, the end, one of `errors`), and a
// file keeps its end-of-file mark: the read after the end ends at once.
template <typename ReadOne>
Log readAll(const SessionInput& input, std::uint32_t seed, int maxReads, std::initializer_list<int> errors,
            ReadOne readOne) {
  test::MemoryInput memory(input.file, input.blockSize, input.mode);
  memory.source.typedLines = input.typedLines;
  memory.source.failingRead = input.failingRead;
  Choices choices(seed);
  Log log;
  bool endMet = false;
  for (int r = 0; r < maxReads; ++r) {
    const ReadOutcome outcome = readOne(memory.line, choices, log);
    require(knownOutcome(outcome, errors), "an outcome the reader does not define");
    if (!input.mode.isDevice && endMet) {
      require(outcome == ReadOutcome::endOfFile(6405),
              "a read after the end of the file did not end at once");
      break;
    }
    if (outcome.kind == ReadOutcome::Kind::EndOfFile) endMet = true;
    log.add(outcome);
  }
  return log;
}

// The parts of a whole-run input, separated by the marker "~~~~": at most
// four, the last taking the rest of the input.
inline std::vector<std::string_view> partsOf(std::string_view input) {
  constexpr std::string_view Marker = "~~~~";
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

// Writes all `count` bytes; false when the system refused.
inline bool writeWhole(int to, const void* from, std::size_t count) {
  const auto* bytes = static_cast<const unsigned char*>(from);
  while (count > 0) {
    const ssize_t put = ::write(to, bytes, count);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes += put;
    count -= static_cast<std::size_t>(put);
  }
  return true;
}

// The file `path` made anew with `bytes`.
inline void writeFile(const std::string& path, std::string_view bytes) {
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  require(file >= 0 && writeWhole(file, bytes.data(), bytes.size()), "an input file could not be written");
  ::close(file);
}

// A fresh folder for a whole-run target's files, removed when the fuzzer
// ends: in memory where the system has a folder of memory (the runs make and
// remove files all the time), else in the temporary folder.
inline std::string freshRunFolder(const char* stem) {
  static std::string made;
  std::error_code ignored;
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ignored)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
  std::string pattern = (base / (std::string(stem) + "-XXXXXX")).string();
  require(::mkdtemp(pattern.data()) != nullptr, "the run's directory could not be made");
  made = pattern;
  std::atexit([] {
    std::error_code left;
    std::filesystem::remove_all(made, left);
  });
  return made;
}

// Empties the folder `path` of whatever the last run left.
inline void clearFolder(const std::string& path) {
  DIR* folder = ::opendir(path.c_str());
  require(folder != nullptr, "the run's directory has gone");
  const int at = ::dirfd(folder);
  while (const dirent* entry = ::readdir(folder)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    if (::unlinkat(at, entry->d_name, 0) != 0) {
      std::error_code ignored;
      std::filesystem::remove_all(std::filesystem::path(path) / entry->d_name, ignored);
    }
  }
  ::closedir(folder);
}

}  // namespace korvenal::fuzz

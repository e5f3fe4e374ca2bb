// Temporary files and folders that a stop signal (interrupt, terminate,
// hang-up; on Windows the console's Ctrl+C, Ctrl+Break and close) must not
// leave behind. Each is registered while it exists under its temporary name;
// the platform's stop handler, installed by Os::catchStopSignals, removes
// every registered one, newest first, and ends the process as the signal
// would. The handler takes no memory and no lock: the list is linked
// through the registrations themselves.
#pragma once

#include <atomic>
#include <csignal>
#include <string>

namespace korvenal {

class StopRemoval {
 public:
  // Registers `path` (a file, or with `folder` an empty folder by the time
  // its files are gone: register a folder before the files in it).
  explicit StopRemoval(std::string path, bool folder = false);
  // Unregisters it: the name is gone or put in place.
  ~StopRemoval();
  StopRemoval(const StopRemoval&) = delete;
  StopRemoval& operator=(const StopRemoval&) = delete;

  const std::string& path() const { return path_; }

 private:
  friend void removeRegisteredNow(void (*removeFile)(const char*), void (*removeFolder)(const char*));

  std::string path_;
  bool folder_ = false;
  std::atomic<StopRemoval*> next_{nullptr};
};

// Unregisters every entry of `registrations`, newest first, so each leaves
// the list at its head (a plain clear walks the list once per entry).
template <typename Container>
void unregisterNewestFirst(Container& registrations) {
  while (!registrations.empty()) registrations.pop_back();
}

// From a stop handler: removes every registered path, newest first, with
// the platform's async-signal-safe calls.
void removeRegisteredNow(void (*removeFile)(const char*), void (*removeFolder)(const char*));

// While a StopHold lives (a commit that renames files into place), a stop
// waits: the handler notes it and returns, and the hold's end carries it out
// with the files in a whole state (old set or new set).
class StopHold {
 public:
  StopHold();
  ~StopHold();
  StopHold(const StopHold&) = delete;
  StopHold& operator=(const StopHold&) = delete;
};

// For the platform's handler: true when a hold is on; the signal is noted
// and carried out by `stopNow` when the hold ends.
bool holdStop(int signal);
// The platform's way to end the process for a noted signal (removal
// included); set by Os::catchStopSignals.
void setStopNow(void (*stopNow)(int signal));

}  // namespace korvenal

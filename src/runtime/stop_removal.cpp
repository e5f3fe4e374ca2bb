#include "runtime/stop_removal.h"

namespace korvenal {

namespace {

// The newest registration first. Only the program's own thread changes the
// list; a handler that interrupts it sees the list before or after each
// single pointer store, both whole.
std::atomic<StopRemoval*> newest{nullptr};

volatile std::sig_atomic_t held = 0;
volatile std::sig_atomic_t noted = 0;
void (*stopNowFunction)(int) = nullptr;

static_assert(std::atomic<StopRemoval*>::is_always_lock_free, "a stop handler may read the list");

}  // namespace

StopRemoval::StopRemoval(std::string path, bool folder) : path_(std::move(path)), folder_(folder) {
  next_.store(newest.load());
  newest.store(this);
}

StopRemoval::~StopRemoval() {
  std::atomic<StopRemoval*>* link = &newest;
  while (link->load() != nullptr && link->load() != this) link = &link->load()->next_;
  if (link->load() == this) link->store(next_.load());
}

void removeRegisteredNow(void (*removeFile)(const char*), void (*removeFolder)(const char*)) {
  for (StopRemoval* entry = newest.load(); entry != nullptr; entry = entry->next_.load()) {
    (entry->folder_ ? removeFolder : removeFile)(entry->path_.c_str());
  }
}

StopHold::StopHold() { held = 1; }

StopHold::~StopHold() {
  held = 0;
  const int signal = noted;
  noted = 0;
  if (signal != 0 && stopNowFunction != nullptr) stopNowFunction(signal);
}

bool holdStop(int signal) {
  if (held == 0) return false;
  noted = signal;
  return true;
}

void setStopNow(void (*stopNow)(int signal)) { stopNowFunction = stopNow; }

}  // namespace korvenal

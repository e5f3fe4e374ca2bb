// A system seam that forwards every call to another one (the real system
// by default); a fake derives from it and overrides only what it changes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "runtime/os.h"

namespace korvenal {

// Forwards every call to the real system; tests override what they fake.
class DelegatingOs : public os::Os {
 public:
  // `real` becomes whatever os::system() returns when the object is built; being a reference, it
  // never follows a later change of the system.
  DelegatingOs() : real(os::system()) {}
  // Forwarding to another seam lets fakes stack, each overriding its own calls. Only a reference
  // is held, so `forwardTo` must outlive this object.
  explicit DelegatingOs(os::Os& forwardTo) : real(forwardTo) {}
  bool exists(const char* name) override { return real.exists(name); }
  os::Opened createExclusive(const char* name, os::AccessRequest access) override {
    return real.createExclusive(name, access);
  }
  os::Opened open(const char* name, os::AccessRequest access) override { return real.open(name, access); }
  bool isFolder(os::Handle handle) override { return real.isFolder(handle); }
  bool isRegularFile(os::Handle handle) override { return real.isRegularFile(handle); }
  bool identity(os::Handle handle, os::FileIdentity& into) override { return real.identity(handle, into); }
  bool identityOfName(const char* name, os::FileIdentity& into) override {
    return real.identityOfName(name, into);
  }
  os::NameType typeOfName(const char* name) override { return real.typeOfName(name); }
  os::OpenedForReading openRegularForReading(const char* name) override {
    return real.openRegularForReading(name);
  }
  os::Status rename(const char* from, const char* to) override { return real.rename(from, to); }
  os::Status removeFile(const char* name) override { return real.removeFile(name); }
  os::Status makeFolder(const char* name) override { return real.makeFolder(name); }
  os::Status removeFolder(const char* name) override { return real.removeFolder(name); }
  bool listFolder(const char* name, std::vector<std::string>& into) override {
    return real.listFolder(name, into);
  }
  bool mayWrite(const char* name) override { return real.mayWrite(name); }
  std::int64_t processId() override { return real.processId(); }
  // The capacity and count go through unchanged. A fake that wants short or failed transfers
  // overrides these and can still call real.read or real.write for the bytes themselves.
  os::Transfer read(os::Handle handle, unsigned char* into, std::int64_t capacity) override {
    return real.read(handle, into, capacity);
  }
  os::Transfer write(os::Handle handle, const unsigned char* from, std::int64_t count) override {
    return real.write(handle, from, count);
  }
  os::Status truncateAtPosition(os::Handle handle) override { return real.truncateAtPosition(handle); }
  void close(os::Handle handle) override { real.close(handle); }
  os::Handle standardHandle(os::StandardStream stream) override { return real.standardHandle(stream); }
  bool isCharacterDevice(os::Handle handle) override { return real.isCharacterDevice(handle); }
  bool isTerminal(os::Handle handle) override { return real.isTerminal(handle); }
  int argumentCount() override { return real.argumentCount(); }
  // argumentCount and argument forward separately, so a fake that changes one should change the
  // other to keep indexes below the count valid.
  const char* argument(int index) override { return real.argument(index); }
  std::optional<std::string> environment(const char* name) override { return real.environment(name); }
  bool isExecutableFile(const char* path) override { return real.isExecutableFile(path); }
  os::SpawnStatus runAndWait(const char* program, const char* const* arguments) override {
    return real.runAndWait(program, arguments);
  }
  [[noreturn]] void exitProcess(int status) override {
    real.exitProcess(status);
    // The override is declared [[noreturn]], so abort makes sure control never falls off its end,
    // even when the seam it forwards to returns from exitProcess.
    std::abort();  // the real exit does not return
  }
  void catchStopSignals() override { real.catchStopSignals(); }

 protected:
  // Being protected, this lets a derived fake call the real behaviour for the cases it does not
  // alter, for example failing one name and forwarding all others.
  os::Os& real;
};

}  // namespace korvenal

// A connected unit's blocks: reading them, the first-write cut of a file
// opened by its connection, and writing them, where a failure ends the run.
#include <cstdint>

#include "runtime/console.h"
#include "runtime/failure.h"
#include "runtime/run_end.h"
#include "runtime/run_state.h"
#include "runtime/units.h"

namespace korvenal {
namespace {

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

// The failed text is given up, so the end-of-run release closes the unit
// without writing it again (and without a second report).
void reportWrite(Unit& unit, os::Status status) {
  unit.writeFailed = true;
  failUnhandled(*unit.io.run, writeFailure(status), unit.releasing ? Statement::Close : Statement::Write,
                unit.name());
}

}  // namespace

// Once the run is over, nothing is read or written: a read fails, a write
// is refused.
BlockRead UnitIo::readBlock(unsigned char* into, std::int32_t capacity) {
  if (unit->sharesConsole) flushConsole(*run);
  if (run->end.over) return {0, true};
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
  if (self.sharesConsole) flushConsole(*run);
  if (run->end.over) return false;
  if (self.cutAtFirstWrite) {
    os::Os& system = os::system();
    if (system.isRegularFile(self.handle)) {
      const os::Status cut =
          self.access == Access::ReadOnly ? os::Status::AccessDenied : system.truncateAtPosition(self.handle);
      if (cut != os::Status::Ok) {
        reportWrite(self, cut);
        return false;
      }
    }
    self.cutAtFirstWrite = false;
  }
  return true;
}

// A file's failed or short write always ends the run; a device (other than a
// full or refusing one) takes a short write silently, like the console.
bool UnitIo::writeBytes(const unsigned char* bytes, std::int32_t count) {
  if (unit->sharesConsole) flushConsole(*run);
  if (run->end.over) return false;
  const os::Transfer put = os::system().write(unit->handle, bytes, count);
  if (put.status == os::Status::Ok && put.count == count) return true;
  if (unit->kind == UnitKind::Device && put.status != os::Status::NoSpace &&
      put.status != os::Status::AccessDenied) {
    return true;
  }
  reportWrite(*unit, put.status == os::Status::Ok ? os::Status::Other : put.status);
  return false;
}

void UnitIo::writeIgnoringFailure(const unsigned char* bytes, std::int32_t count) {
  if (unit->sharesConsole) flushConsole(*run);
  if (run->end.over) return;
  os::system().write(unit->handle, bytes, count);
}

}  // namespace korvenal

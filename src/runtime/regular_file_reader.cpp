/*
 * Opens a file through the system seam and keeps the handle only when the open succeeded, then
 * hands its bytes out block by block. Moves pass the handle along and leave the source holding
 * InvalidHandle, so exactly one reader closes it.
 */
#include "runtime/regular_file_reader.h"

#include <utility>

namespace korvenal {

RegularFileReader::RegularFileReader(const char* name, os::Os& seam) : system(&seam) {
  const os::OpenedForReading result = system->openRegularForReading(name);
  opened = result.status;
  reached = result.type;
  // Any other status leaves the handle invalid, so isOpen() is false and readBlock fails at once.
  if (result.status == os::Status::Ok) handle = result.handle;
}

RegularFileReader::~RegularFileReader() { close(); }

RegularFileReader::RegularFileReader(RegularFileReader&& other) noexcept
    : system(other.system),
      handle(std::exchange(other.handle, os::InvalidHandle)),
      opened(other.opened),
      reached(other.reached) {}

RegularFileReader& RegularFileReader::operator=(RegularFileReader&& other) noexcept {
  if (this != &other) {
    // The handle this reader holds is closed before the other's is taken, so it is not leaked.
    close();
    system = other.system;
    handle = std::exchange(other.handle, os::InvalidHandle);
    opened = other.opened;
    reached = other.reached;
  }
  return *this;
}

void RegularFileReader::close() {
  if (handle != os::InvalidHandle) system->close(handle);
  handle = os::InvalidHandle;
}

bool RegularFileReader::identity(os::FileIdentity& into) const {
  return isOpen() && system->identity(handle, into);
}

BlockRead RegularFileReader::readBlock(unsigned char* into, std::int32_t capacity) {
  if (!isOpen()) return {0, true};
  const os::Transfer got = system->read(handle, into, capacity);
  // A negative count is treated as a failed read.
  if (got.status != os::Status::Ok || got.count < 0) return {0, true};
  return {static_cast<std::int32_t>(got.count), false};
}

}  // namespace korvenal

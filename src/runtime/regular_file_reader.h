// A file that a program only reads what it is handed from: opened by name
// without waiting for anything and kept only when, seen through its handle,
// it is a regular file (a FIFO, a folder or a device comes back refused, told
// by its type, never blocking), then read in blocks through the system seam
// and closed in one place, when the reader goes. Move-only: one owner closes
// the handle, once.
#pragma once

#include <cstdint>

#include "records/line_source.h"
#include "runtime/os.h"

namespace korvenal {

class RegularFileReader final : public BlockSource {
 public:
  // Opens `name` through `system`; isOpen() tells whether it was a regular
  // file that could be opened, type() and status() what it reached and why not.
  explicit RegularFileReader(const char* name, os::Os& system = os::system());
  ~RegularFileReader() override;
  RegularFileReader(RegularFileReader&& other) noexcept;
  RegularFileReader& operator=(RegularFileReader&& other) noexcept;
  RegularFileReader(const RegularFileReader&) = delete;
  RegularFileReader& operator=(const RegularFileReader&) = delete;

  bool isOpen() const { return handle != os::InvalidHandle; }
  // What the open reached, seen through the handle.
  os::NameType type() const { return reached; }
  // Why the open failed; Ok when it did not.
  os::Status status() const { return opened; }
  // The identity of the open file (the same whatever name reached it);
  // false when the system cannot tell it, or nothing is open.
  bool identity(os::FileIdentity& into) const;

  // The next bytes of the file; a failed read (or one of a reader that is
  // not open) comes back failed, with no bytes.
  BlockRead readBlock(unsigned char* into, std::int32_t capacity) override;

 private:
  void close();

  os::Os* system;
  os::Handle handle = os::InvalidHandle;
  os::Status opened = os::Status::Ok;
  os::NameType reached = os::NameType::Missing;
};

}  // namespace korvenal

// How the check reaches files: by name, read-only. A name is opened without
// waiting for anything and kept only when, seen through its handle, it is a
// regular file; so no FIFO or device swapped in under a name can make the
// check wait. The check never creates, changes or deletes a file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "records/line_source.h"
#include "runtime/os.h"

namespace korvenal::check {

// A name opened for reading: its bytes when it is a regular file, and what
// it reached.
struct OpenedFile {
  std::unique_ptr<BlockSource> bytes;  // nullptr unless `type` is RegularFile
  os::NameType type = os::NameType::Missing;
  os::FileIdentity identity;  // the same file whatever name reached it
  bool identityKnown = false;
};

class FileView {
 public:
  virtual ~FileView() = default;
  virtual OpenedFile openForReading(const std::string& name) = 0;
  // What `name` refers to, without opening it.
  virtual os::NameType typeOf(const std::string& name) = 0;
  // Whether this process may write `name` (a file, or "." for the current
  // folder, to make files in), asked without writing anything.
  virtual bool mayWrite(const std::string& name) = 0;
  // The names in the current folder; none when it cannot be listed.
  virtual std::vector<std::string> names() = 0;
};

// The files of the current folder, through the system seam.
std::unique_ptr<FileView> systemFiles();

}  // namespace korvenal::check

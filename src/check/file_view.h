// How the check reaches files: by name, read-only, looking at a name's type
// before opening it. The check never creates, changes or deletes a file.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "records/line_source.h"
#include "runtime/os.h"

namespace korvenal::check {

class FileView {
 public:
  virtual ~FileView() = default;
  // What `name` refers to, without opening it.
  virtual os::NameType typeOf(const std::string& name) = 0;
  // True when both names reach the same existing file.
  virtual bool sameFile(const std::string& a, const std::string& b) = 0;
  // The bytes of the regular file `name`, opened for reading only; nullptr
  // when it cannot be opened or is not a regular file once open.
  virtual std::unique_ptr<BlockSource> openForReading(const std::string& name) = 0;
};

// The files of the current directory, through the system seam.
std::unique_ptr<FileView> systemFiles();

// A block source over bytes held in memory (a control file read whole, or a
// test's files).
class TextSource final : public BlockSource {
 public:
  explicit TextSource(std::string bytes) : text(std::move(bytes)) {}
  BlockRead readBlock(unsigned char* into, std::int32_t capacity) override;

 private:
  std::string text;
  std::size_t at = 0;
};

// Wraps a block source and, while asked, keeps a copy of the bytes read (at
// most KeptLimit of them), so that the check can look at header lines the
// readers pass over.
class KeepingSource final : public BlockSource {
 public:
  explicit KeepingSource(std::unique_ptr<BlockSource> inner) : source(std::move(inner)) {}
  BlockRead readBlock(unsigned char* into, std::int32_t capacity) override;

  void keepBytes(bool on) { keeping = on; }
  std::string_view keptBytes() const { return kept; }
  // True once the input's end was met (a read gave no more bytes).
  bool atEnd() const { return ended; }
  static constexpr std::size_t KeptLimit = 1 << 20;

 private:
  std::unique_ptr<BlockSource> source;
  bool keeping = false;
  bool ended = false;
  std::string kept;
};

}  // namespace korvenal::check

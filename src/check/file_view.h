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

// Wraps a block source and counts its lines, so that the check can say on
// which line the reader stands. Lines are counted as the line source divides
// them: each LF ends one, and a last line without LF counts too.
class LineCounter final : public BlockSource {
 public:
  explicit LineCounter(std::unique_ptr<BlockSource> inner) : source(std::move(inner)) {}
  BlockRead readBlock(unsigned char* into, std::int32_t capacity) override;

  // The line (from 1) of the next byte `line` delivers; `line` must read
  // from this counter.
  int lineAt(const LineSource& line) const;
  // The number of lines of the whole input; valid once its end was met.
  int totalLines() const;
  // While on, a copy of the bytes read is kept (at most KeptLimit of them),
  // so that the check can look at header lines the readers pass over.
  void keepBytes(bool on) { keeping = on; }
  std::string_view keptBytes() const { return kept; }
  // True once the input's end was met (a read gave no more bytes).
  bool atEnd() const { return ended; }
  static constexpr std::size_t KeptLimit = 1 << 20;

 private:
  std::unique_ptr<BlockSource> source;
  const unsigned char* previous = nullptr;  // the block delivered last
  std::int32_t previousCount = 0;
  int linesBefore = 0;  // line ends in the blocks before the last one
  bool ended = false;
  bool endsInsideLine = false;  // the input's last byte is not an LF
  bool keeping = false;
  std::string kept;
};

}  // namespace korvenal::check

// A file's bytes on their way to korvenal's readers, and what the check
// learns of each line as it goes past: the readers read the file exactly as
// korvenal reads it, while the check looks at the lines they passed. Memory
// stays the same whatever the file's size: the log keeps the facts of the
// last lines that hold something (enough to cover every line between the
// readers' place and the bytes already handed to them) and knows that the
// others were blank.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "check/line_text.h"
#include "records/line_source.h"

namespace korvenal::check {

// A line kept whole (up to WholeLineCapacity bytes of its contents).
struct WholeLine {
  std::int64_t number = 0;  // 0: none kept
  std::string_view text;
  bool cut = false;  // the line was longer than what is kept
};

class LineLog final : public BlockSource {
 public:
  // The readers are handed at most this many bytes at a time, so that at
  // most this many lines lie between their place and the log's.
  static constexpr std::int32_t HandedAtMost = 4096;
  // Lines that hold something whose facts stay known: every line handed
  // over in one piece, and some behind it.
  static constexpr std::int32_t LinesKept = HandedAtMost + 64;
  static constexpr std::size_t WholeLineCapacity = 64 * 1024;

  explicit LineLog(std::unique_ptr<BlockSource> source, LineDetail gathered = LineDetail::Full);
  BlockRead readBlock(unsigned char* into, std::int32_t capacity) override;

  // The facts of line `number` once it has gone past whole; nullptr before
  // that, or when it is no longer known. They stay until the log reads on.
  const LineFacts* line(std::int64_t number);
  // The first line from `number` on, among those gone past, that is not
  // blank; 0 when there is none or it is no longer known.
  std::int64_t firstNonBlankFrom(std::int64_t number) const;
  // Once the readers are done with the file: reads on, handing nothing
  // over, until a line from `number` on that is not blank has gone past;
  // returns it, or 0 when the file ends first.
  std::int64_t readOnToNonBlankFrom(std::int64_t number);
  // The values on lines `first` to `last` together; -1 when one of them is
  // not known.
  std::int64_t valuesOn(std::int64_t first, std::int64_t last) const;
  // The lines gone past whole: at the end, the file's lines.
  std::int64_t linesPassed() const { return linesPassed_; }
  // True once the input's end was met.
  bool atEnd() const { return atEnd_; }
  // True when the input holds no byte at all (reads its first block to know).
  bool isEmpty();
  // True when the file begins with `text`, whatever the case, after a UTF-8
  // byte order mark if it has one; asked before anything is handed over.
  bool beginsWith(std::string_view text);

  // From now on keeps the contents of the last line that begins with
  // `prefix` (nothing when it is empty).
  void keepLinesBeginning(std::string_view prefix);
  WholeLine keptLine() const;

 private:
  bool fill();
  void scan(const unsigned char* bytes, std::size_t count);
  void keepPiece(const unsigned char* bytes, std::size_t count);
  void lineDone();
  // The place in `facts_` of line `number`, or -1; the first kept line
  // from it on when `orAfter`.
  std::int64_t find(std::int64_t number, bool orAfter) const;

  std::unique_ptr<BlockSource> source_;
  std::unique_ptr<unsigned char[]> block_;
  std::int32_t length_ = 0;
  std::int32_t position_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
  std::int64_t bytesRead_ = 0;

  LineScanner scanner_;
  std::int64_t linesPassed_ = 0;
  std::vector<LineFacts> facts_;    // a ring of the last lines that hold something, up to LinesKept
  std::int64_t stored_ = 0;         // lines ever put in the ring
  std::int64_t forgottenUpTo_ = 0;  // the last line that fell out of it
  LineFacts blank_;                 // the facts of a blank line asked for

  std::string prefix_;
  bool candidate_ = false;  // the current line may begin with the prefix
  std::string current_;     // its bytes so far, while it may
  std::string kept_;
  std::int64_t keptNumber_ = 0;
  bool keptCut_ = false;
};

}  // namespace korvenal::check

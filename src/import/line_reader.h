// An export's bytes divided into lines, read in large blocks through one
// fixed buffer: memory does not grow with the file. A line ends at LF, CR or
// CR LF (as korvenal-report reads a table: some programs end lines with CR
// alone); a last line without its end is a line. A line longer than the buffer is
// refused rather than grown into.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "records/line_source.h"

namespace korvenal::import {

enum class LineStatus { Line, End, TooLong, ReadFailed };

class LineReader {
 public:
  static constexpr std::int64_t DefaultCapacity = std::int64_t{1} << 20;

  // Reads `input`, a file through the system seam or a test's bytes.
  explicit LineReader(BlockSource& input, std::int64_t capacity = DefaultCapacity);

  // The next line, without its line end. `line` stays valid until the next call.
  LineStatus next(std::string_view& line);
  // The number of the line last delivered (or, after TooLong or ReadFailed,
  // of the line that could not be read), counting from 1.
  std::int64_t lineNumber() const { return number; }
  std::int64_t capacity() const { return size; }

 private:
  BlockSource& input;
  std::int64_t size;
  std::unique_ptr<unsigned char[]> buffer;
  std::int64_t start = 0;  // first byte not yet delivered
  std::int64_t end = 0;    // bytes in the buffer
  bool ended = false;      // the input has no more bytes
  std::int64_t number = 0;
};

}  // namespace korvenal::import

#include "import/line_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace korvenal::import {

namespace {

std::string_view lineOf(const unsigned char* from, std::int64_t length) {
  return {reinterpret_cast<const char*>(from), static_cast<std::size_t>(length)};
}

}  // namespace

LineReader::LineReader(BlockSource& source, std::int64_t capacity)
    : input(source),
      size(capacity),
      buffer(std::make_unique<unsigned char[]>(static_cast<std::size_t>(capacity))) {}

LineStatus LineReader::next(std::string_view& line) {
  for (;;) {
    const unsigned char* from = buffer.get() + start;
    const std::int64_t available = end - start;
    const auto* lf =
        static_cast<const unsigned char*>(std::memchr(from, '\n', static_cast<std::size_t>(available)));
    const std::int64_t beforeLf = lf != nullptr ? lf - from : available;
    const auto* cr =
        static_cast<const unsigned char*>(std::memchr(from, '\r', static_cast<std::size_t>(beforeLf)));
    // A CR ends the line, with the LF right after it when there is one; a
    // CR last in the buffer waits for the next byte unless the input ended.
    if (cr != nullptr && (cr - from + 1 < available || ended)) {
      const std::int64_t length = cr - from;
      line = lineOf(from, length);
      start += length + (length + 1 < available && from[length + 1] == '\n' ? 2 : 1);
      ++number;
      return LineStatus::Line;
    }
    if (cr == nullptr && lf != nullptr) {
      line = lineOf(from, lf - from);
      start += lf - from + 1;
      ++number;
      return LineStatus::Line;
    }
    if (ended) {
      if (start == end) return LineStatus::End;
      line = lineOf(from, available);
      start = end;
      ++number;
      return LineStatus::Line;
    }
    // Keep the unfinished line at the front and fill the rest of the buffer.
    if (start > 0) {
      std::memmove(buffer.get(), from, static_cast<std::size_t>(end - start));
      end -= start;
      start = 0;
    }
    if (end == size) {
      number += 1;
      return LineStatus::TooLong;
    }
    // A read asks for at most what a block source can hand over at once.
    constexpr std::int64_t MostAsked = std::numeric_limits<std::int32_t>::max();
    const BlockRead got =
        input.readBlock(buffer.get() + end, static_cast<std::int32_t>(std::min(size - end, MostAsked)));
    if (got.failed) {
      number += 1;
      return LineStatus::ReadFailed;
    }
    if (got.count <= 0) {
      ended = true;
    } else {
      end += got.count;
    }
  }
}

}  // namespace korvenal::import

// A block source over bytes held in memory: a test's files, read as the
// check reads a file's blocks.
#pragma once

#include <cstdint>
#include <string>

#include "records/line_source.h"
#include "records/text_blocks.h"

namespace korvenal::check {

class TextSource final : public BlockSource {
 public:
  explicit TextSource(std::string bytes) : text(std::move(bytes)), blocks(text) {}
  TextSource(const TextSource&) = delete;
  TextSource& operator=(const TextSource&) = delete;
  BlockRead readBlock(unsigned char* into, std::int32_t capacity) override {
    return blocks.readBlock(into, capacity);
  }

 private:
  std::string text;
  TextBlocks blocks;  // over `text`
};

}  // namespace korvenal::check

// Bytes held in memory as a block source: a line's text read as a file, a
// table handed over as text. The bytes are someone else's and must outlive
// the source; each read takes as many as fit.
#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

#include "records/line_source.h"

namespace korvenal {

class TextBlocks final : public BlockSource {
 public:
  explicit TextBlocks(std::string_view bytes) : text(bytes) {}

  BlockRead readBlock(unsigned char* into, std::int32_t capacity) override {
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(capacity));
    if (count > 0) std::memcpy(into, text.data(), count);
    text.remove_prefix(count);
    return {static_cast<std::int32_t>(count), false};
  }

 private:
  std::string_view text;
};

}  // namespace korvenal

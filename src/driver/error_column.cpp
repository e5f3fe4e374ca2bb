// The error column's place and its values; see error_column.h.
#include "driver/error_column.h"

#include <string>

#include "records/layout_limits.h"
#include "records/text_blocks.h"
#include "records/value_reader.h"

namespace korvenal {

std::int32_t errorColumnIn(std::string_view columnHeader) {
  std::int32_t column = 1;
  for (std::size_t start = 0;; ++column) {
    const std::size_t comma = columnHeader.find(',', start);
    const std::string_view name = columnHeader.substr(start, comma - start);
    if (column > MomentPosition && name.find("Err") != std::string_view::npos) return column;
    if (comma == std::string_view::npos) return 0;
    start = comma + 1;
  }
}

std::optional<float> valueAtColumn(std::string_view rowText, std::int32_t column) {
  // The line alone, so that the read cannot run on into the next one.
  const std::string line = std::string(rowText) + "\n";
  TextBlocks bytes(line);
  LineSource source;
  attachLineSource(source, &bytes, DeviceMode{});
  ValueRead read;
  beginRead(read, source);
  float value = 0.0f;
  for (std::int32_t position = 1; position <= column; ++position) {
    value = 0.0f;
    if (!readReal(read, value).isOk()) return std::nullopt;
  }
  if (!read.lastTargetAssigned) return std::nullopt;
  return value;
}

}  // namespace korvenal

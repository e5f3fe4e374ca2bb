// Values counted by the free-form reader; see value_count.h.
#include "records/value_count.h"

#include <string>

#include "records/text_blocks.h"
#include "records/value_reader.h"

namespace korvenal {

// A repeat count is added at once, however large: "1000000000*1" is one read.
std::int64_t countValues(std::string_view text) {
  const std::string line = std::string(text) + "\n";
  TextBlocks bytes(line);
  LineSource source;
  attachLineSource(source, &bytes, DeviceMode{});
  ValueRead read;
  beginRead(read, source);
  std::int64_t values = 0;
  // Every read but the last takes a byte at least.
  for (std::size_t reads = 0; reads <= line.size(); ++reads) {
    float value = 0.0f;
    const ReadOutcome outcome = readReal(read, value);
    if (outcome.kind == ReadOutcome::Kind::EndOfFile) break;
    if (!outcome.isOk()) return -1;
    if (read.lastTargetAssigned) values += 1 + read.repeatLeft;
    read.repeatLeft = 0;
    if (read.lastSeparator == '/') break;
  }
  return values;
}

}  // namespace korvenal

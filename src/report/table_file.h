// The table's bytes, read through the system seam from a regular file only:
// a FIFO, a folder or a device (a link to /dev/zero, say) is refused at once,
// never waited on or read without end.
#pragma once

#include <memory>
#include <string>

#include "records/line_source.h"

namespace korvenal::report {

struct TableFile {
  std::unique_ptr<BlockSource> source;  // nullptr when the table cannot be read
  std::string why;                      // then why: "no such file", "is a FIFO, not a table", ...
};

TableFile openTableFile(const std::string& name);

}  // namespace korvenal::report

/*
 * Opens a table file through RegularFileReader; on failure it returns a null source and the reason
 * that whyNotOpened gives.
 */
#include "report/table_file.h"

#include "runtime/program.h"
#include "runtime/regular_file_reader.h"

namespace korvenal::report {

TableFile openTableFile(const std::string& name) {
  auto file = std::make_unique<RegularFileReader>(name.c_str());
  if (!file->isOpen()) return {nullptr, whyNotOpened(file->type(), file->status(), "a table")};
  return {std::move(file), ""};
}

}  // namespace korvenal::report

#include "report/table_file.h"

#include "runtime/regular_file_reader.h"

namespace korvenal::report {

namespace {

std::string whyNotOpened(const RegularFileReader& file) {
  switch (file.type()) {
    case os::NameType::Missing:
      return "no such file";
    case os::NameType::Folder:
      return "is a folder, not a table";
    case os::NameType::Fifo:
      return "is a FIFO, not a table";
    case os::NameType::Device:
      return "is a device, not a table";
    case os::NameType::RegularFile:
    case os::NameType::Other:
      break;
  }
  return file.status() == os::Status::AccessDenied ? "cannot be read (access denied)" : "cannot be read";
}

}  // namespace

TableFile openTableFile(const std::string& name) {
  auto file = std::make_unique<RegularFileReader>(name.c_str());
  if (!file->isOpen()) return {nullptr, whyNotOpened(*file)};
  return {std::move(file), ""};
}

}  // namespace korvenal::report

#include "report/table_file.h"

#include "runtime/os.h"

namespace korvenal::report {

namespace {

// A regular file opened for reading; closed when the source goes.
class FileBlocks final : public BlockSource {
 public:
  explicit FileBlocks(os::Handle opened) : handle(opened) {}
  ~FileBlocks() override { os::system().close(handle); }
  FileBlocks(const FileBlocks&) = delete;
  FileBlocks& operator=(const FileBlocks&) = delete;

  BlockRead readBlock(unsigned char* into, std::int32_t capacity) override {
    const os::Transfer got = os::system().read(handle, into, capacity);
    if (got.status != os::Status::Ok || got.count < 0) return {0, true};
    return {static_cast<std::int32_t>(got.count), false};
  }

 private:
  os::Handle handle;
};

std::string whyNotOpened(const os::OpenedForReading& opened) {
  switch (opened.type) {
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
  return opened.status == os::Status::AccessDenied ? "cannot be read (access denied)" : "cannot be read";
}

}  // namespace

TableFile openTableFile(const std::string& name) {
  const os::OpenedForReading opened = os::system().openRegularForReading(name.c_str());
  if (opened.status != os::Status::Ok) return {nullptr, whyNotOpened(opened)};
  return {std::make_unique<FileBlocks>(opened.handle), ""};
}

}  // namespace korvenal::report

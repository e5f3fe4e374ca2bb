#include "check/file_view.h"

#include <algorithm>
#include <cstring>

namespace korvenal::check {

namespace {

// A regular file opened read-only; closed when the source goes.
class FileSource final : public BlockSource {
 public:
  explicit FileSource(os::Handle opened) : handle(opened) {}
  ~FileSource() override { os::system().close(handle); }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  BlockRead readBlock(unsigned char* into, std::int32_t capacity) override {
    const os::Transfer got = os::system().read(handle, into, capacity);
    if (got.status != os::Status::Ok) return {0, true};
    return {static_cast<std::int32_t>(got.count), false};
  }

 private:
  os::Handle handle;
};

class SystemFiles final : public FileView {
 public:
  OpenedFile openForReading(const std::string& name) override {
    os::Os& system = os::system();
    const os::OpenedForReading opened = system.openRegularForReading(name.c_str());
    OpenedFile file;
    file.type = opened.type;
    if (opened.status != os::Status::Ok) return file;
    file.identityKnown = system.identity(opened.handle, file.identity);
    file.bytes = std::make_unique<FileSource>(opened.handle);
    return file;
  }

  os::NameType typeOf(const std::string& name) override { return os::system().typeOfName(name.c_str()); }

  bool mayWrite(const std::string& name) override { return os::system().mayWrite(name.c_str()); }

  std::vector<std::string> names() override {
    std::vector<std::string> listed;
    if (!os::system().listFolder(".", listed)) listed.clear();
    return listed;
  }
};

// Copies the next bytes of `text` from `at` on.
BlockRead copyFrom(std::string_view text, std::size_t& at, unsigned char* into, std::int32_t capacity) {
  const std::size_t count = std::min(text.size() - at, static_cast<std::size_t>(capacity));
  if (count > 0) std::memcpy(into, text.data() + at, count);
  at += count;
  return {static_cast<std::int32_t>(count), false};
}

}  // namespace

std::unique_ptr<FileView> systemFiles() { return std::make_unique<SystemFiles>(); }

BlockRead TextSource::readBlock(unsigned char* into, std::int32_t capacity) {
  return copyFrom(text, at, into, capacity);
}

BlockRead ViewSource::readBlock(unsigned char* into, std::int32_t capacity) {
  std::size_t at = 0;
  const BlockRead got = copyFrom(text, at, into, capacity);
  text.remove_prefix(at);
  return got;
}

}  // namespace korvenal::check

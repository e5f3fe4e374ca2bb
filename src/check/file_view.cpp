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
  os::NameType typeOf(const std::string& name) override { return os::system().typeOfName(name.c_str()); }

  bool sameFile(const std::string& a, const std::string& b) override {
    os::FileIdentity first;
    os::FileIdentity second;
    return os::system().identityOfName(a.c_str(), first) && os::system().identityOfName(b.c_str(), second) &&
           first == second;
  }

  std::unique_ptr<BlockSource> openForReading(const std::string& name) override {
    os::Os& system = os::system();
    if (system.typeOfName(name.c_str()) != os::NameType::RegularFile) return nullptr;
    const os::Opened opened = system.open(name.c_str(), os::AccessRequest::ReadOnly);
    if (opened.status != os::Status::Ok) return nullptr;
    // Replaced by something else between the look and the open: left alone.
    if (!system.isRegularFile(opened.handle)) {
      system.close(opened.handle);
      return nullptr;
    }
    return std::make_unique<FileSource>(opened.handle);
  }
};

}  // namespace

std::unique_ptr<FileView> systemFiles() { return std::make_unique<SystemFiles>(); }

BlockRead TextSource::readBlock(unsigned char* into, std::int32_t capacity) {
  const std::size_t count = std::min(text.size() - at, static_cast<std::size_t>(capacity));
  std::memcpy(into, text.data() + at, count);
  at += count;
  return {static_cast<std::int32_t>(count), false};
}

BlockRead KeepingSource::readBlock(unsigned char* into, std::int32_t capacity) {
  const BlockRead got = source->readBlock(into, capacity);
  if (!got.failed && got.count == 0) ended = true;
  if (keeping && !got.failed && got.count > 0 && kept.size() < KeptLimit) {
    kept.append(reinterpret_cast<const char*>(into), static_cast<std::size_t>(got.count));
  }
  return got;
}

}  // namespace korvenal::check

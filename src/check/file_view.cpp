/*
 * Puts FileView on the real system. Opening goes through a RegularFileReader, whose type is
 * recorded, and only a reader that opened becomes the file's bytes, with its identity when known.
 * Type, write permission and the folder listing are asked of os::system(), and systemFiles hands
 * out a new instance each call.
 */
#include "check/file_view.h"

#include "runtime/regular_file_reader.h"

namespace korvenal::check {

namespace {

class SystemFiles final : public FileView {
 public:
  OpenedFile openForReading(const std::string& name) override {
    RegularFileReader reader(name.c_str());
    OpenedFile file;
    file.type = reader.type();
    // A name that did not open keeps null bytes and reports only its type.
    if (!reader.isOpen()) return file;
    file.identityKnown = reader.identity(file.identity);
    file.bytes = std::make_unique<RegularFileReader>(std::move(reader));
    return file;
  }

  os::NameType typeOf(const std::string& name) override { return os::system().typeOfName(name.c_str()); }

  bool mayWrite(const std::string& name) override { return os::system().mayWrite(name.c_str()); }

  std::vector<std::string> names() override {
    std::vector<std::string> listed;
    // Emptied on failure, so a folder that cannot be listed gives no names.
    if (!os::system().listFolder(".", listed)) listed.clear();
    return listed;
  }
};

}  // namespace

std::unique_ptr<FileView> systemFiles() { return std::make_unique<SystemFiles>(); }

}  // namespace korvenal::check

#include "runtime/output_set.h"

#include <filesystem>

#include "runtime/failure.h"

namespace korvenal {

namespace {

// Names tried before giving up when stale temporaries take them.
constexpr int NameAttempts = 100;

// Writes all of `bytes` to `handle`, block after block as the system takes them.
os::Status writeAll(os::Os& system, os::Handle handle, std::string_view bytes) {
  const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
  auto left = static_cast<std::int64_t>(bytes.size());
  while (left > 0) {
    const os::Transfer moved = system.write(handle, from, left);
    if (moved.status != os::Status::Ok) return moved.status;
    if (moved.count <= 0) return os::Status::Other;
    from += moved.count;
    left -= moved.count;
  }
  return os::Status::Ok;
}

std::string folderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

}  // namespace

std::string temporaryName(const std::string& folder, std::string_view program, std::int64_t process, int n,
                          std::string_view suffix) {
  const std::string name = "." + std::string(program) + "-" + std::to_string(process) + "-" +
                           std::to_string(n) + std::string(suffix);
  return folder.empty() ? name : (std::filesystem::path(folder) / name).string();
}

OutputSet::OutputSet(std::string_view programName, os::Os& seam) : system(seam), program(programName) {}

OutputSet::~OutputSet() { removeTemporaries(); }

bool OutputSet::write(const std::string& path, std::string_view bytes) {
  const std::string folder = folderOf(path);
  os::Opened opened;
  std::string made;
  for (int attempt = 0; attempt < NameAttempts; ++attempt) {
    made = temporaryName(folder, program, system.processId(), names++, ".tmp");
    opened = system.createExclusive(made.c_str(), os::AccessRequest::WriteOnly);
    if (opened.status != os::Status::Exists) break;
  }
  if (opened.status != os::Status::Ok) return fail(path, opened.status);
  registered.emplace_back(made);
  entries.push_back({made, path, true, {}, false});
  const os::Status written = writeAll(system, opened.handle, bytes);
  system.close(opened.handle);
  return written == os::Status::Ok || fail(path, written);
}

void OutputSet::place(const std::string& made, const std::string& path) {
  entries.push_back({made, path, false, {}, false});
}

// A name beside the others that nothing holds: an old file moved there is
// never put over another. Empty when none is found.
std::string OutputSet::freeName(const std::string& folder, std::string_view suffix) {
  for (int attempt = 0; attempt < NameAttempts; ++attempt) {
    std::string name = temporaryName(folder, program, system.processId(), names++, suffix);
    if (system.typeOfName(name.c_str()) == os::NameType::Missing && !system.exists(name.c_str())) return name;
  }
  return {};
}

// The old file of `entry.path` aside (a name that holds none is left as it
// is), then the new one in its place.
os::Status OutputSet::putInPlace(Entry& entry) {
  const std::string aside = freeName(folderOf(entry.path), ".old");
  if (aside.empty()) return os::Status::Exists;
  const os::Status moved = system.rename(entry.path.c_str(), aside.c_str());
  if (moved == os::Status::Ok) {
    entry.aside = aside;
  } else if (moved != os::Status::NotFound) {
    return moved;
  }
  const os::Status placed = system.rename(entry.made.c_str(), entry.path.c_str());
  if (placed != os::Status::Ok) return placed;
  entry.placed = true;
  return os::Status::Ok;
}

bool OutputSet::commit() {
  // A stop waits until the folder holds one whole set.
  const StopHold hold;
  for (const Entry& entry : entries) {
    if (system.typeOfName(entry.path.c_str()) == os::NameType::Folder) {
      return fail(entry.path, os::Status::AccessDenied);
    }
  }
  for (Entry& entry : entries) {
    const os::Status put = putInPlace(entry);
    if (put != os::Status::Ok) {
      undo();
      return fail(entry.path, put);
    }
  }
  for (Entry& entry : entries) {
    if (!entry.aside.empty()) system.removeFile(entry.aside.c_str());
  }
  entries.clear();
  unregisterNewestFirst(registered);
  return true;
}

// Newest first: each new file back under its temporary name, each old one
// back under its own.
void OutputSet::undo() {
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    if (entry->placed) system.rename(entry->path.c_str(), entry->made.c_str());
    if (!entry->aside.empty()) system.rename(entry->aside.c_str(), entry->path.c_str());
    entry->placed = false;
    entry->aside.clear();
  }
}

void OutputSet::removeTemporaries() {
  for (const Entry& entry : entries) {
    if (entry.written) system.removeFile(entry.made.c_str());
  }
  entries.clear();
  unregisterNewestFirst(registered);
}

bool OutputSet::fail(const std::string& path, os::Status why) {
  failed = path;
  status = why;
  removeTemporaries();
  return false;
}

std::string OutputSet::failureText() const {
  const bool mendable = status == os::Status::NoSpace || status == os::Status::AccessDenied;
  return failed + ": cannot be written" + (mendable ? " (" + std::string(statusText(status)) + ")" : "");
}

}  // namespace korvenal

/*
 * Stages each output under a temporary name, created exclusively beside its target, and renames
 * them all in commit. pending holds the temporaries in write order: write appends to it, commit
 * drains it from the front, and fail (like the destructor) removes whatever is still pending. The
 * calls go write for each file, then commit once.
 */
#include "report/output_files.h"

#include <filesystem>

namespace korvenal::report {

namespace {

// Names tried before giving up when stale temporary files take them.
constexpr int TemporaryAttempts = 100;

// Writes all of `bytes` to `handle`, block after block as the system takes them.
os::Status writeAll(os::Os& system, os::Handle handle, std::string_view bytes) {
  // system.write may take fewer bytes than asked, so the loop goes on from where it stopped. A
  // count of zero or less with an Ok status becomes Other, so the loop cannot spin without moving.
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

}  // namespace

std::string temporaryName(const std::string& folder, std::int64_t process, int attempt) {
  const std::string name =
      ".korvenal-report-" + std::to_string(process) + "-" + std::to_string(attempt) + ".tmp";
  return folder.empty() ? name : (std::filesystem::path(folder) / name).string();
}

OutputFiles::~OutputFiles() { removeTemporaries(); }

bool OutputFiles::write(const std::string& path, std::string_view bytes) {
  os::Os& system = os::system();
  const std::string folder = std::filesystem::path(path).parent_path().string();
  os::Opened opened;
  std::string temporary;
  // Attempt numbers are offset by pending.size() * TemporaryAttempts. The third file, with two
  // pending, tries 200 to 299, so it never reuses a name of an earlier file of this process. Only
  // Exists moves on to the next name; any other status ends the loop.
  for (int attempt = 0; attempt < TemporaryAttempts; ++attempt) {
    temporary = temporaryName(folder, system.processId(),
                              static_cast<int>(pending.size()) * TemporaryAttempts + attempt);
    opened = system.createExclusive(temporary.c_str(), os::AccessRequest::WriteOnly);
    if (opened.status != os::Status::Exists) break;
  }
  if (opened.status != os::Status::Ok) return fail(path, opened.status);
  // The entry is recorded before writing, so a failed write also removes this temporary through
  // fail.
  pending.push_back({temporary, path});
  const os::Status written = writeAll(system, opened.handle, bytes);
  system.close(opened.handle);
  // The handle is closed whatever writeAll returned.
  return written == os::Status::Ok || fail(path, written);
}

bool OutputFiles::commit() {
  os::Os& system = os::system();
  while (!pending.empty()) {
    const Pending next = pending.front();
    const os::Status renamed = system.rename(next.temporary.c_str(), next.path.c_str());
    if (renamed != os::Status::Ok) return fail(next.path, renamed);
    // The entry is erased only after its rename succeeds. On a failure its temporary is still
    // pending and fail removes it; the files renamed earlier stay.
    pending.erase(pending.begin());
  }
  return true;
}

void OutputFiles::removeTemporaries() {
  for (const Pending& file : pending) os::system().removeFile(file.temporary.c_str());
  pending.clear();
}

bool OutputFiles::fail(const std::string& path, os::Status why) {
  failed = path;
  status = why;
  removeTemporaries();
  return false;
}

}  // namespace korvenal::report

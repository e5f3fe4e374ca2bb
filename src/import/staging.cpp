/*
 * Writes an import's output into a temporary folder beside the target, then puts it in place.
 * begin checks the target (missing, an empty folder, or a filled one with --force) and makes the
 * temporary folder. writeFile, makeFolder and removeOnStop add each path to `registered`, so they
 * can be removed if the run stops. finish renames the temporary folder onto a missing target, or
 * merges its entries into an existing folder through an OutputSet after checking that nothing is
 * in the way. discard removes the temporary tree instead.
 */
#include "import/staging.h"

#include <cstdint>

#include "import/column_plan.h"
#include "runtime/failure.h"

namespace korvenal::import {

namespace {

// Both '/' and the platform's separator count, so a name ending in either is trimmed.
bool isSeparator(char c) { return c == '/' || c == os::folderSeparator(); }

}  // namespace

std::string statusText(os::Status status) { return std::string(korvenal::statusText(status)); }

std::string joinPath(const std::string& folder, const std::string& name) {
  return folder + os::folderSeparator() + name;
}

std::string withoutTrailingSeparators(const std::string& name) {
  std::string trimmed = name;
  while (trimmed.size() > 1 && isSeparator(trimmed.back())) trimmed.pop_back();
  return trimmed;
}

bool Staging::begin(const std::string& out, bool force, std::string& problem) {
  target = withoutTrailingSeparators(out);
  // Trailing separators are removed first, so "DIR/" names the folder itself and the temporary
  // name is made beside it, not inside it.
  switch (system.typeOfName(target.c_str())) {
    case os::NameType::Missing:
      state = OutputState::Missing;
      break;
    case os::NameType::Folder: {
      std::vector<std::string> entries;
      if (!system.listFolder(target.c_str(), entries)) {
        problem = shownName(target) + ": the folder cannot be listed";
        return false;
      }
      // An empty folder is not replaced: finish merges into it, as into a filled one.
      state = entries.empty() ? OutputState::Empty : OutputState::Filled;
      if (state == OutputState::Filled && !force) {
        problem = shownName(target) + ": the folder holds files already; give --force to write into it";
        return false;
      }
      break;
    }
    default:
      problem = shownName(target) + ": exists and is not a folder";
      return false;
  }
  // A name of its own beside DIR; another import may be at work beside it.
  const std::int64_t process = system.processId();
  // For process 4321 the names tried are "DIR.korvenal-import-4321", then "...-4321-1" up to
  // "...-4321-99"; only an Exists failure leads to the next attempt.
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = target + ".korvenal-import-" + std::to_string(process) +
                (attempt > 0 ? "-" + std::to_string(attempt) : std::string());
    const os::Status made = system.makeFolder(temporary.c_str());
    if (made == os::Status::Ok) {
      // The folder is registered as soon as it is made, so a stop from here on removes it.
      registered.emplace_back(temporary, true);
      return true;
    }
    if (made != os::Status::Exists) {
      problem = shownName(target) + ": cannot make a folder beside it to write into: " + statusText(made);
      temporary.clear();
      return false;
    }
  }
  problem = shownName(target) + ": cannot find a free name for a folder beside it to write into";
  temporary.clear();
  return false;
}

os::Status Staging::writeFile(const std::string& path, const std::string& bytes) {
  const os::Opened opened = system.createExclusive(path.c_str(), os::AccessRequest::WriteOnly);
  if (opened.status != os::Status::Ok) return opened.status;
  // The path is registered before the write, so a failed or partial file is still removed on a
  // stop.
  registered.emplace_back(path);
  const os::Transfer put = system.write(opened.handle, reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<std::int64_t>(bytes.size()));
  system.close(opened.handle);
  if (put.status != os::Status::Ok) return put.status;
  // A write that puts fewer bytes than asked counts as a failure, reported as Other.
  return put.count == static_cast<std::int64_t>(bytes.size()) ? os::Status::Ok : os::Status::Other;
}

os::Status Staging::makeFolder(const std::string& path) {
  const os::Status made = system.makeFolder(path.c_str());
  if (made == os::Status::Ok) registered.emplace_back(path, true);
  return made;
}

void Staging::removeOnStop(const std::string& path) { registered.emplace_back(path); }

// A DIR that exists, empty or not, keeps its own permissions: the files go
// into it.
bool Staging::finish(std::string& problem) {
  // A missing target takes the whole folder by one rename; an existing one is merged into instead.
  if (state != OutputState::Missing) return mergeInto(problem);
  const os::Status moved = system.rename(temporary.c_str(), target.c_str());
  if (moved != os::Status::Ok) {
    problem = shownName(target) + ": the folder written as " + shownName(temporary) +
              " cannot be put in its place: " + statusText(moved);
    return false;
  }
  temporary.clear();
  // After success the paths are unregistered, so no cleanup on a later stop removes the finished
  // output.
  unregisterNewestFirst(registered);
  return true;
}

bool Staging::entriesOf(const std::string& from, const std::string& to, std::vector<EntryPaths>& into,
                        std::string& problem) {
  std::vector<std::string> names;
  if (!system.listFolder(from.c_str(), names)) {
    problem = shownName(from) + ": the folder cannot be listed";
    return false;
  }
  for (const std::string& name : names) into.push_back({joinPath(from, name), joinPath(to, name)});
  return true;
}

// Every name to be moved must meet a missing name or one of its own kind.
bool Staging::checkMerge(const std::string& from, const std::string& to, std::string& problem) {
  std::vector<EntryPaths> entries;
  if (!entriesOf(from, to, entries, problem)) return false;
  // The whole tree is checked before anything moves, so a conflict found deep inside leaves the
  // target untouched.
  for (const auto& [source, destination] : entries) {
    const os::NameType kind = system.typeOfName(source.c_str());
    const os::NameType there = system.typeOfName(destination.c_str());
    if (there == os::NameType::Missing) continue;
    if (kind == os::NameType::Folder && there == os::NameType::Folder) {
      if (!checkMerge(source, destination, problem)) return false;
      continue;
    }
    // A file may replace an existing regular file. A folder over a file, or a file over a folder
    // or a name of another kind, is refused.
    if (kind != os::NameType::Folder && there == os::NameType::RegularFile) continue;
    problem = shownName(destination) + ": is in the way of the " +
              (kind == os::NameType::Folder ? "folder" : "file") + " korvenal-import writes there";
    return false;
  }
  return true;
}

bool Staging::placeEntries(const std::string& from, const std::string& to, OutputSet& outputs,
                           std::string& problem) {
  std::vector<EntryPaths> entries;
  if (!entriesOf(from, to, entries, problem)) return false;
  for (const auto& [source, destination] : entries) {
    // Folders present on both sides are descended into; anything else, including a folder whose
    // destination is missing, is handed to the OutputSet whole.
    if (system.typeOfName(source.c_str()) == os::NameType::Folder &&
        system.typeOfName(destination.c_str()) == os::NameType::Folder) {
      if (!placeEntries(source, destination, outputs, problem)) return false;
      continue;
    }
    outputs.place(source, destination);
  }
  return true;
}

bool Staging::mergeInto(std::string& problem) {
  if (!checkMerge(temporary, target, problem)) return false;
  OutputSet outputs("korvenal-import", system);
  if (!placeEntries(temporary, target, outputs, problem)) return false;
  if (!outputs.commit()) {
    problem = shownName(outputs.failedPath()) + ": cannot be put in place: " + statusText(outputs.failure()) +
              "; the folder is left as it was";
    return false;
  }
  // What is left is the temporary folder and the empty folders merged.
  removeTree(temporary);
  temporary.clear();
  unregisterNewestFirst(registered);
  return true;
}

void Staging::discard() {
  // This does nothing after a successful finish or a failed begin, since both leave `temporary`
  // empty.
  if (temporary.empty()) return;
  removeTree(temporary);
  temporary.clear();
  unregisterNewestFirst(registered);
}

void Staging::removeTree(const std::string& path) {
  // A name that is not a folder is removed as a file. Failures of removeFile, listFolder and
  // removeFolder are not reported.
  if (system.typeOfName(path.c_str()) != os::NameType::Folder) {
    system.removeFile(path.c_str());
    return;
  }
  std::vector<std::string> names;
  system.listFolder(path.c_str(), names);
  for (const std::string& name : names) removeTree(joinPath(path, name));
  system.removeFolder(path.c_str());
}

}  // namespace korvenal::import

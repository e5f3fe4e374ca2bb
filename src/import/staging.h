// The folder the import writes into first: a new folder beside DIR, put in
// DIR's place at the end when there is no DIR; into a DIR that exists (empty,
// or holding files with --force) its files are moved as one output set, all
// or none, so DIR keeps its own permissions and never holds a mix of old and
// new files. The folder is removed with everything in it when the import
// fails, and by the stop handler when a signal ends the program.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "runtime/os.h"
#include "runtime/output_set.h"
#include "runtime/stop_removal.h"

namespace korvenal::import {

// The system's reason in a few words: "no space left on the device".
std::string statusText(os::Status status);

// "out" + "part1" -> "out/part1" (a backslash on Windows).
std::string joinPath(const std::string& folder, const std::string& name);

// A folder name without separators at its end: "out/" -> "out".
std::string withoutTrailingSeparators(const std::string& name);

enum class OutputState { Missing, Empty, Filled };

class Staging {
 public:
  explicit Staging(os::Os& seam) : system(seam) {}

  // Looks at DIR and makes the temporary folder beside it; false with
  // `problem` set when DIR cannot be written (a file, a folder that holds
  // files without --force) or the folder cannot be made.
  bool begin(const std::string& out, bool force, std::string& problem);
  const std::string& folder() const { return temporary; }
  // Writes a whole new file; the system's reason when it fails.
  os::Status writeFile(const std::string& path, const std::string& bytes);
  // Makes a folder inside the temporary one.
  os::Status makeFolder(const std::string& path);
  // A file the caller makes inside the temporary folder, to be removed on a stop.
  void removeOnStop(const std::string& path);
  // Puts what was written in DIR's place; false with `problem` set.
  bool finish(std::string& problem);
  // Removes the temporary folder and everything in it, when it exists.
  void discard();

 private:
  // An entry of a folder: its path there, and the path of the same name in
  // the folder it is merged into.
  struct EntryPaths {
    std::string source;
    std::string destination;
  };
  // The entries of `from` paired with their names in `to`; false with
  // `problem` set when `from` cannot be listed.
  bool entriesOf(const std::string& from, const std::string& to, std::vector<EntryPaths>& into,
                 std::string& problem);
  bool mergeInto(std::string& problem);
  bool checkMerge(const std::string& from, const std::string& to, std::string& problem);
  // Hands every entry of `from` to `outputs` to go to its name in `to`,
  // going into the folders both hold.
  bool placeEntries(const std::string& from, const std::string& to, OutputSet& outputs, std::string& problem);
  // Removes a file, or a folder with everything in it.
  void removeTree(const std::string& path);

  os::Os& system;
  std::string target;
  std::string temporary;
  OutputState state = OutputState::Missing;
  std::deque<StopRemoval> registered;
};

}  // namespace korvenal::import

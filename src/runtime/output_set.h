// A set of output files that take their places together or not at all.
// Each new file is written under a fresh temporary name beside its final
// one (or made by the caller and handed over); the commit moves every old
// file of those names aside, puts the new ones in place and only then
// removes the old ones. When any step is refused, what was done is undone in
// reverse, so the folder holds the old set or the new set, never a mix.
// Temporaries are removed when the set is dropped uncommitted, and by the
// stop handler when a signal ends the program (see stop_removal.h).
//
//   OutputSet outputs("korvenal-x");
//   if (!outputs.write("out/a.csv", csv) || !outputs.write("out/a.svg", svg) || !outputs.commit())
//     fail(outputs.failedPath() + ": cannot be written (" + statusText(outputs.failure()) + ")");
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "runtime/os.h"
#include "runtime/stop_removal.h"

namespace korvenal {

class OutputSet {
 public:
  // `program` names the temporaries: ".korvenal-report-<process>-<n>.tmp".
  explicit OutputSet(std::string_view program, os::Os& system = os::system());
  // Removes the temporaries not put in place.
  ~OutputSet();
  OutputSet(const OutputSet&) = delete;
  OutputSet& operator=(const OutputSet&) = delete;

  // Writes `bytes` under a fresh temporary name beside `path`, made with
  // createExclusive, so no file or link already there is touched. False when
  // it cannot; then every temporary so far is removed.
  bool write(const std::string& path, std::string_view bytes);

  // Hands over `made` (a file or a folder the caller wrote, in the folder of
  // `path`) to be renamed onto `path` at the commit. The caller keeps it
  // registered for removal on a stop until the commit.
  void place(const std::string& made, const std::string& path);

  // Puts every file in place, in the order given: true when all are. False
  // when a step is refused: then the old files are back under their names,
  // the new ones removed (a placed one back under its own name), and
  // failedPath/failure say which name and why. A name held by a folder is
  // refused (AccessDenied) before anything is moved.
  bool commit();

  const std::string& failedPath() const { return failed; }
  os::Status failure() const { return status; }
  // "PATH: cannot be written", with the reason when it is one a user can
  // mend (a full disk, a denied access): "... (no space left on the device)".
  std::string failureText() const;

 private:
  struct Entry {
    std::string made;  // the new file under its temporary name
    std::string path;
    bool written = false;  // made by write(): removed when not put in place
    std::string aside;     // the old file's temporary name during the commit, "" when none
    bool placed = false;   // the new file is under `path`
  };
  bool fail(const std::string& path, os::Status why);
  std::string freeName(const std::string& folder, std::string_view suffix);
  os::Status putInPlace(Entry& entry);
  void undo();
  void removeTemporaries();

  os::Os& system;
  std::string program;
  std::deque<Entry> entries;
  std::deque<StopRemoval> registered;
  int names = 0;
  std::string failed;
  os::Status status = os::Status::Ok;
};

// The temporary name `n` of `program` in folder `folder` ("", the current
// one): "<folder>/.<program>-<process>-<n><suffix>".
std::string temporaryName(const std::string& folder, std::string_view program, std::int64_t process, int n,
                          std::string_view suffix);

}  // namespace korvenal

// The report's files, written so that they take their place together: each
// goes to a fresh temporary name in its own folder, and only when every one
// is written are they renamed onto their names. A name that is a symbolic
// link (or a FIFO) is replaced, never written through; a failed write leaves
// no temporary file and no output behind.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/os.h"

namespace korvenal::report {

class OutputFiles {
 public:
  OutputFiles() = default;
  // Removes the temporary files not renamed into place.
  ~OutputFiles();
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;

  // Writes `bytes` under a fresh temporary name beside `path` (made with
  // createExclusive, so no file or link already there is touched). False
  // when it cannot; then every temporary file so far is removed.
  bool write(const std::string& path, std::string_view bytes);

  // Renames each temporary file onto its name, in the order written. False
  // at the first rename that fails; the temporary files left are removed
  // (the files already renamed stay in place).
  bool commit();

  // After a failure: the file that could not be written, and why.
  const std::string& failedPath() const { return failed; }
  os::Status failure() const { return status; }

 private:
  struct Pending {
    std::string temporary;
    std::string path;
  };
  void removeTemporaries();
  bool fail(const std::string& path, os::Status why);

  std::vector<Pending> pending;
  std::string failed;
  os::Status status = os::Status::Ok;
};

// The temporary name of attempt `attempt` for a file of folder `folder` ("",
// the current one): "<folder>/.korvenal-report-<process>-<attempt>.tmp".
std::string temporaryName(const std::string& folder, std::int64_t process, int attempt);

}  // namespace korvenal::report

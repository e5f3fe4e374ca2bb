// The findings of one data file as pure functions of what its reading gave:
// korvenal's own reading of the file (IsothermFile), the rows as the check
// saw them go past (RowLog), and the file's last line. Nothing here reads.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "check/data_file_check.h"
#include "check/findings.h"
#include "check/row_log.h"
#include "driver/isotherm_file.h"

namespace korvenal::check {

// What the check learnt of one data file, for the finding builders: what it
// was asked, korvenal's reading of the file, the rows as the check saw them,
// and the file's last line.
struct FileRead {
  const DataFileInput& input;
  const IsothermFile& file;
  const RowLog& rows;
  // The file's last line, once the reading reached the file's end: its
  // number, or 0 when not at the end or not known; whether a LF ends it.
  std::int64_t lastLine = 0;
  bool lastLineEnded = true;
  // The first row beyond korvenal's row limit that the branch would still
  // take; 0 when none (or the limit was not reached).
  std::int64_t beyondLimitLine = 0;
  // The file begins with "[Header]": a whole export of the newer layout,
  // which korvenal-import turns into korvenal's files.
  bool exportLayout = false;
};

// Findings about one data file, in the order they are made.
class Found {
 public:
  explicit Found(const DataFileInput& about, std::vector<Finding>& into) : input(about), findings(into) {}
  void operator()(std::int64_t line, std::string message) {
    findings.push_back({input.name, line, std::move(message), input.entry});
  }
  // The finding that the branch starts away from zero field.
  void aboutTheStart(std::int64_t line, std::string message) {
    findings.push_back({input.name, line, std::move(message), input.entry, true});
  }

 private:
  const DataFileInput& input;
  std::vector<Finding>& findings;
};

// The branch's findings, for a branch of two points or more: a turn in
// field magnitude, a start away from zero (settled once the whole run's
// starts are known; see shared_start.h), rows dropped inside it. Returns
// the line of each point, in the isotherm's order, and the holes by the
// lines of their two branch rows.
struct BranchLines {
  std::vector<std::int64_t> pointLines;
  std::vector<std::pair<std::int64_t, std::int64_t>> holes;
};
BranchLines findBranch(const FileRead& read, Found& found);

// The findings of the reading, step by step up to the one that stopped
// korvenal, added to `findings`; and what the run keeps of the file.
DataFileResult findingsOf(const FileRead& read, std::vector<Finding>& findings);

}  // namespace korvenal::check

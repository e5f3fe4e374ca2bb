// What korvenal-check hands back: findings (things the user should look at)
// and the facts it gathered per isotherm and about the mass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvenal::check {

// One finding: the file and line it points at (line 0 when not known) and a
// plain-English message; `entry` is the control-file entry (counting from
// 1) whose data file it is about, 0 for none.
struct Finding {
  std::string file;
  std::int64_t line = 0;
  std::string message;
  int entry = 0;
  // The finding that the isotherm starts away from zero field: settled for
  // the whole run once every branch is known (see shared_start.h).
  bool aboutTheStart = false;
};

// The facts about one isotherm entry, as korvenal will see them.
struct IsothermFacts {
  int entry = 0;  // counting from 1
  float nominal = 0.0f;
  std::string file;
  bool read = false;          // false when the data file could not be read
  std::int64_t rowsRead = 0;  // rows of the file korvenal reads
  std::int64_t rowsKept = 0;
  std::int64_t rowsFaulty = 0;  // a value that is not a number, or a missing value
  std::int64_t rowsOtherTemperature = 0;
  std::int64_t notes = 0;         // the instrument's note rows, passed over like faulty rows
  bool lastLineUnended = false;   // the file ends without a line end, on a line that holds no kept row
  double largestDeviation = 0.0;  // of the kept rows from the nominal temperature
  int branchPoints = 0;
  bool reversed = false;
  float lowestField = 0.0f;  // of the branch points, in T
  float highestField = 0.0f;
  float lastField = 0.0f;  // the last point as korvenal orders the branch: where its integral ends
};

// The mass that the table is divided by and where it comes from.
struct MassFacts {
  float grams = 0.0f;
  std::string source;  // "the control file", or the data file's mass line
};

// The field every branch of the run starts at, away from zero and the same
// within korvenal's field tolerance: korvenal's integrals all start there.
struct SharedStart {
  int isotherms = 0;      // the isotherms with a branch; 0 when the run has no shared start
  int withoutBranch = 0;  // the entries with no branch to start
  float lowest = 0.0f;    // of the first fields, in T
  float highest = 0.0f;
};

struct CheckReport {
  std::vector<Finding> findings;
  std::vector<IsothermFacts> isotherms;
  MassFacts mass;
  bool massKnown = false;  // the check got far enough to know it
  SharedStart sharedStart;
};

}  // namespace korvenal::check

// One isotherm's data file, read as korvenal reads it, with what the check
// sees on the way: where the mass comes from, the column header, the rows
// dropped, the temperature window, the row limit and the branch kept.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "check/findings.h"
#include "driver/run_tables.h"
#include "records/line_source.h"

namespace korvenal::check {

// What the data file check needs from the run so far, and what it changes.
struct DataFileInput {
  std::string name;
  int entry = 0;  // counting from 1
  float nominal = 0.0f;
  int sweepSign = 0;
  float mass = 0.0f;       // grams; looked up in the file when below the threshold
  std::string massSource;  // where `mass` comes from
};

struct DataFileResult {
  bool empty = false;    // the file holds no byte: nothing else was looked at
  bool runEnds = false;  // korvenal's run would end with a failure in this file
  float mass = 0.0f;
  std::string massSource;
  IsothermFacts facts;
  Isotherm isotherm;                     // the kept branch, as korvenal orders it
  std::vector<std::int64_t> pointLines;  // the line of each of its points
  // The steps of the branch over dropped rows, already found: the lines of
  // their two rows, in file order.
  std::vector<std::pair<std::int64_t, std::int64_t>> holes;
};

// Reads the data file `input.name` from `source` (its bytes) and adds its
// findings to `findings`.
DataFileResult checkDataFile(std::unique_ptr<BlockSource> source, const DataFileInput& input,
                             std::vector<Finding>& findings);

}  // namespace korvenal::check

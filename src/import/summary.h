// What an import found and wrote, and the plain-English summary printed at
// its end.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "import/field_grid.h"
#include "import/invocation.h"
#include "import/isotherm.h"

namespace korvenal::import {

struct FileSummary {
  std::string name;
  std::int64_t rowsRead = 0;      // lines after the column names
  std::int64_t measurements = 0;  // rows with a temperature, a field and a moment
  std::int64_t notes = 0;         // the other rows
  std::int64_t settling = 0;      // measurements in no isotherm (drifting rows of an isotherm included)
  std::int64_t fallbackRows = 0;  // measurements whose moment came from the second moment column
  std::string temperatureColumn;
  std::string fieldColumn;
  std::string momentColumn;
  std::string errorColumn;  // empty: none
  std::string fallbackColumn;
  std::string fallbackErrorColumn;
  std::int64_t lastRows = 0;  // measurements whose moment came from the third moment column
  std::string lastColumn;
  std::string lastErrorColumn;
  std::vector<int> isotherms;  // indices into ImportReport::isotherms, in the order read
  // What a plain table, a matrix or M(T) sweeps were read as, a line each;
  // a matrix names no columns (temperatureColumn empty).
  std::vector<std::string> layoutLines;
};

enum class Fate { Kept, NotKept, Replaced };

struct IsothermSummary {
  IsothermFacts facts;
  int file = 0;
  Fate fate = Fate::Kept;
  int other = -1;  // the isotherm it repeats (NotKept) or that replaced it (Replaced)
  int written = 0;
  int interpolated = 0;     // with --demag, points put onto the grid between two measured ones
  double largestGap = 0.0;  // T, when thinned
  float firstField = 0.0f;  // the first and last point written, T as korvenal takes them
  float lastField = 0.0f;
  int firstPart = 0;  // with --split, the part it is in (counting from 1), and the next one too
  int partCount = 0;  // when it is the one two neighbouring parts share
};

struct PartSummary {
  std::string folder;
  int isotherms = 0;
  double lowest = 0.0;  // nominal temperatures
  double highest = 0.0;
  // With --demag: the internal fields its data files are written at, and
  // how many points were put onto them between two measured ones.
  std::optional<FieldGrid> grid;
  std::int64_t interpolated = 0;
};

struct MassSummary {
  float grams = 0.0f;       // as korvenal reads it from the control file
  double exactGrams = 0.0;  // as given, for the demagnetising field
  double milligrams = 0.0;
  std::string source;  // "--mass", or "the SAMPLE_MASS record of run.dat, line 5"
  bool fromRecord = false;
};

struct ImportReport {
  std::vector<FileSummary> files;
  std::vector<IsothermSummary> isotherms;
  MassSummary mass;
  std::vector<float> fields;
  bool fieldsGiven = false;
  int sweepSign = 1;
  BranchChoice branch;
  std::optional<Demagnetisation> demag;
  Repeat repeat = Repeat::Refuse;
  bool split = false;
  std::vector<PartSummary> parts;
  std::vector<std::string> removed;  // with --force: earlier outputs removed from the folders written
  std::string nullDevice = "/dev/null";
};

// Hands the summary to `write` a piece at a time (a file's lines, an
// isotherm's lines), so that the whole text is never held at once.
void writeSummary(const ImportReport& report, const std::function<void(const std::string&)>& write);

// Fixed three decimals: 4.99997 -> "5.000"; never "-0.000".
std::string threeDecimals(double value);
// Fixed four decimals: 0.23846 -> "0.2385"; never "-0.0000".
std::string fourDecimals(double value);

}  // namespace korvenal::import

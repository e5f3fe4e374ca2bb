// Consecutive measurement rows at one temperature. A row joins the group when
// its temperature lies within the tolerance of the group's running median
// (the median of the rows taken so far); the first row that does not starts
// the next group. The median of an even number of rows is the mean of the two
// middle ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "import/export_reader.h"

namespace korvenal::import {

// What the examination of an isotherm uses of one measurement, held for each
// row of the group being read: 40 bytes a row. The error is kept in single
// precision, as it is written.
struct GroupRow {
  double temperature = 0.0;  // K
  double field = 0.0;        // Oe
  double moment = 0.0;       // emu
  std::int64_t line = 0;
  float error = 0.0f;  // when `hasError`
  bool hasError = false;
};

class TemperatureGroup {
 public:
  explicit TemperatureGroup(double tolerance) : window(tolerance) {}

  bool empty() const { return members.empty(); }
  // True for an empty group, or when |temperature - median| <= tolerance.
  bool accepts(double temperature) const;
  void add(const Measurement& row);
  // The median temperature of the rows taken; requires a row.
  double median() const;
  const std::vector<GroupRow>& rows() const { return members; }
  // Hands the rows over, storage and all; the median stays until `clear`.
  std::vector<GroupRow> takeRows();
  // Empties the group.
  void clear();

 private:
  double window;
  std::vector<GroupRow> members;
  std::vector<double> lower;  // max-heap: the smaller half, and the middle of an odd count
  std::vector<double> upper;  // min-heap: the larger half
};

// One isotherm's rows are held while it is read; a file that stays at one
// temperature for longer than this is refused rather than held. Memory for
// one temperature: 40 bytes a row in the group and 8 in the running median
// while it is read, then 32 more for each point of its branch when it is
// examined (8 for each field while its segments are found, freed before):
// about 80 MB at this limit, 96 MB of peak resident memory as measured.
inline constexpr std::size_t MaxGroupRows = 1'000'000;

// What the rows after the column names were: each line is a measurement or
// a note.
struct RowCounts {
  std::int64_t read = 0;
  std::int64_t measurements = 0;
  std::int64_t notes = 0;
  std::int64_t fromFallback = 0;   // measurements whose moment came from the second moment column
  std::int64_t fromLast = 0;       // and from the third
  std::int64_t withoutMoment = 0;  // notes with a temperature and a field, but no moment
};

enum class GroupsEnd {
  Group,    // a group of rows at one temperature
  End,      // the end of the file: every group handed over
  Problem,  // a line or a row that cannot be read, or too many rows at one temperature
};

struct GroupRead {
  GroupsEnd end = GroupsEnd::End;
  std::vector<GroupRow> rows;  // for Group: its rows, in the order read
  double median = 0.0;         // and their running median
  InputProblem problem;        // for Problem
};

// Reads the rows after the column names one temperature at a time: each
// call returns the next group, which ends before the first measurement whose
// temperature the group does not accept, or at the end of the file. Each
// measurement gets its line number.
// How one line becomes a measurement: an export's RowReader, or a plain table's.
using ReadRow = std::function<RowKind(std::string_view line, Measurement& into, std::string& problem)>;

class GroupReader {
 public:
  GroupReader(LineReader& input, ReadRow rows, double tolerance)
      : lines(input), reader(std::move(rows)), group(tolerance) {}
  GroupReader(LineReader& input, const RowReader& rows, double tolerance)
      : GroupReader(
            input,
            [&rows](std::string_view line, Measurement& into, std::string& problem) {
              return rows.read(line, into, problem);
            },
            tolerance) {}

  GroupRead next();
  // What the rows read so far were.
  const RowCounts& counts() const { return counted; }

 private:
  GroupRead handOver();

  LineReader& lines;
  ReadRow reader;
  TemperatureGroup group;
  RowCounts counted;
  Measurement waiting;  // the first row of the next group, when `held`
  bool held = false;
};

}  // namespace korvenal::import

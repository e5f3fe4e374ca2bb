// korvenal-import's reader on arbitrary bytes: the header, the columns, the
// rows, the groups at one temperature, their segments and branches, the
// thinning and the numbers written, all as the import runs them, over a file
// handed out in blocks of a chosen size through a line buffer of a chosen
// size. Properties: it ends, stays in bounds, every measurement is finite
// and within single precision, every branch written is one korvenal keeps
// whole (within 0.25 K of its nominal temperature, each field beyond the one
// before as korvenal reads it), the thinning keeps at most 100 points in
// order, every number written reads back exactly, the data file written for
// the branch, read back by korvenal's own data file reader, gives its mass
// and keeps every point written, in order, and the block size changes
// nothing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "driver/data_file_reader.h"
#include "fuzz_support.h"
#include "import/export_reader.h"
#include "import/isotherm.h"
#include "import/korvenal_files.h"
#include "import/korvenal_layout.h"
#include "import/number_text.h"
#include "import/temperature_group.h"
#include "import/thinning.h"
#include "records/memory_source.h"
#include "records/real_conversion.h"

namespace korvenal::fuzz {
namespace {

using namespace korvenal::import;

void checkNumber(float value) {
  const std::string text = numberText(value);
  const RealResult read = realFromText(text);
  require(read.failure == 0, "a number written does not read back");
  require(std::memcmp(&read.value, &value, sizeof value) == 0 || (value == 0.0f && read.value == 0.0f),
          "a number written reads back as another");
}

// The data file written for the branch's `kept` points, read back as
// korvenal reads it: the mass from its mass line, then every point written,
// in order, its field and moment as korvenal takes them.
void checkReadBack(const GroupResult& result, const std::vector<int>& kept, const SweepSettings& settings) {
  DataFileSource source;
  source.file = "fuzz.dat";
  source.facts = &result.facts;
  source.massMilligrams = settings.massGrams * 1000.0;
  source.demag = settings.demag;
  const std::string text = dataFileText(source, result.points, kept);
  test::MemoryInput input(text);
  DataHeader header;
  const MassRead mass = readMass(input.line, header);
  require(
      mass.outcome.isOk() &&
          mass.grams == static_cast<float>(static_cast<double>(static_cast<float>(source.massMilligrams)) *
                                           static_cast<double>(0.001f)),
      "korvenal reads another mass from a data file written");
  require(skipToRows(input.line, header).isOk(), "korvenal finds no rows in a data file written");
  const RowsRead rows = readRows(input.line, static_cast<float>(result.facts.nominal));
  require(rows.outcome.isOk() && rows.kept.count == static_cast<std::int32_t>(kept.size()),
          "korvenal does not keep every point written");
  for (std::size_t k = 0; k < kept.size(); ++k) {
    const BranchPoint& written = result.points[static_cast<std::size_t>(kept[k])];
    const RawPoint& read = rows.kept.points[k];
    const bool zero = std::fabs(written.field) < 100.0f;
    require(read.field == (zero ? 0.0f
                                : static_cast<float>(static_cast<double>(written.field) *
                                                     static_cast<double>(1e-4f))) &&
                read.moment == (zero ? 0.0f : written.moment),
            "korvenal reads a point written as another");
    if (k > 0) {
      const float before = rows.kept.points[k - 1].field;
      require(result.facts.direction > 0 ? read.field > before : read.field < before,
              "korvenal reads the points written out of their order");
    }
  }
}

void checkBranch(const GroupResult& result, const SweepSettings& settings, Log& log) {
  const IsothermFacts& facts = result.facts;
  require(result.points.size() >= 2, "a branch of fewer than two points");
  const auto nominal = static_cast<float>(facts.nominal);
  std::vector<double> fields;
  for (std::size_t i = 0; i < result.points.size(); ++i) {
    const BranchPoint& point = result.points[i];
    require(withinWindow(point.temperature, nominal), "a point korvenal would drop for its temperature");
    const float seen = tableField(point.field);
    if (i > 0) {
      const float before = tableField(result.points[i - 1].field);
      require(facts.direction > 0 ? seen > before : seen < before,
              "a point korvenal would leave out of its branch");
    }
    fields.push_back(static_cast<double>(seen));
    for (const float value : {point.temperature, point.field, point.moment}) checkNumber(value);
  }
  const std::vector<double> tableFields = {0.5, 1.0, 2.0};
  const std::vector<int> kept = thinBranch(fields, tableFields, MaxPoints);
  require(kept.size() == std::min<std::size_t>(fields.size(), MaxPoints), "thinning kept a wrong count");
  require(
      std::is_sorted(kept.begin(), kept.end()) && std::adjacent_find(kept.begin(), kept.end()) == kept.end(),
      "thinning broke the order");
  require(kept.front() == 0 && kept.back() == static_cast<int>(fields.size()) - 1, "thinning lost an end");
  checkReadBack(result, kept, settings);
  log.entries.push_back("isotherm " + std::to_string(facts.nominal) + " " + std::to_string(kept.size()) +
                        " " + std::to_string(facts.segmentCount));
}

// Every measurement a group held is a finite number within single precision.
void checkMeasurements(const std::vector<GroupRow>& rows) {
  const double largest = static_cast<double>(std::numeric_limits<float>::max());
  for (const GroupRow& row : rows) {
    for (const double value : {row.temperature, row.field, row.moment}) {
      require(std::isfinite(value) && std::fabs(value) <= largest, "a measurement beyond single precision");
    }
  }
}

// Reads the whole export as the import does; logs what it found.
Log readExport(std::string_view file, std::int32_t block, std::int64_t capacity,
               const SweepSettings& settings) {
  Log log;
  test::MemorySource input(file, block);
  LineReader lines(input, capacity);
  ExportHeader header;
  if (const std::optional<InputProblem> problem = readHeader(lines, header)) {
    log.entries.push_back(std::to_string(problem->line) + problem->message);
    return log;
  }
  const PlanResult planned = planColumns(header.columns, {});
  if (!planned.plan) {
    log.entries.push_back(planned.problem);
    return log;
  }
  const RowReader rows(*planned.plan, header.delimiter);
  GroupReader groups(lines, rows, 0.25);
  for (GroupRead group = groups.next(); group.end != GroupsEnd::End; group = groups.next()) {
    if (group.end == GroupsEnd::Problem) {
      log.entries.push_back(std::to_string(group.problem.line) + group.problem.message);
      break;
    }
    checkMeasurements(group.rows);
    const GroupResult result = examineGroup(std::move(group.rows), group.median, settings);
    if (result.verdict == GroupVerdict::Problem) {
      log.entries.push_back(std::to_string(result.problem.line) + result.problem.message);
      break;
    }
    if (result.verdict == GroupVerdict::Isotherm) checkBranch(result, settings, log);
  }
  const RowCounts& counts = groups.counts();
  log.entries.push_back(std::to_string(counts.read) + " " + std::to_string(counts.measurements) + " " +
                        std::to_string(counts.notes));
  return log;
}

}  // namespace
}  // namespace korvenal::fuzz

// Settings: block size (2 bytes), line buffer (1 byte), branch and
// correction (1 byte); the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvenal::fuzz;
  using korvenal::import::BranchKind;
  Settings settings(data, size);
  const std::int32_t block = 1 + settings.word() % 4096;
  const std::int64_t capacity = 16 + 64 * static_cast<std::int64_t>(settings.byte());
  const std::uint8_t choice = settings.byte();
  korvenal::import::SweepSettings sweep;
  sweep.massGrams = 0.02;
  sweep.branch = {choice % 3 == 0   ? BranchKind::Rising
                  : choice % 3 == 1 ? BranchKind::Falling
                                    : BranchKind::Numbered,
                  1 + (choice >> 2) % 4};
  if ((choice & 0x80) != 0) sweep.demag = korvenal::import::Demagnetisation{0.3, 7.9};
  const std::string_view file = settings.rest();
  const Log fuzzed = readExport(file, block, capacity, sweep);
  const Log whole = readExport(file, 1 << 16, capacity, sweep);
  require(fuzzed.entries == whole.entries, "the outcome depends on the block size");
  return 0;
}

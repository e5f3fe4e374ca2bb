// A run's isotherms for the companions; see run_isotherms.h.
#include "driver/run_isotherms.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "driver/control_file_reader.h"
#include "driver/error_column.h"
#include "driver/isotherm_file.h"
#include "records/layout_limits.h"
#include "runtime/failure.h"
#include "runtime/program.h"
#include "runtime/regular_file_reader.h"
#include "runtime/units.h"

namespace korvenal {

namespace {

// A line's text kept for the error column: more than a row or a column
// header of any instrument holds; beyond it a line is cut.
constexpr std::size_t LineTextLimit = 16 * 1024;

// `name` as korvenal reaches it from `folder`: in it, unless the name is a
// path from the root.
std::string pathIn(std::string_view folder, std::string_view name) {
  const auto isSeparator = [](char c) { return c == '/' || c == os::folderSeparator(); };
  if (folder.empty() || (!name.empty() && isSeparator(name.front()))) return std::string(name);
  std::string path(folder);
  if (!isSeparator(path.back())) path += os::folderSeparator();
  return path.append(name);
}

// "FILE:LINE: message", or "FILE: message" when no line is at fault.
std::string problemAt(std::string_view file, std::int64_t line, std::string_view message) {
  std::string text(file);
  if (line > 0) text += ":" + std::to_string(line);
  return text.append(": ").append(message);
}

// A read's failure in words: `invalid real value "4x"`, `system read failed`.
std::string failureWords(const ReadOutcome& outcome, const FaultyText& text) {
  std::string words(failureMessage(outcome.number));
  if (text.length > 0 || text.longer) words += " \"" + shownValue(text.view(), text.longer) + "\"";
  return words;
}

// The problem of a read that failed in `file`: an Error on its line, or the
// end of the file after its last line read, where `missing` was still due.
std::string readProblem(std::string_view file, const ReadOutcome& outcome, const FaultyText& text,
                        std::string_view missing) {
  if (outcome.kind == ReadOutcome::Kind::EndOfFile) {
    if (outcome.line == 0) return problemAt(file, 0, "the file is empty");
    return problemAt(file, outcome.line, "the file ends after this line, before " + std::string(missing));
  }
  return problemAt(file, outcome.line, failureWords(outcome, text));
}

// Why `reader` did not open `path`, in words.
std::string openProblem(std::string_view path, const RegularFileReader& reader) {
  return problemAt(path, 0, whyNotOpened(reader.type(), reader.status(), "a data file"));
}

// The problem that stopped the reading of a data file at `path`.
std::string isothermFileProblem(std::string_view path, const IsothermFile& file) {
  switch (file.failedStep) {
    case IsothermStep::Mass:
      if (file.fault) return problemAt(path, file.massLine, "the mass in grams is beyond single precision");
      if (file.massRead.markerFound || file.outcome.kind != ReadOutcome::Kind::EndOfFile)
        return readProblem(path, file.outcome, file.text, "the mass line");
      return readProblem(
          path, file.outcome, file.text,
          "a line beginning \"" + std::string(MassMarker) +
              "\" (the mass must come from this file: the control file's is below the threshold)");
    case IsothermStep::Header:
      return readProblem(path, file.outcome, file.text,
                         "a line beginning \"" + std::string(HeaderEnd) + "\" (the column header)");
    case IsothermStep::Rows:
      return readProblem(path, file.outcome, file.text, "the rows");
    case IsothermStep::Branch:
      return problemAt(path, 0, "a field step of the branch is beyond single precision");
    case IsothermStep::Done:
      break;
  }
  return {};
}

// Where each kept row stood: its measured temperature and its lines, the
// first 0 for the first row read (it starts after the column header).
struct KeptRowPlace {
  float temperature = 0.0f;
  std::int64_t first = 0;
  std::int64_t last = 0;
};

// Notes the temperature and the lines of every kept row.
class KeptRowPlaces final : public RowWatcher {
 public:
  explicit KeptRowPlaces(const LineSource& source) : line(source) {}

  void rowRead(RowRead, float temperature, const RawPoint&, bool kept) override {
    // Each row read ends at a line's end, so the next one starts a line.
    const std::int64_t last = currentLine(line) - 1;
    if (kept) places.push_back({temperature, previousLast < 0 ? 0 : previousLast + 1, last});
    previousLast = last;
  }

  // The one line of the kept row `k`, or 0 when it ran over more lines.
  std::int64_t lineOf(std::int32_t k, std::int64_t headerLine) const {
    const KeptRowPlace& place = places[static_cast<std::size_t>(k)];
    const std::int64_t first = place.first > 0 ? place.first : headerLine + 1;
    return first == place.last ? place.last : 0;
  }

  std::vector<KeptRowPlace> places;

 private:
  const LineSource& line;
  std::int64_t previousLast = -1;  // the last line of the row read before; -1 before the first
};

// The next line's text into `into` (a CR ends it and hides the rest of the
// line; at most LineTextLimit bytes kept). Returns 0, or EndOfInput or
// ReadFailed.
int readLineText(LineSource& line, std::string& into) {
  into.clear();
  bool hidden = false;
  for (;;) {
    const int c = nextByte(line);
    if (c == LineFeed) return 0;
    if (c < 0) return c;
    hidden = hidden || c == '\r';
    if (!hidden && into.size() < LineTextLimit) into.push_back(static_cast<char>(c));
  }
}

// A point of the isotherm whose row stands on one line of the data file.
struct PointLine {
  std::int64_t line = 0;
  std::size_t point = 0;
};

// The errors of the points in `wanted` (in rising line order), when the
// column header on `headerLine` names an error column: a second reading of
// the file at `path`. Returns the problem, empty when none.
std::string readErrors(const std::string& path, std::int64_t headerLine, const std::vector<PointLine>& wanted,
                       std::vector<IsothermPoint>& points, RowBlocks& blocks) {
  RegularFileReader reader(path.c_str());
  if (!reader.isOpen()) return openProblem(path, reader);
  LineSource line;
  attachLineSource(line, &reader, DeviceMode{});
  readInLargeBlocks(line, blocks);
  std::string text;
  std::int32_t column = 0;
  auto next = wanted.begin();
  while (next != wanted.end()) {
    const std::int64_t number = currentLine(line);
    const bool needed = number == headerLine || number == next->line;
    const int read = needed ? readLineText(line, text) : finishLine(line);
    if (read == ReadFailed) return problemAt(path, number, failureMessage(failure::SystemReadFailed));
    if (read < 0) return problemAt(path, number, "the file changed while it was read");
    if (number == headerLine) {
      column = errorColumnIn(text);
      if (column == 0) return {};
      continue;
    }
    if (!needed) continue;
    if (const std::optional<float> error = valueAtColumn(text, column)) {
      IsothermPoint& point = points[next->point];
      point.hasError = true;
      point.error = *error;
    }
    ++next;
  }
  return {};
}

// The isotherm of one entry from its data file at `path`, with `mass` the
// mass known so far (updated when the file gives it), read in `blocks`.
// Returns the problem, empty when none.
std::string readIsotherm(const std::string& path, float& mass, std::int32_t sweepSign, RunIsotherm& isotherm,
                         RowBlocks& blocks) {
  RegularFileReader reader(path.c_str());
  if (!reader.isOpen()) return openProblem(path, reader);
  LineSource line;
  attachLineSource(line, &reader, DeviceMode{});
  KeptRowPlaces places(line);
  const IsothermFile file =
      readIsothermFile(line, mass, isotherm.nominalTemperature, sweepSign, &places, &blocks);
  if (!file.ok()) return isothermFileProblem(path, file);
  mass = file.mass;

  // The branch in integration order; the rows it came from in file order.
  const BranchRows& rows = file.branchRows;
  std::vector<PointLine> wanted;
  for (std::int32_t k = 0; k < rows.count; ++k) {
    const std::int32_t row = rows.rows[file.reversed ? rows.count - 1 - k : k];
    const RawPoint& point = file.branch.points[k];
    const float temperature = places.places[static_cast<std::size_t>(row)].temperature;
    // A kept row's field is 0 exactly when korvenal zeroed it: any other
    // kept field is at least 0.01 T in magnitude.
    isotherm.points.push_back({point.field, point.moment, temperature, point.field == 0.0f, false, 0.0f});
    if (const std::int64_t at = places.lineOf(row, file.headerLine); at > 0)
      wanted.push_back({at, static_cast<std::size_t>(k)});
  }
  std::sort(wanted.begin(), wanted.end(),
            [](const PointLine& a, const PointLine& b) { return a.line < b.line; });
  if (wanted.empty()) return {};
  return readErrors(path, file.headerLine, wanted, isotherm.points, blocks);
}

// The data file name of an entry as korvenal prepares it, or the problem
// that keeps a companion from opening it.
struct EntryName {
  std::string name;
  std::string problem;
};
EntryName entryName(const IsothermEntry& entry, std::string_view control, std::int64_t nameLine) {
  char prepared[MaxNameLength + 1] = {};
  const std::int32_t length = prepareName(entry.dataFileName, FileNameWidth, prepared);
  EntryName named{std::string(prepared, static_cast<std::size_t>(length)), {}};
  if (length == 0) {
    named.problem =
        problemAt(control, nameLine,
                  "the data file's name is blank: korvenal would take it from its command line or "
                  "ask for it on the console");
  } else if (reservedDevice(named.name).device != DeviceName::None) {
    named.problem =
        problemAt(control, nameLine, "\"" + shownValue(named.name) + "\" names a device, not a file");
  }
  return named;
}

RunIsothermsRead failedWith(std::string problem) {
  RunIsothermsRead read;
  read.problem = std::move(problem);
  return read;
}

}  // namespace

RunIsothermsRead readRunIsotherms(std::string_view folder) {
  const std::string control = pathIn(folder, ControlFileName);
  RegularFileReader reader(control.c_str());
  if (!reader.isOpen()) return failedWith(openProblem(control, reader));
  LineSource line;
  attachLineSource(line, &reader, DeviceMode{});

  RunIsothermsRead read;
  RunIsotherms& run = read.run;
  const SettingsRead settings = readRunSettings(line);
  if (!settings.outcome.isOk()) {
    return failedWith(
        readProblem(control, settings.outcome, settings.text,
                    "the header is complete (the mass; the field count and sweep sign; the fields)"));
  }
  if (settings.tooManyFields)
    return failedWith(problemAt(control, settings.countLine, tooManyFieldsMessage(MaxFields).view()));
  run.settings = settings.settings;

  // The data files are read one at a time, in large blocks.
  const auto blocks = std::make_unique<RowBlocks>();
  while (run.isotherms.size() < static_cast<std::size_t>(MaxIsotherms)) {
    const EntryRead entry = readIsothermEntry(line);
    if (entry.listEnded) break;
    if (!entry.outcome.isOk())
      return failedWith(readProblem(control, entry.outcome, entry.text, "the data file's name"));
    EntryName named = entryName(entry.entry, control, entry.temperatureLine + 1);
    if (!named.problem.empty()) return failedWith(std::move(named.problem));
    RunIsotherm isotherm;
    isotherm.nominalTemperature = entry.entry.nominalTemperature;
    isotherm.fileName = std::move(named.name);
    const std::string path = pathIn(folder, isotherm.fileName);
    if (std::string problem =
            readIsotherm(path, run.settings.mass, run.settings.sweepSign, isotherm, *blocks);
        !problem.empty())
      return failedWith(std::move(problem));
    run.isotherms.push_back(std::move(isotherm));
  }
  read.ok = true;
  return read;
}

}  // namespace korvenal

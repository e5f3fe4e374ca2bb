#include "check/data_file_check.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "check/file_view.h"
#include "check/line_text.h"
#include "check/wording.h"
#include "driver/branch_selector.h"
#include "driver/data_file_reader.h"
#include "records/fixed_field_reader.h"
#include "records/value_reader.h"

namespace korvenal::check {

namespace {

constexpr std::size_t FewLines = 5;
// Rows this close to the nominal temperature belong to the isotherm; those
// of them outside korvenal's window point at an offset or a mistyped value.
constexpr double NearWindow = 0.5;

// Everything the rows of one file show as korvenal reads them.
class RowLog final : public RowWatcher {
 public:
  RowLog(const LineSource& source, float nominalTemperature) : line(source), nominal(nominalTemperature) {
    nextRowStarts();
  }

  void rowRead(RowRead row, float temperature, const RawPoint&, bool kept) override {
    const int after = static_cast<int>(currentLine(line));
    const int last = after - 1;  // the line the row's last value (or its fault) stood on
    if (beyondLimit) {
      if (kept) batchLines.push_back(last);
      nextRowStarts();
      return;
    }
    ++rowsRead;
    if (row == RowRead::Faulty) {
      ++faulty;
      if (faultyLines.size() < FewLines) faultyLines.push_back(last);
    } else {
      const double deviation = std::fabs(static_cast<double>(temperature) - static_cast<double>(nominal));
      ++heldAt[std::llround(static_cast<double>(temperature))];
      if (kept) {
        keptLines.push_back(last);
        if (deviation > largestDeviation) largestDeviation = deviation;
      } else {
        ++otherTemperature;
        if (deviation <= NearWindow) ++nearOutside;
      }
      if (last > startLine && !startBlank) {
        ++merged;
        if (mergedLines.size() < FewLines) mergedLines.push_back(startLine);
      }
    }
    nextRowStarts();
  }

  bool beyondLimit = false;
  std::vector<int> batchLines;  // lines of the rows kept in the last batch beyond the limit
  int rowsRead = 0;
  int faulty = 0;
  int otherTemperature = 0;
  int nearOutside = 0;
  int merged = 0;
  double largestDeviation = 0.0;
  std::vector<int> keptLines;
  std::vector<int> faultyLines;
  std::vector<int> mergedLines;
  std::map<long long, int> heldAt;  // rows by temperature rounded to a whole number

 private:
  // Where the next row starts, and whether that line is blank (the reader
  // then takes the row from the lines after it, which is no merge).
  void nextRowStarts() {
    startLine = static_cast<int>(currentLine(line));
    startBlank = false;
    for (std::int32_t at = line.position; at < line.length; ++at) {
      const unsigned char c = line.bytes[at];
      if (c == '\n' || c == '\r') {
        startBlank = true;
        return;
      }
      if (c != ' ' && c != '\t') return;
    }
  }

  const LineSource& line;
  float nominal;
  int startLine = 0;
  bool startBlank = false;
};

class DataFileCheck {
 public:
  DataFileCheck(std::unique_ptr<BlockSource> source, const DataFileInput& entry, std::vector<Finding>& into)
      : keeper(std::move(source)), input(entry), findings(into) {
    attachLineSource(line, &keeper, DeviceMode{});
    keeper.keepBytes(true);
    result.mass = input.mass;
    result.massSource = input.massSource;
    result.facts.nominal = input.nominal;
    result.facts.file = input.name;
  }

  DataFileResult run() {
    if (std::fabs(result.mass) < MassThreshold && !lookUpMass()) return ended();
    if (!skipHeader()) return ended();
    keeper.keepBytes(false);
    readTheRows();
    result.facts.read = true;
    return result;
  }

 private:
  void find(int lineNumber, std::string message) {
    findings.push_back({input.name, lineNumber, std::move(message)});
  }

  DataFileResult ended() {
    result.runEnds = true;
    return result;
  }

  std::string_view keptLine(int number) const {
    const std::string_view bytes = keeper.keptBytes();
    const std::vector<std::string_view> lines = lineContents(bytes);
    if (number < 1 || static_cast<std::size_t>(number) > lines.size()) return {};
    // The last line kept may be cut short at the end of a block.
    const bool whole = !bytes.empty() && (bytes.back() == '\n' || keeper.atEnd());
    if (static_cast<std::size_t>(number) == lines.size() && !whole) return {};
    return lines[static_cast<std::size_t>(number) - 1];
  }

  // A header read that failed: only the end of the file, or a failed read.
  void findEnd(const ReadOutcome& outcome, std::string_view what) {
    if (outcome.kind != ReadOutcome::Kind::EndOfFile) {
      find(static_cast<int>(outcome.line), std::string(what) + "; " + runEndsWith(outcome));
      return;
    }
    const auto last = static_cast<int>(outcome.line);
    find(last, std::string(what) + "; " + runEndsWith(outcome) + " after line " + std::to_string(last));
  }

  bool lookUpMass() {
    const MassRead found = readMass(line, header);
    const ReadOutcome& outcome = found.outcome;
    const bool markerSeen = sameText(header.label, LabelWidth, MassMarker, LabelWidth);
    if (outcome.kind == ReadOutcome::Kind::EndOfFile || (!outcome.isOk() && !markerSeen)) {
      findEnd(outcome, markerSeen
                           ? "the file ends right after its \"INFO,HARMONICS\" line"
                           : "no line begins \"INFO,HARMONICS\", and the mass must come from this file "
                             "(the control file gives less than 0.1 mg)");
      return false;
    }
    if (!outcome.isOk()) {
      find(static_cast<int>(outcome.line), "the mass line: " + runEndsWith(outcome, found.text));
      return false;
    }
    const auto massLine = static_cast<int>(currentLine(line)) - 1;
    const std::string_view text = keptLine(massLine);
    const std::string_view massText = text.size() > LabelWidth
                                          ? text.substr(LabelWidth, static_cast<std::size_t>(MassFieldWidth))
                                          : std::string_view();
    result.mass = found.grams;
    result.massSource = "the mass line of " + input.name + " (line " + std::to_string(massLine) + ")";
    const double milligrams = static_cast<double>(found.grams) * 1000.0;
    checkMassText(massLine, massText, milligrams);
    if (std::fabs(result.mass) < MassThreshold) {
      find(massLine,
           "the mass is " + number(milligrams) +
               " mg, below 0.1 mg: korvenal reads the next data file's mass line as well, so the mass "
               "can change during the run");
    }
    return true;
  }

  // "32" in the mass columns is read with 7 implied decimals: 3.2e-06 mg.
  void checkMassText(int massLine, std::string_view massText, double milligrams) {
    std::string digits;
    for (const char c : massText) {
      if (c == ',') break;
      if (c != ' ' && c != '\t') digits += c;
    }
    if (digits.empty() || digits.find('.') != std::string::npos) return;
    find(massLine, "the mass \"" + shownText(digits) +
                       "\" has no decimal point: korvenal reads it with 7 implied decimals, as " +
                       number(milligrams) + " mg");
  }

  bool skipHeader() {
    if (const ReadOutcome outcome = skipToRows(line, header); !outcome.isOk()) {
      findEnd(outcome, "no line begins \"Comment,Time S\"");
      return false;
    }
    const auto headerLine = static_cast<int>(currentLine(line)) - 1;
    const std::string problem = columnTitleProblem(keptLine(headerLine));
    if (!problem.empty() && !keptLine(headerLine).empty()) find(headerLine, "the column header: " + problem);
    return true;
  }

  // A failed system read ends korvenal's run; the rows before it are described.
  void findReadFailure(const ReadOutcome& outcome) {
    if (outcome.isOk()) return;
    const auto at = static_cast<int>(outcome.line);
    find(at, runEndsWith(outcome));
  }

  void readTheRows() {
    RowLog log(line, input.nominal);
    const RowsRead rows = readRows(line, input.nominal, &log);
    findReadFailure(rows.outcome);
    const RawPoint* points = rows.kept.points;
    const int kept = rows.kept.count;
    IsothermFacts& facts = result.facts;
    facts.rowsRead = log.rowsRead;
    facts.rowsKept = kept;
    facts.rowsFaulty = log.faulty;
    facts.rowsOtherTemperature = log.otherTemperature;
    facts.largestDeviation = log.largestDeviation;
    reportDroppedRows(log);
    reportWindow(log, kept);
    if (kept == MaxPoints && rows.outcome.isOk()) reportRowLimit(log, rows.kept);
    const Isotherm branch = selectBranch(rows.kept, input.sweepSign);
    facts.reversed = fallsInFieldMagnitude(branch);
    result.isotherm = orderByField(branch);
    facts.branchPoints = result.isotherm.count;
    reportBranch(log, points, kept);
  }

  void reportDroppedRows(const RowLog& log) {
    if (log.faulty > 0) {
      find(log.faultyLines.front(),
           std::to_string(log.faulty) +
               " row(s) dropped as faulty or incomplete (a value that is not a number, or "
               "no temperature, field or moment): " +
               lineList(log.faultyLines, log.faulty - static_cast<int>(log.faultyLines.size())));
    }
    if (log.merged > 0) {
      find(log.mergedLines.front(),
           std::to_string(log.merged) + " row(s) with fewer than 7 values, completed from the next line: " +
               lineList(log.mergedLines, log.merged - static_cast<int>(log.mergedLines.size())));
    }
  }

  std::string temperaturesHeld(const RowLog& log) const {
    if (log.heldAt.empty()) return "the file holds no data rows";
    std::string text = "the file's rows lie at";
    std::size_t listed = 0;
    for (const auto& [temperature, rows] : log.heldAt) {
      if (listed++ == 8) {
        text += " and at " + std::to_string(log.heldAt.size() - 8) + " more temperatures";
        break;
      }
      text +=
          (listed > 1 ? ", " : " ") + std::to_string(temperature) + " (" + std::to_string(rows) + " rows)";
    }
    return text;
  }

  void reportWindow(const RowLog& log, int kept) {
    const std::string nominal = number(static_cast<double>(input.nominal));
    if (kept < 2) {
      find(0, std::to_string(kept) + " row(s) lie within 0.25 of the nominal temperature " + nominal +
                  " (korvenal keeps only those): " + temperaturesHeld(log));
      return;
    }
    if (log.nearOutside * 10 > kept + log.nearOutside) {
      find(0, std::to_string(log.nearOutside) + " of the " + std::to_string(kept + log.nearOutside) +
                  " rows within 0.5 of the nominal temperature " + nominal +
                  " lie outside korvenal's 0.25 window (" + std::to_string(kept) +
                  " inside): " + temperaturesHeld(log));
    }
  }

  // Rows after the 100th kept one that the branch would still have taken.
  void reportRowLimit(RowLog& log, const RawPoints& kept) {
    RawPoint previous = kept.points[MaxPoints - 1];
    log.beyondLimit = true;
    for (;;) {
      log.batchLines.clear();
      const RowsRead rows = readRows(line, input.nominal, &log);
      const RawPoint* more = rows.kept.points;
      const int count = rows.kept.count;
      for (int k = 0; k < count; ++k) {
        if (stepInSweepDirection(previous, more[k], input.sweepSign)) {
          const Isotherm branch = selectBranch(kept, input.sweepSign);
          float highest = 0.0f;
          for (int p = 0; p < branch.count; ++p)
            highest = std::fmax(highest, std::fabs(branch.points[p].field));
          find(log.keptLines.back(),
               "korvenal keeps only the first 100 rows at this temperature, the last on this line (highest "
               "field "
               "reached " +
                   number(static_cast<double>(highest)) + " T); the row on line " +
                   std::to_string(log.batchLines[static_cast<std::size_t>(k)]) +
                   " and maybe more would still have been taken into the branch");
          return;
        }
        previous = more[k];
      }
      if (count < MaxPoints || !rows.outcome.isOk()) return;
    }
  }

  // The kept rows' indices in the isotherm's order: the first row, then each
  // row reached by a passing step; reversed when korvenal reversed them.
  std::vector<int> branchRows(const RawPoint* points, int kept) const {
    std::vector<int> rows;
    for (int j = 1; j < kept; ++j) {
      if (!stepInSweepDirection(points[j - 1], points[j], input.sweepSign)) continue;
      if (rows.empty()) rows.push_back(0);
      rows.push_back(j);
    }
    if (result.facts.reversed) std::reverse(rows.begin(), rows.end());
    return rows;
  }

  // The first point (after `from`) whose field magnitude falls below its
  // predecessor's; -1 when the points from `from` on run one way.
  static int firstTurn(const Isotherm& branch, int from) {
    for (int k = from + 1; k < branch.count; ++k) {
      if (std::fabs(branch.points[k].field) < std::fabs(branch.points[k - 1].field)) return k;
    }
    return -1;
  }

  // True when the magnitudes of points from .. to - 1 only rise or only fall.
  static bool runsOneWay(const Isotherm& branch, int from, int to) {
    bool rises = false;
    bool falls = false;
    for (int k = from + 1; k < to; ++k) {
      const float before = std::fabs(branch.points[k - 1].field);
      const float now = std::fabs(branch.points[k].field);
      rises = rises || now > before;
      falls = falls || now < before;
    }
    return !(rises && falls);
  }

  void reportBranch(const RowLog& log, const RawPoint* points, int kept) {
    const Isotherm& branch = result.isotherm;
    IsothermFacts& facts = result.facts;
    if (branch.count > 0) {
      facts.lowestField = facts.highestField = branch.points[0].field;
      for (int k = 1; k < branch.count; ++k) {
        facts.lowestField = std::fmin(facts.lowestField, branch.points[k].field);
        facts.highestField = std::fmax(facts.highestField, branch.points[k].field);
      }
    }
    if (kept < 2 || input.sweepSign == 0) return;  // already said
    if (branch.count < 2) {
      find(0, "no field step of the kept rows goes in the sweep direction " +
                  std::to_string(input.sweepSign) + ": the isotherm has no points");
      return;
    }
    const std::vector<int> rows = branchRows(points, kept);
    const auto lineOf = [&](int k) {
      return log.keptLines[static_cast<std::size_t>(rows[static_cast<std::size_t>(k)])];
    };
    const int turn = firstTurn(branch, 0);
    if (turn > 0) {
      // Mostly the file's first row, kept ahead of a branch it does not
      // belong to; then the rest runs one way without it.
      const int first = facts.reversed ? branch.count - 1 : 0;
      const bool firstRowOnly =
          facts.reversed ? runsOneWay(branch, 0, branch.count - 1) : runsOneWay(branch, 1, branch.count);
      const int at = firstRowOnly ? first : turn;
      find(lineOf(at),
           "the isotherm as korvenal orders it does not run one way in field: " +
               number(static_cast<double>(branch.points[turn].field)) + " T follows " +
               number(static_cast<double>(branch.points[turn - 1].field)) + " T" +
               (firstRowOnly ? std::string("; korvenal keeps the file's first row (this line) ahead of "
                                           "the rows reached in the sweep direction, whichever branch it "
                                           "belongs to")
                             : std::string(" (this line): a second sweep in the same direction")));
    }
    if (std::fabs(branch.points[0].field) > FieldTolerance) {
      find(lineOf(0), "the isotherm starts at " + number(static_cast<double>(branch.points[0].field)) +
                          " T, above 0.01 T: the table integrates from that field, not from zero");
    }
  }

  KeepingSource keeper;
  LineSource line;
  const DataFileInput& input;
  std::vector<Finding>& findings;
  DataFileResult result;
  DataHeader header;
};

}  // namespace

DataFileResult checkDataFile(std::unique_ptr<BlockSource> source, const DataFileInput& input,
                             std::vector<Finding>& findings) {
  auto check = std::make_unique<DataFileCheck>(std::move(source), input, findings);
  return check->run();
}

}  // namespace korvenal::check

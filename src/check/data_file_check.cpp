#include "check/data_file_check.h"

#include <algorithm>
#include <cmath>

#include "check/line_log.h"
#include "check/line_text.h"
#include "check/row_log.h"
#include "check/wording.h"
#include "driver/branch_selector.h"
#include "driver/data_file_reader.h"

namespace korvenal::check {

namespace {

std::string marker(const char (&label)[LabelWidth + 1]) { return "\"" + std::string(label) + "\""; }

// The first point (after `from`) whose field magnitude falls below its
// predecessor's; -1 when the points from `from` on run one way.
int firstTurn(const Isotherm& branch, int from) {
  for (int k = from + 1; k < branch.count; ++k) {
    if (std::fabs(branch.points[k].field) < std::fabs(branch.points[k - 1].field)) return k;
  }
  return -1;
}

// True when the magnitudes of points from .. to - 1 only rise or only fall.
bool runsOneWay(const Isotherm& branch, int from, int to) {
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

class DataFileCheck {
 public:
  DataFileCheck(std::unique_ptr<BlockSource> source, const DataFileInput& entry, std::vector<Finding>& into)
      : log(std::move(source), LineDetail::Rows), input(entry), findings(into) {
    attachLineSource(line, &log, DeviceMode{});
    log.keepLinesBeginning(std::string_view(HeaderEnd, LabelWidth));
    result.mass = input.mass;
    result.massSource = input.massSource;
    result.facts.nominal = input.nominal;
    result.facts.file = input.name;
  }

  DataFileResult run() {
    if (log.isEmpty()) {
      result.empty = true;
      return ended();
    }
    if (massIsLookedUp(result.mass) && !lookUpMass()) return ended();
    if (!skipHeader()) return ended();
    log.keepLinesBeginning({});
    readTheRows();
    result.facts.read = true;
    return result;
  }

 private:
  void find(std::int64_t lineNumber, std::string message) {
    findings.push_back({input.name, lineNumber, std::move(message), input.entry});
  }

  DataFileResult ended() {
    result.runEnds = true;
    return result;
  }

  // A header read that failed: only the end of the file, or a failed read.
  void findEnd(const ReadOutcome& outcome, std::string_view what) {
    if (outcome.kind != ReadOutcome::Kind::EndOfFile) {
      find(outcome.line, std::string(what) + "; " + runEndsWith(outcome));
      return;
    }
    find(outcome.line,
         std::string(what) + "; " + runEndsWith(outcome) + " after line " + std::to_string(outcome.line));
  }

  bool lookUpMass() {
    const MassRead found = readMass(line, header);
    const ReadOutcome& outcome = found.outcome;
    const bool markerSeen = labelIs(header, MassMarker);
    if (outcome.kind == ReadOutcome::Kind::EndOfFile || (!outcome.isOk() && !markerSeen)) {
      findEnd(outcome, markerSeen ? "the file ends right after its " + marker(MassMarker) + " line"
                                  : "no line begins " + marker(MassMarker) +
                                        ", and the mass must come from this file (the control file gives "
                                        "less than " +
                                        massThresholdText() + ")");
      return false;
    }
    if (!outcome.isOk()) {
      find(outcome.line, "the mass line: " + runEndsWith(outcome, found.text));
      return false;
    }
    const std::int64_t massLine = currentLine(line) - 1;
    result.mass = found.grams;
    result.massSource =
        "the mass line of " + shownName(input.name) + " (line " + std::to_string(massLine) + ")";
    const double milligrams = static_cast<double>(found.grams) * MilligramsPerGram;
    checkMassText(massLine, found, milligrams);
    if (massIsLookedUp(result.mass)) {
      find(massLine, "the mass is " + number(milligrams) + " mg, below " + massThresholdText() +
                         ": korvenal reads the next data file's mass line as well, so the mass can change "
                         "during the run");
    }
    return true;
  }

  // "32" in the mass columns is read with 7 implied decimals: 3.2e-06 mg.
  void checkMassText(std::int64_t massLine, const MassRead& found, double milligrams) {
    if (found.field.length == 0 || found.pointSeen) return;
    find(massLine, "the mass \"" + shownText(found.field.view()) +
                       "\" has no decimal point: korvenal reads it with " + std::to_string(MassDecimals) +
                       " implied decimals, as " + number(milligrams) + " mg");
  }

  bool skipHeader() {
    if (const ReadOutcome outcome = skipToRows(line, header); !outcome.isOk()) {
      findEnd(outcome, "no line begins " + marker(HeaderEnd));
      return false;
    }
    const std::int64_t headerLine = currentLine(line) - 1;
    const WholeLine titles = log.keptLine();
    if (titles.number != headerLine) return true;
    const LineFacts* titleLine = log.line(headerLine);
    headerColumns = titleLine != nullptr ? titleLine->commas + 1 : 0;
    const std::string problem = columnTitleProblem(titles.text);
    if (!problem.empty()) find(headerLine, "the column header: " + problem);
    return true;
  }

  void readTheRows() {
    RowLog rowLog(line, log, input.nominal, headerColumns);
    const RowsRead rows = readRows(line, input.nominal, &rowLog);
    if (!rows.outcome.isOk()) find(rows.outcome.line, runEndsWith(rows.outcome));
    const int kept = rows.kept.count;
    IsothermFacts& facts = result.facts;
    facts.rowsRead = rowLog.rowsRead;
    facts.rowsKept = kept;
    facts.rowsFaulty = rowLog.faulty;
    facts.rowsOtherTemperature = rowLog.otherTemperature;
    facts.notes = rowLog.notes;
    facts.largestDeviation = rowLog.largestDeviation;
    reportDroppedRows(rowLog);
    reportCut(rowLog);
    reportWindow(rowLog, kept);
    if (kept == MaxPoints && rows.outcome.isOk()) reportRowLimit(rowLog, rows.kept);
    const Isotherm branch = selectBranch(rows.kept, input.sweepSign);
    facts.reversed = fallsInFieldMagnitude(branch);
    result.isotherm = orderByField(branch);
    facts.branchPoints = result.isotherm.count;
    describeBranch();
    if (kept < 2 || input.sweepSign == 0) return;  // already said
    reportBranch(rowLog, rows.kept);
  }

  void reportDroppedRows(const RowLog& rowLog) {
    if (rowLog.decimalCommas > 0) {
      find(rowLog.decimalCommaLines.front(),
           std::to_string(rowLog.decimalCommas) + " row(s) with more values than the column header names (" +
               std::to_string(headerColumns) +
               ") and commas between digits: the file has decimal commas, which korvenal takes for value "
               "separators: " +
               lineList(rowLog.decimalCommaLines,
                        rowLog.decimalCommas - static_cast<std::int64_t>(rowLog.decimalCommaLines.size())));
    }
    if (rowLog.faultyShown > 0) {
      find(rowLog.faultyLines.front(),
           std::to_string(rowLog.faultyShown) +
               " row(s) dropped as faulty or incomplete (a value that is not a number, or no temperature, "
               "field or moment): " +
               lineList(rowLog.faultyLines,
                        rowLog.faultyShown - static_cast<std::int64_t>(rowLog.faultyLines.size())));
    }
    if (rowLog.merged > 0) {
      find(rowLog.mergedLines.front(),
           std::to_string(rowLog.merged) + " row(s) with fewer than " + std::to_string(RowValues) +
               " values, completed from the next line: " +
               lineList(rowLog.mergedLines,
                        rowLog.merged - static_cast<std::int64_t>(rowLog.mergedLines.size())));
    }
  }

  // A file cut short: its last line, without a line end, holds a kept row,
  // or kept rows have fewer columns than most rows.
  void reportCut(const RowLog& rowLog) {
    const std::int64_t most = rowLog.mostColumns();
    std::int64_t cutLine = 0;
    if (const LineFacts* last = log.line(log.linesPassed()); log.atEnd() && last != nullptr && !last->ended) {
      const bool holdsKeptRow = !rowLog.keptRows.empty() && rowLog.keptRows.back().line == last->number;
      if (!holdsKeptRow) {
        result.facts.lastLineUnended = true;
      } else {
        cutLine = last->number;
        const std::int64_t columns = rowLog.keptRows.back().columns;
        find(cutLine,
             "the file ends in this kept row, without a line end: the file looks cut, and the row's "
             "last value may be short of digits" +
                 (columns > 0 && columns < most ? " (it has " + std::to_string(columns) +
                                                      " columns, most rows " + std::to_string(most) + ")"
                                                : std::string()));
      }
    }
    std::vector<std::int64_t> lines;
    std::int64_t count = 0;
    for (const KeptRow& row : rowLog.keptRows) {
      if (row.columns == 0 || row.columns >= most || row.line == cutLine) continue;
      if (++count <= static_cast<std::int64_t>(FewLines)) lines.push_back(row.line);
    }
    if (count == 0) return;
    find(lines.front(), std::to_string(count) +
                            " kept row(s) with fewer columns than most rows of the file (" +
                            std::to_string(most) + "): the file looks cut there: " +
                            lineList(lines, count - static_cast<std::int64_t>(lines.size())));
  }

  static std::string temperaturesHeld(const RowLog& rowLog) {
    if (rowLog.heldAt.empty()) return "the file holds no data rows";
    constexpr std::size_t Listed = 8;
    std::string text = "the file's rows lie at";
    std::size_t listed = 0;
    for (const auto& [temperature, count] : rowLog.heldAt) {
      if (listed++ == Listed) {
        const bool beyond = rowLog.heldElsewhere > 0;
        text += " and at " + std::string(beyond ? "more than " : "") +
                std::to_string(rowLog.heldAt.size() - Listed) + " more temperatures";
        break;
      }
      text +=
          (listed > 1 ? ", " : " ") + std::to_string(temperature) + " (" + std::to_string(count) + " rows)";
    }
    return text;
  }

  void reportWindow(const RowLog& rowLog, int kept) {
    const std::string nominal = number(static_cast<double>(input.nominal));
    const std::string window = number(static_cast<double>(TemperatureTolerance));
    if (kept < 2) {
      find(0, std::to_string(kept) + " row(s) lie within " + window + " of the nominal temperature " +
                  nominal + " (korvenal keeps only those): " + temperaturesHeld(rowLog));
      return;
    }
    if (rowLog.nearOutside * NearOutsideShare > kept + rowLog.nearOutside) {
      find(0, std::to_string(rowLog.nearOutside) + " of the " + std::to_string(kept + rowLog.nearOutside) +
                  " rows within " + number(NearWindow) + " of the nominal temperature " + nominal +
                  " lie outside korvenal's " + window + " window (" + std::to_string(kept) +
                  " inside): " + temperaturesHeld(rowLog));
    }
  }

  // Rows after the last one korvenal keeps that the branch would still have taken.
  void reportRowLimit(RowLog& rowLog, const RawPoints& kept) {
    RawPoint previous = kept.points[MaxPoints - 1];
    rowLog.beyondLimit = true;
    for (;;) {
      rowLog.batchLines.clear();
      const RowsRead rows = readRows(line, input.nominal, &rowLog);
      for (int k = 0; k < rows.kept.count; ++k) {
        if (stepInSweepDirection(previous, rows.kept.points[k], input.sweepSign)) {
          findRowLimit(rowLog, kept, rowLog.batchLines[static_cast<std::size_t>(k)]);
          return;
        }
        previous = rows.kept.points[k];
      }
      if (rows.kept.count < MaxPoints || !rows.outcome.isOk()) return;
    }
  }

  void findRowLimit(const RowLog& rowLog, const RawPoints& kept, std::int64_t nextLine) {
    const Isotherm branch = selectBranch(kept, input.sweepSign);
    float highest = 0.0f;
    for (int p = 0; p < branch.count; ++p) highest = std::fmax(highest, std::fabs(branch.points[p].field));
    find(rowLog.keptRows.back().line,
         "korvenal keeps only the first " + std::to_string(MaxPoints) +
             " rows at this temperature, the last on this line (highest field reached " +
             number(static_cast<double>(highest)) + " T); the row on line " + std::to_string(nextLine) +
             " and maybe more would still have been taken into the branch");
  }

  // The lowest, highest and last field of the branch.
  void describeBranch() {
    const Isotherm& branch = result.isotherm;
    IsothermFacts& facts = result.facts;
    if (branch.count == 0) return;
    facts.lowestField = facts.highestField = branch.points[0].field;
    for (int k = 1; k < branch.count; ++k) {
      facts.lowestField = std::fmin(facts.lowestField, branch.points[k].field);
      facts.highestField = std::fmax(facts.highestField, branch.points[k].field);
    }
    facts.lastField = branch.points[branch.count - 1].field;
  }

  void reportBranch(const RowLog& rowLog, const RawPoints& kept) {
    const Isotherm& branch = result.isotherm;
    if (branch.count < 2) {
      find(0, "no field step of the kept rows goes in the sweep direction " +
                  std::to_string(input.sweepSign) + ": the isotherm has no points");
      return;
    }
    const BranchRows inFileOrder = selectBranchRows(kept, input.sweepSign);
    // The line of each point, in the isotherm's order.
    for (int k = 0; k < inFileOrder.count; ++k) {
      result.pointLines.push_back(rowLog.keptRows[static_cast<std::size_t>(inFileOrder.rows[k])].line);
    }
    if (result.facts.reversed) std::reverse(result.pointLines.begin(), result.pointLines.end());
    const auto lineOf = [&](int k) { return result.pointLines[static_cast<std::size_t>(k)]; };
    reportTurn(lineOf);
    if (const float start = branch.points[0].field; std::fabs(start) > FieldTolerance) {
      const std::string tolerance = number(static_cast<double>(FieldTolerance)) + " T";
      find(lineOf(0), "the isotherm starts at " + number(static_cast<double>(start)) + " T, " +
                          (start > 0.0f ? "above " + tolerance : "more than " + tolerance + " from zero") +
                          ": the table integrates from that field, not from zero");
    }
    reportHoles(rowLog, kept, inFileOrder);
  }

  // Why a row was dropped, as a hole's finding says it.
  std::string whyDropped(const DroppedRow& row) const {
    switch (row.why) {
      case Dropped::Temperature:
        return "for its temperature " + number(static_cast<double>(row.temperature)) + ", more than " +
               number(static_cast<double>(TemperatureTolerance)) + " from the nominal temperature " +
               number(static_cast<double>(input.nominal));
      case Dropped::Note:
        return "as a note row";
      case Dropped::Faulty:
        break;
    }
    return "as faulty";
  }

  // Rows dropped between two neighbouring rows of the branch (in file
  // order): the table integrates straight over them.
  void reportHoles(const RowLog& rowLog, const RawPoints& kept, const BranchRows& branch) {
    std::int64_t more = 0;
    std::vector<std::int64_t> moreLines;
    for (int b = 1; b < branch.count; ++b) {
      const int from = branch.rows[b - 1];
      const int to = branch.rows[b];
      std::int64_t dropped = 0;
      DroppedRow first;
      std::int64_t lastLine = 0;
      for (int k = from + 1; k <= to; ++k) {
        const KeptRow& row = rowLog.keptRows[static_cast<std::size_t>(k)];
        if (row.droppedBefore == 0) continue;
        if (dropped == 0) first = row.firstDropped;
        dropped += row.droppedBefore;
        lastLine = row.lastDroppedLine;
      }
      if (dropped == 0) continue;
      const std::int64_t fromLine = rowLog.keptRows[static_cast<std::size_t>(from)].line;
      const std::int64_t toLine = rowLog.keptRows[static_cast<std::size_t>(to)].line;
      result.holes.emplace_back(fromLine, toLine);
      if (result.holes.size() > FewLines) {
        if (++more <= static_cast<std::int64_t>(FewLines)) moreLines.push_back(first.line);
        continue;
      }
      const std::string rows =
          dropped == 1
              ? "this row, between the branch's rows on lines " + std::to_string(fromLine) + " and " +
                    std::to_string(toLine) + ", is dropped " + whyDropped(first)
              : std::to_string(dropped) + " rows from this line to line " + std::to_string(lastLine) +
                    ", between the branch's rows on lines " + std::to_string(fromLine) + " and " +
                    std::to_string(toLine) + ", are dropped (the first " + whyDropped(first) + ")";
      find(first.line, "a hole in the branch: " + rows + "; the table integrates straight from " +
                           number(static_cast<double>(kept.points[from].field)) + " T to " +
                           number(static_cast<double>(kept.points[to].field)) + " T");
    }
    if (more > 0) {
      find(moreLines.front(), std::to_string(more) + " more hole(s) in the branch like those above: " +
                                  lineList(moreLines, more - static_cast<std::int64_t>(moreLines.size())));
    }
  }

  template <typename LineOf>
  void reportTurn(LineOf lineOf) {
    const Isotherm& branch = result.isotherm;
    const int turn = firstTurn(branch, 0);
    if (turn <= 0) return;
    // Mostly the file's first row, kept ahead of a branch it does not
    // belong to; then the rest runs one way without it.
    const bool reversed = result.facts.reversed;
    const int first = reversed ? branch.count - 1 : 0;
    const bool firstRowOnly =
        reversed ? runsOneWay(branch, 0, branch.count - 1) : runsOneWay(branch, 1, branch.count);
    find(
        lineOf(firstRowOnly ? first : turn),
        "the isotherm as korvenal orders it does not run one way in field: " +
            number(static_cast<double>(branch.points[turn].field)) + " T follows " +
            number(static_cast<double>(branch.points[turn - 1].field)) + " T" +
            (firstRowOnly ? std::string("; korvenal keeps the file's first row (this line) ahead of the rows "
                                        "reached in the sweep direction, whichever branch it belongs to")
                          : std::string(" (this line): a second sweep in the same direction")));
  }

  LineLog log;
  LineSource line;
  const DataFileInput& input;
  std::vector<Finding>& findings;
  DataFileResult result;
  DataHeader header;
  std::int64_t headerColumns = 0;  // the columns the column header names; 0 when not known
};

}  // namespace

DataFileResult checkDataFile(std::unique_ptr<BlockSource> source, const DataFileInput& input,
                             std::vector<Finding>& findings) {
  auto check = std::make_unique<DataFileCheck>(std::move(source), input, findings);
  return check->run();
}

}  // namespace korvenal::check

// The findings of one data file, built from what its reading gave; see
// data_file_findings.h.
#include "check/data_file_findings.h"

#include <algorithm>
#include <cmath>

#include "check/line_text.h"
#include "check/wording.h"

namespace korvenal::check {

namespace {

std::string marker(const char (&label)[LabelWidth + 1]) { return "\"" + std::string(label) + "\""; }

// "korvenal's run will end here with M6104 (...)".
std::string runEndsWithFault(ArithmeticFault fault) {
  return "korvenal's run will end here with " + failureNamed(static_cast<int>(fault), 'M');
}

// True when the file ends, without a line end, in a kept row.
bool endsInKeptRow(const FileRead& read) {
  const std::vector<KeptRow>& kept = read.rows.keptRows;
  return read.lastLine != 0 && !read.lastLineEnded && !kept.empty() && kept.back().line == read.lastLine;
}

// A header read that failed: only the end of the file, or a failed read.
void findEnd(Found& found, const ReadOutcome& outcome, std::string_view what) {
  if (outcome.kind != ReadOutcome::Kind::EndOfFile) {
    found(outcome.line, std::string(what) + "; " + runEndsWith(outcome));
    return;
  }
  found(outcome.line,
        std::string(what) + "; " + runEndsWith(outcome) + " after line " + std::to_string(outcome.line));
}

// The mass look-up's failure, when it is what stopped korvenal.
void findMassFailure(const FileRead& read, Found& found) {
  const MassRead& mass = read.file.massRead;
  const ReadOutcome& outcome = read.file.outcome;
  if (read.file.fault) {
    found(read.file.massLine,
          "the mass in grams is beyond single precision: " + runEndsWithFault(*read.file.fault));
    return;
  }
  if (outcome.kind == ReadOutcome::Kind::EndOfFile || !mass.markerFound) {
    findEnd(found, outcome,
            mass.markerFound
                ? "the file ends right after its " + marker(MassMarker) + " line"
                : "no line begins " + marker(MassMarker) +
                      ", and the mass must come from this file (the control file gives less than " +
                      massThresholdText() + ")");
    return;
  }
  found(outcome.line, "the mass line: " + runEndsWith(outcome, mass.text));
}

// The mass read from the file: a mass without a decimal point ("32" in the
// mass columns is read with 7 implied decimals: 3.2e-06 mg), and one still
// below the threshold.
void findMassText(const FileRead& read, Found& found) {
  const MassRead& mass = read.file.massRead;
  const std::int64_t massLine = read.file.massLine;
  const double milligrams = static_cast<double>(read.file.mass) * MilligramsPerGram;
  if (mass.field.length > 0 && !mass.pointSeen) {
    found(massLine, "the mass \"" + shownText(mass.field.view()) +
                        "\" has no decimal point: korvenal reads it with " + std::to_string(MassDecimals) +
                        " implied decimals, as " + number(milligrams) + " mg");
  }
  if (massIsLookedUp(read.file.mass)) {
    found(massLine, "the mass is " + number(milligrams) + " mg, below " + massThresholdText() +
                        ": korvenal reads the next data file's mass line as well, so the mass can change "
                        "during the run");
  }
}

// Rows dropped for a reason the user should see, each kind with the lines of
// its first few.
void findDroppedRows(const FileRead& read, Found& found) {
  const RowLog& rows = read.rows;
  struct Kind {
    std::int64_t count;
    const std::vector<std::int64_t>& lines;
    std::string what;
  };
  const Kind kinds[] = {
      {rows.decimalCommas, rows.decimalCommaLines,
       " row(s) with more values than the column header names (" + std::to_string(rows.headerColumns) +
           ") and commas between digits: the file has decimal commas, which korvenal takes for value "
           "separators: "},
      {rows.faultyShown, rows.faultyLines,
       " row(s) dropped as faulty or incomplete (a value that is not a number, or no temperature, field or "
       "moment): "},
      {rows.merged, rows.mergedLines,
       " row(s) with fewer than " + std::to_string(RowValues) + " values, completed from the next line: "},
  };
  for (const Kind& kind : kinds) {
    if (kind.count == 0) continue;
    found(kind.lines.front(),
          std::to_string(kind.count) + kind.what +
              lineList(kind.lines, kind.count - static_cast<std::int64_t>(kind.lines.size())));
  }
}

// A file cut short: its last line, without a line end, holds a kept row, or
// kept rows have fewer columns than most rows.
void findCut(const FileRead& read, Found& found) {
  const RowLog& rows = read.rows;
  const std::int64_t most = rows.mostColumns();
  std::int64_t cutLine = 0;
  if (endsInKeptRow(read)) {
    cutLine = read.lastLine;
    const std::int64_t columns = rows.keptRows.back().columns;
    found(cutLine,
          "the file ends in this kept row, without a line end: the file looks cut, and the row's last value "
          "may "
          "be short of digits" +
              (columns > 0 && columns < most ? " (it has " + std::to_string(columns) +
                                                   " columns, most rows " + std::to_string(most) + ")"
                                             : std::string()));
  }
  std::vector<std::int64_t> lines;
  std::int64_t count = 0;
  for (const KeptRow& row : rows.keptRows) {
    if (row.columns == 0 || row.columns >= most || row.line == cutLine) continue;
    if (++count <= static_cast<std::int64_t>(FewLines)) lines.push_back(row.line);
  }
  if (count == 0) return;
  found(lines.front(), std::to_string(count) +
                           " kept row(s) with fewer columns than most rows of the file (" +
                           std::to_string(most) + "): the file looks cut there: " +
                           lineList(lines, count - static_cast<std::int64_t>(lines.size())));
}

std::string temperaturesHeld(const RowLog& rowLog) {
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
    text += (listed > 1 ? ", " : " ") + std::to_string(temperature) + " (" + std::to_string(count) + " rows)";
  }
  return text;
}

// Too few rows within the window, or many just outside it.
void findWindow(const FileRead& read, Found& found) {
  const RowLog& rows = read.rows;
  const std::int64_t kept = read.file.rows.kept.count;
  const std::string nominal = number(static_cast<double>(read.input.nominal));
  const std::string window = number(static_cast<double>(TemperatureTolerance));
  if (kept < 2) {
    found(0, std::to_string(kept) + " row(s) lie within " + window + " of the nominal temperature " +
                 nominal + " (korvenal keeps only those): " + temperaturesHeld(rows));
    return;
  }
  if (rows.nearOutside * NearOutsideShare > kept + rows.nearOutside) {
    found(0, std::to_string(rows.nearOutside) + " of the " + std::to_string(kept + rows.nearOutside) +
                 " rows within " + number(NearWindow) + " of the nominal temperature " + nominal +
                 " lie outside korvenal's " + window + " window (" + std::to_string(kept) +
                 " inside): " + temperaturesHeld(rows));
  }
}

// Rows beyond korvenal's limit that the branch would still have taken.
void findRowLimit(const FileRead& read, Found& found) {
  if (read.beyondLimitLine == 0) return;
  const Isotherm& branch = read.file.branch;
  float highest = 0.0f;
  for (int p = 0; p < branch.count; ++p) highest = std::fmax(highest, std::fabs(branch.points[p].field));
  found(read.rows.keptRows.back().line,
        "korvenal keeps only the first " + std::to_string(MaxPoints) +
            " rows at this temperature, the last on this line (highest field reached " +
            number(static_cast<double>(highest)) + " T); the row on line " +
            std::to_string(read.beyondLimitLine) +
            " and maybe more would still have been taken into the branch");
}

// The facts korvenal-check shows of the isotherm.
IsothermFacts factsOf(const FileRead& read) {
  IsothermFacts facts;
  facts.nominal = read.input.nominal;
  facts.file = read.input.name;
  facts.read = true;
  facts.rowsRead = read.rows.rowsRead;
  facts.rowsKept = read.file.rows.kept.count;
  facts.rowsFaulty = read.rows.faulty;
  facts.rowsOtherTemperature = read.rows.otherTemperature;
  facts.notes = read.rows.notes;
  facts.largestDeviation = read.rows.largestDeviation;
  facts.lastLineUnended = read.lastLine != 0 && !read.lastLineEnded && !endsInKeptRow(read);
  facts.reversed = read.file.reversed;
  const Isotherm& branch = read.file.branch;
  facts.branchPoints = branch.count;
  if (branch.count == 0) return facts;
  facts.lowestField = facts.highestField = branch.points[0].field;
  for (int k = 1; k < branch.count; ++k) {
    facts.lowestField = std::fmin(facts.lowestField, branch.points[k].field);
    facts.highestField = std::fmax(facts.highestField, branch.points[k].field);
  }
  facts.lastField = branch.points[branch.count - 1].field;
  return facts;
}

// The findings of a data file korvenal reads to its end, and what it keeps.
void findRead(const FileRead& read, Found& found, DataFileResult& result) {
  if (!read.file.rows.outcome.isOk()) found(read.file.rows.outcome.line, runEndsWith(read.file.rows.outcome));
  result.facts = factsOf(read);
  findDroppedRows(read, found);
  findCut(read, found);
  findWindow(read, found);
  findRowLimit(read, found);
  result.isotherm = read.file.branch;
  if (read.file.fault) {
    found(0,
          "a field step of the kept rows is beyond single precision: " + runEndsWithFault(*read.file.fault));
    result.runEnds = true;
    return;
  }
  if (read.file.rows.kept.count < 2 || read.input.sweepSign == 0) return;  // already said
  if (read.file.branch.count < 2) {
    found(0, "no field step of the kept rows goes in the sweep direction " +
                 std::to_string(read.input.sweepSign) + ": the isotherm has no points");
    return;
  }
  BranchLines lines = findBranch(read, found);
  result.pointLines = std::move(lines.pointLines);
  result.holes = std::move(lines.holes);
}

}  // namespace

DataFileResult findingsOf(const FileRead& read, std::vector<Finding>& findings) {
  Found found(read.input, findings);
  const IsothermFile& file = read.file;
  DataFileResult result;
  result.mass = read.input.mass;
  result.massSource = read.input.massSource;
  result.facts.nominal = read.input.nominal;
  result.facts.file = read.input.name;
  result.runEnds =
      !file.ok() && file.failedStep != IsothermStep::Rows && file.failedStep != IsothermStep::Branch;
  // A file that begins like an export of the newer layout and has no
  // column header korvenal finds: most likely a whole export, which
  // korvenal-import turns into korvenal's files. (korvenal's own data files
  // may begin with "[Header]" too; those it reads are left alone.)
  if (read.exportLayout && file.failedStep == IsothermStep::Header) {
    found(1,
          "this is a magnetometer export of the [Header] / [Data] layout, not a data file of korvenal's: "
          "korvenal-import " +
              shownName(read.input.name) +
              " --out DIR makes korvenal's data files and control file from it in the folder DIR");
  }
  if (file.failedStep == IsothermStep::Mass) {
    findMassFailure(read, found);
    return result;
  }
  if (file.massOrigin == MassOrigin::DataFile) {
    result.mass = file.mass;
    result.massSource =
        "the mass line of " + shownName(read.input.name) + " (line " + std::to_string(file.massLine) + ")";
    findMassText(read, found);
  }
  if (file.failedStep == IsothermStep::Header) {
    findEnd(found, file.outcome, "no line begins " + marker(HeaderEnd));
    return result;
  }
  if (!read.rows.headerProblem.empty())
    found(read.rows.headerLine, "the column header: " + read.rows.headerProblem);
  findRead(read, found, result);
  return result;
}

}  // namespace korvenal::check

// The branch's findings of a data file; see findBranch in data_file_findings.h.
#include <algorithm>
#include <cmath>

#include "check/data_file_findings.h"
#include "check/wording.h"

namespace korvenal::check {

namespace {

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

// The line of each point of the branch, in the isotherm's order.
std::vector<std::int64_t> pointLinesOf(const FileRead& read) {
  const BranchRows& rows = read.file.branchRows;
  std::vector<std::int64_t> lines;
  for (int k = 0; k < rows.count; ++k)
    lines.push_back(read.rows.keptRows[static_cast<std::size_t>(rows.rows[k])].line);
  if (read.file.reversed) std::reverse(lines.begin(), lines.end());
  return lines;
}

// A branch that does not run one way in field magnitude.
void findTurn(const FileRead& read, const std::vector<std::int64_t>& pointLines, Found& found) {
  const Isotherm& branch = read.file.branch;
  const int turn = firstTurn(branch, 0);
  if (turn <= 0) return;
  // Mostly the file's first row, kept ahead of a branch it does not belong
  // to; then the rest runs one way without it.
  const bool reversed = read.file.reversed;
  const int first = reversed ? branch.count - 1 : 0;
  const bool firstRowOnly =
      reversed ? runsOneWay(branch, 0, branch.count - 1) : runsOneWay(branch, 1, branch.count);
  found(pointLines[static_cast<std::size_t>(firstRowOnly ? first : turn)],
        "the isotherm as korvenal orders it does not run one way in field: " +
            number(static_cast<double>(branch.points[turn].field)) + " T follows " +
            number(static_cast<double>(branch.points[turn - 1].field)) + " T" +
            (firstRowOnly ? std::string("; korvenal keeps the file's first row (this line) ahead of the rows "
                                        "reached in the sweep direction, whichever branch it belongs to")
                          : std::string(" (this line): a second sweep in the same direction")));
}

// A branch that starts away from zero field.
void findStart(const FileRead& read, const std::vector<std::int64_t>& pointLines, Found& found) {
  const float start = read.file.branch.points[0].field;
  if (std::fabs(start) <= FieldTolerance) return;
  const std::string tolerance = number(static_cast<double>(FieldTolerance)) + " T";
  found.aboutTheStart(pointLines.front(),
                      "the isotherm starts at " + number(static_cast<double>(start)) + " T, " +
                          (start > 0.0f ? "above " + tolerance : "more than " + tolerance + " from zero") +
                          ": the table integrates from that field, not from zero");
}

// Why a row was dropped, as a hole's finding says it.
std::string whyDropped(const DroppedRow& row, float nominal) {
  switch (row.why) {
    case Dropped::Temperature:
      return "for its temperature " + number(static_cast<double>(row.temperature)) + ", more than " +
             number(static_cast<double>(TemperatureTolerance)) + " from the nominal temperature " +
             number(static_cast<double>(nominal));
    case Dropped::Note:
      return "as a note row";
    case Dropped::Faulty:
      break;
  }
  return "as faulty";
}

// Rows dropped between two neighbouring rows of the branch (in file order):
// the table integrates straight over them. Returns the holes, by the lines
// of their two branch rows.
std::vector<std::pair<std::int64_t, std::int64_t>> findHoles(const FileRead& read, Found& found) {
  const RowLog& rowLog = read.rows;
  const RawPoints& kept = read.file.rows.kept;
  const BranchRows& branch = read.file.branchRows;
  std::vector<std::pair<std::int64_t, std::int64_t>> holes;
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
    holes.emplace_back(fromLine, toLine);
    if (holes.size() > FewLines) {
      if (++more <= static_cast<std::int64_t>(FewLines)) moreLines.push_back(first.line);
      continue;
    }
    const std::string between =
        ", between the branch's rows on lines " + std::to_string(fromLine) + " and " + std::to_string(toLine);
    const std::string why = whyDropped(first, read.input.nominal);
    const std::string rows = dropped == 1 ? "this row" + between + ", is dropped " + why
                                          : std::to_string(dropped) + " rows from this line to line " +
                                                std::to_string(lastLine) + between +
                                                ", are dropped (the first " + why + ")";
    found(first.line, "a hole in the branch: " + rows + "; the table integrates straight from " +
                          number(static_cast<double>(kept.points[from].field)) + " T to " +
                          number(static_cast<double>(kept.points[to].field)) + " T");
  }
  if (more > 0) {
    found(moreLines.front(), std::to_string(more) + " more hole(s) in the branch like those above: " +
                                 lineList(moreLines, more - static_cast<std::int64_t>(moreLines.size())));
  }
  return holes;
}

}  // namespace

BranchLines findBranch(const FileRead& read, Found& found) {
  BranchLines lines;
  lines.pointLines = pointLinesOf(read);
  findTurn(read, lines.pointLines, found);
  findStart(read, lines.pointLines, found);
  lines.holes = findHoles(read, found);
  return lines;
}

}  // namespace korvenal::check

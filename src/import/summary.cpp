/*
 * Turns an ImportReport into the plain-English summary printed after an import. writeSummary hands
 * `write` one file at a time: a header with counts and columns, its layout lines, then each
 * isotherm's line followed by either its branch line (kept) or the reason it was not kept.
 * Everything after the files (mass, table fields, sweep direction, demagnetisation and grids,
 * notes, folders written and the commands to run next) is built into one string and written in a
 * single last call. Isotherms are reached by index through FileSummary::isotherms and
 * IsothermSummary::other, so those indices must lie inside report.isotherms.
 */
#include "import/summary.h"

#include <algorithm>
#include <cmath>

#include "import/column_plan.h"
#include "import/korvenal_layout.h"
#include "import/number_text.h"
#include "runtime/number_text.h"

namespace korvenal::import {

namespace {

constexpr char LineEnd[] = "\n";
// At most this many short branches are named in the --fields note; the rest are only counted.
constexpr int ListedShortBranches = 5;

std::string quoted(const std::string& name) { return "\"" + shownText(name) + "\""; }

// The moment columns in the order tried, with the rows each gave.
struct MomentSource {
  const std::string* column;
  const std::string* error;
  std::int64_t rows;
};

// "moment from "A", and from "B" on 4 rows where it is empty, error from "E""
// or "moment from "B" ("A" is empty on every row), ...": every column read.
std::string momentText(const FileSummary& file) {
  // The first column's rows are whatever the other two leave: 10 measurements with 4 from the
  // fallback and 0 from the last give 6, 4 and 0.
  const MomentSource sources[] = {
      {&file.momentColumn, &file.errorColumn, file.measurements - file.fallbackRows - file.lastRows},
      {&file.fallbackColumn, &file.fallbackErrorColumn, file.fallbackRows},
      {&file.lastColumn, &file.lastErrorColumn, file.lastRows}};
  std::string text;
  std::string unused;  // the columns before the first one read
  int unusedCount = 0;
  std::vector<const std::string*> errors;
  for (std::size_t k = 0; k < std::size(sources); ++k) {
    const MomentSource& source = sources[k];
    if (source.column->empty()) continue;
    // A named column that gave no rows is listed as unused only before the first column read;
    // after that it is left out. The first column still counts as read when the file has no
    // measurements, so such a file still names it.
    if (source.rows == 0 && !(k == 0 && file.measurements == 0)) {
      if (text.empty()) unused += (unusedCount++ > 0 ? " and " : "") + quoted(*source.column);
      continue;
    }
    if (!source.error->empty()) errors.push_back(source.error);
    // Example: 4 measurements, all from "B": "A" gives 0 rows and goes to `unused`, so the text
    // becomes moment from "B" ("A" is empty on every row).
    if (text.empty()) {
      text = "moment from " + quoted(*source.column);
      if (!unused.empty())
        text += " (" + unused + (unusedCount == 1 ? " is" : " are") + " empty on every row)";
      continue;
    }
    // Only the third column can say "both are": its rows were empty in the first column and, when
    // one is named, in the second too.
    text += ", and from " + quoted(*source.column) + " on " + countOf(source.rows, "row", "rows") +
            " where " + (k == 2 && !file.fallbackColumn.empty() ? "both are" : "it is") + " empty";
  }
  if (errors.empty()) return text + ", no error column";
  text += ", error from " + quoted(*errors.front());
  for (std::size_t k = 1; k < errors.size(); ++k) text += " and " + quoted(*errors[k]);
  return text;
}

std::string columnsLine(const FileSummary& file) {
  return "  temperature from " + quoted(file.temperatureColumn) + ", field from " + quoted(file.fieldColumn) +
         ", " + momentText(file) + LineEnd;
}

std::string isothermLine(const IsothermSummary& isotherm) {
  const IsothermFacts& facts = isotherm.facts;
  std::string text = "  isotherm at " + isothermName(facts) + ": " + countOf(facts.rows, "row", "rows") +
                     ", spread " + threeDecimals(facts.scatter) + " K rms (" +
                     threeDecimals(facts.lowestTemperature) + " to " +
                     threeDecimals(facts.highestTemperature) + ")";
  if (facts.drifting > 0)
    text += ", " + countOf(facts.drifting, "drifting row", "drifting rows") + " left out";
  text += "; " + countOf(facts.segmentCount, "segment", "segments") + ":";
  for (int k = 0; k < facts.listedSegments; ++k) {
    const SegmentRange& range = facts.segments[static_cast<std::size_t>(k)];
    text +=
        std::string(k > 0 ? ", " : " ") + threeDecimals(range.from) + " to " + threeDecimals(range.to) + " T";
  }
  // Only `listedSegments` of the segments are printed: 7 segments with 3 listed end in " and 4
  // more".
  if (facts.segmentCount > facts.listedSegments) {
    text += " and " + std::to_string(facts.segmentCount - facts.listedSegments) + " more";
  }
  return text + LineEnd;
}

// Names the second part too when the isotherm is the one two neighbouring parts share: firstPart
// 2, partCount 2 gives "part2 and part3".
std::string partList(const IsothermSummary& isotherm) {
  std::string text = "part" + std::to_string(isotherm.firstPart);
  if (isotherm.partCount > 1) text += " and part" + std::to_string(isotherm.firstPart + 1);
  return text;
}

// The second line of a kept isotherm: the chosen segment, the rows dropped on the way to its
// points, any thinning, the field range as written, and with --demag the largest correction.
std::string branchLine(const IsothermSummary& isotherm, const ImportReport& report) {
  const IsothermFacts& facts = isotherm.facts;
  std::string text = "    branch: segment " + std::to_string(facts.branchSegment) +
                     (facts.direction > 0 ? " (rising), " : " (falling), ") +
                     countOf(facts.branchRows, "row", "rows");
  if (facts.belowZero > 0)
    text += ", " + std::to_string(facts.belowZero) + " at or below zero internal field left out";
  if (facts.notMoving > 0) {
    text += ", " + std::to_string(facts.notMoving) + " not beyond the field before them left out";
  }
  text += ", " + countOf(facts.points, "point", "points");
  // `written` below `points` means the branch was thinned, so the largest gap left between written
  // fields is reported.
  if (isotherm.written < facts.points) {
    text += " thinned to " + std::to_string(isotherm.written) + ", largest field gap " +
            threeDecimals(isotherm.largestGap) + " T";
  }
  text += ", " + threeDecimals(static_cast<double>(isotherm.firstField)) + " to " +
          threeDecimals(static_cast<double>(isotherm.lastField)) + " T";
  if (report.demag) text += "; largest correction " + threeDecimals(facts.largestCorrection) + " T";
  if (isotherm.interpolated > 0)
    text += ", " + countOf(isotherm.interpolated, "point", "points") + " interpolated onto the grid";
  // Without --demag, a branch whose lowest field lies more than FieldTolerance above zero is
  // flagged.
  if (!report.demag && static_cast<double>(facts.lowestField) > static_cast<double>(FieldTolerance)) {
    text +=
        "; starts at " + threeDecimals(static_cast<double>(facts.lowestField)) + " T, not at zero field: " +
        (report.demag ? "the lowest internal fields were not reached" : "the table integrates from there");
  }
  if (report.split) text += "; in " + partList(isotherm);
  return text + LineEnd;
}

// Only for isotherms that are not kept: `other` must then be a valid index into report.isotherms,
// and its `file` a valid index into report.files.
std::string fateLine(const IsothermSummary& isotherm, const ImportReport& report) {
  const IsothermSummary& other = report.isotherms[static_cast<std::size_t>(isotherm.other)];
  const std::string otherName = "the isotherm at " + isothermName(other.facts) + " of " +
                                shownName(report.files[static_cast<std::size_t>(other.file)].name);
  // Any fate other than NotKept that reaches here is Replaced, where the roles turn round: the
  // other isotherm repeats this one and --repeat last kept it.
  if (isotherm.fate == Fate::NotKept) {
    return "    not kept: it repeats " + otherName + ", and --repeat first keeps that one" + LineEnd;
  }
  return "    not kept: " + otherName + " repeats it, and --repeat last keeps that one" + LineEnd;
}

// Each call to `write` carries a whole group of lines; the columns line is left out for a matrix,
// whose temperatureColumn is empty.
void writeFileSection(const FileSummary& file, const ImportReport& report,
                      const std::function<void(const std::string&)>& write) {
  write(shownName(file.name) + ": " + countOf(file.rowsRead, "row", "rows") + " read, " +
        countOf(file.measurements, "measurement", "measurements") + ", " +
        countOf(file.notes, "note", "notes") + ", " +
        countOf(file.settling, "settling row", "settling rows") + LineEnd +
        (file.temperatureColumn.empty() ? std::string() : columnsLine(file)));
  for (const std::string& line : file.layoutLines) write("  " + line + LineEnd);
  for (const int index : file.isotherms) {
    const IsothermSummary& isotherm = report.isotherms[static_cast<std::size_t>(index)];
    write(isothermLine(isotherm) +
          (isotherm.fate == Fate::Kept ? branchLine(isotherm, report) : fateLine(isotherm, report)));
  }
}

// Milligrams appear only when the mass came from a record, beside the grams as korvenal reads
// them.
std::string massLine(const MassSummary& mass) {
  std::string text = "mass " + numberText(mass.grams) + " g";
  if (mass.fromRecord) text += " (" + numberText(static_cast<float>(mass.milligrams)) + " mg)";
  return text + ", from " + mass.source + LineEnd;
}

// Lists the table fields, then checks them against the branches: default fields against the lowest
// top of any kept branch, given fields against each kept branch's top.
std::string fieldsLine(const ImportReport& report) {
  std::string text = "table fields";
  for (const float field : report.fields) text += " " + numberText(field);
  text += " T";
  // lowestTop stays 0 when no isotherm is kept; `first` lets the first kept branch set it instead
  // of being compared with that 0.
  float lowestTop = 0.0f;
  bool first = true;
  for (const IsothermSummary& isotherm : report.isotherms) {
    if (isotherm.fate != Fate::Kept) continue;
    if (first || isotherm.facts.highestField < lowestTop) lowestTop = isotherm.facts.highestField;
    first = false;
  }
  if (!report.fieldsGiven) {
    text += " (0.5 T and every whole tesla every branch reaches within " + fieldToleranceText() +
            "; the lowest branch top is " + threeDecimals(static_cast<double>(lowestTop)) + " T";
    // The field the default rule would take next, or the first default when none was taken.
    const float next = report.fields.empty() ? FirstDefaultField : nextDefaultField(report.fields.back());
    // The cap is named only when MaxFields fields were taken and the next default would still be
    // within every branch's reach, so the cap, not the branches, ended the list.
    if (report.fields.size() == static_cast<std::size_t>(MaxFields) &&
        static_cast<double>(next) <= fieldReach(lowestTop)) {
      text += "; korvenal takes at most " + countText(MaxFields) + " fields";
    }
    return text + ")" + LineEnd;
  }
  text += " (--fields)";
  // Fields beyond a branch's top: korvenal takes the value at that top.
  const float highest = *std::max_element(report.fields.begin(), report.fields.end());
  std::string shortOnes;
  int shortCount = 0;
  for (const IsothermSummary& isotherm : report.isotherms) {
    if (isotherm.fate != Fate::Kept) continue;
    // A branch whose top reaches the highest given field, within tolerance, is not short and is
    // not counted.
    if (static_cast<double>(highest) <= fieldReach(isotherm.facts.highestField)) {
      continue;
    }
    // Every short branch is counted, but only the first five are named: eight short branches name
    // five and add " and 3 more".
    if (++shortCount <= ListedShortBranches) {
      shortOnes += std::string(shortCount > 1 ? ", " : "") + temperatureText(isotherm.facts.nominal) +
                   " K up to " + threeDecimals(static_cast<double>(isotherm.facts.highestField)) + " T";
    }
  }
  if (shortCount > ListedShortBranches)
    shortOnes += " and " + std::to_string(shortCount - ListedShortBranches) + " more";
  if (shortCount > 0) {
    text += "; " + countOf(shortCount, "branch ends", "branches end") + " more than " + fieldToleranceText() +
            " below " + numberText(highest) + " T (" + shortOnes +
            "): korvenal takes the value at a branch's top there";
  }
  return text + LineEnd;
}

// "integrals from 0.2385 T internal field: the lowest every isotherm reaches;
// one grid of 31 internal fields up to 4.7228 T (the lowest top), 84 points
// interpolated", once for each part (named first when there are several).
std::string gridLines(const ImportReport& report) {
  std::string text;
  for (std::size_t part = 0; part < report.parts.size(); ++part) {
    if (!report.parts[part].grid) continue;
    const FieldGrid& grid = *report.parts[part].grid;
    if (report.parts.size() > 1) text += "part" + std::to_string(part + 1) + ": ";
    // Grid fields are held in oersted and shown in tesla to four decimals.
    text += "integrals from " + fourDecimals(grid.start / OerstedPerTesla) +
            " T internal field: the lowest every isotherm reaches; one grid of " +
            countOf(static_cast<std::int64_t>(grid.fields.size()), "internal field", "internal fields") +
            " up to " + fourDecimals(grid.top / OerstedPerTesla) + " T (the lowest top), " +
            countOf(report.parts[part].interpolated, "point", "points") + " interpolated" + LineEnd;
  }
  return text;
}

// Any sign that is not positive reads as -1, the falling branches.
std::string sweepLine(int sweepSign) {
  return sweepSign > 0 ? std::string("sweep direction 1: korvenal keeps the rising branches") + LineEnd
                       : std::string(
                             "sweep direction -1: korvenal keeps the falling branches and puts each in "
                             "rising order itself") +
                             LineEnd;
}

}  // namespace

std::string threeDecimals(double value) { return fixedText(value, 3); }

std::string fourDecimals(double value) { return fixedText(value, 4); }

// File sections are handed out one file at a time; everything after them is gathered in `text` and
// written in one call.
void writeSummary(const ImportReport& report, const std::function<void(const std::string&)>& write) {
  for (const FileSummary& file : report.files) writeFileSection(file, report, write);
  std::string text;
  text += massLine(report.mass);
  text += fieldsLine(report);
  text += sweepLine(report.sweepSign);
  if (report.demag) {
    double largest = 0.0;
    // Only kept isotherms count toward the largest correction; it stays 0 when none is kept.
    for (const IsothermSummary& isotherm : report.isotherms) {
      if (isotherm.fate == Fate::Kept) largest = std::fmax(largest, isotherm.facts.largestCorrection);
    }
    text += "demagnetisation: N " + numberText(static_cast<float>(report.demag->factor)) + ", density " +
            numberText(static_cast<float>(report.demag->density)) + " g/cm3; largest correction " +
            threeDecimals(largest) + " T" + LineEnd;
  }
  if (report.demag) text += gridLines(report);
  int kept = 0;
  for (const IsothermSummary& isotherm : report.isotherms) kept += isotherm.fate == Fate::Kept ? 1 : 0;
  // Exactly one kept isotherm earns the note; none kept earns nothing here.
  if (kept == 1) {
    text += std::string("note: one isotherm only: korvenal's table needs two neighbouring temperatures") +
            LineEnd;
  }
  if (!report.removed.empty()) {
    text += "removed an earlier run's outputs, which describe other data:";
    for (const std::string& path : report.removed) text += " " + shownName(path);
    text += LineEnd;
  }
  // All "wrote" lines come before all "next" lines, one of each per part; korvenal's input in the
  // next command comes from report.nullDevice.
  for (const PartSummary& part : report.parts) {
    text += "wrote " + shownName(part.folder) + ": " + ControlFileName + " and " +
            countOf(part.isotherms, "data file", "data files") + ", " + temperatureText(part.lowest) +
            " to " + temperatureText(part.highest) + " K" + LineEnd;
  }
  for (const PartSummary& part : report.parts) {
    text += "next: cd " + shownName(part.folder) + " && korvenal-check && korvenal < " + report.nullDevice +
            " && korvenal-report" + LineEnd;
  }
  write(text);
}

}  // namespace korvenal::import

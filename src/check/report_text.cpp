/*
 * Turns a CheckReport into the text the check prints. It writes every finding first, then one
 * facts line per isotherm, then the shared field start when any isotherm has one, then the mass
 * when it is known, and last a count of findings. Every line ends in CR LF.
 */
#include "check/report_text.h"

#include "check/line_text.h"
#include "check/wording.h"
#include "records/layout_limits.h"

namespace korvenal::check {

namespace {

constexpr char LineEnd[] = "\r\n";

std::string findingLine(const Finding& finding) {
  std::string text = shownName(finding.file);
  // A line number of 0 or less is not shown, giving "file: message".
  if (finding.line > 0) text += ":" + std::to_string(finding.line);
  return text + ": " + finding.message + LineEnd;
}

// "isotherm 3 at 278 (iso_278.dat): 53 rows read, 27 kept; ..."
std::string factsLine(const IsothermFacts& facts) {
  std::string text =
      "isotherm " + std::to_string(facts.entry) + " at " + number(static_cast<double>(facts.nominal));
  if (!facts.file.empty()) text += " (" + shownName(facts.file) + ")";
  // An isotherm that was not read gets no counts, only its number, temperature and file.
  if (!facts.read) return text + ": not read" + LineEnd;
  // Note rows are not among rowsRead, so they are not among the dropped either. For example, 53
  // read and 27 kept gives 26 dropped.
  const std::int64_t dropped = facts.rowsRead - facts.rowsKept;
  text += ": " + std::to_string(facts.rowsRead) + " rows read, " + std::to_string(facts.rowsKept) +
          " kept, " + std::to_string(dropped) + " dropped (" + std::to_string(facts.rowsFaulty) +
          " faulty, " + std::to_string(facts.rowsOtherTemperature) + " at other temperatures)";
  if (facts.notes > 0) text += ", " + std::to_string(facts.notes) + " note row(s) passed over";
  // With no kept row, largestDeviation stays at its start value, so it is left out.
  if (facts.rowsKept > 0) text += "; largest temperature deviation kept " + number(facts.largestDeviation);
  text += "; " + std::to_string(facts.branchPoints) + " branch points";
  // The field range is shown only when the branch has points to take it from.
  if (facts.branchPoints > 0) {
    text += ", field " + number(static_cast<double>(facts.lowestField)) + " to " +
            number(static_cast<double>(facts.highestField)) + " T";
  }
  if (facts.reversed) text += ", reversed";
  if (facts.lastLineUnended) text += "; the file's last line has no line end";
  return text + LineEnd;
}

// "all 9 isotherms start at 0.238449 T: ..." when they share a start away
// from zero; "between 1 and 1.005 T, within 0.01 T of each other" when the
// starts differ inside the tolerance.
std::string sharedStartLine(const SharedStart& shared) {
  std::string text = "all " + std::to_string(shared.isotherms) + " isotherms";
  // A nonzero withoutBranch means some isotherms have no branch, so the claim is narrowed to those
  // with one.
  if (shared.withoutBranch > 0) text += " with a branch";
  // The comparison is exact; any difference, however small, gives the "between" wording with the
  // tolerance.
  if (shared.lowest == shared.highest) {
    text += " start at " + number(static_cast<double>(shared.lowest)) + " T";
  } else {
    text += " start between " + number(static_cast<double>(shared.lowest)) + " and " +
            number(static_cast<double>(shared.highest)) + " T, within " +
            number(static_cast<double>(FieldTolerance)) + " T of each other";
  }
  return text + ": korvenal's integrals all start there, not at zero field" + LineEnd;
}

}  // namespace

std::string reportText(const CheckReport& report) {
  std::string text;
  for (const Finding& finding : report.findings) text += findingLine(finding);
  for (const IsothermFacts& facts : report.isotherms) text += factsLine(facts);
  if (report.sharedStart.isotherms > 0) text += sharedStartLine(report.sharedStart);
  if (report.massKnown) {
    text +=
        "mass " + number(static_cast<double>(report.mass.grams)) + " g, from " + report.mass.source + LineEnd;
  }
  const std::size_t count = report.findings.size();
  // The last line counts the findings: 0 gives "no findings", 1 gives "1 finding", 3 gives "3
  // findings".
  text += count == 0 ? std::string("no findings")
                     : std::to_string(count) + (count == 1 ? " finding" : " findings");
  return text + LineEnd;
}

}  // namespace korvenal::check

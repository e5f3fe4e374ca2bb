#include "import/isotherm.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include "import/korvenal_layout.h"
#include "import/number_text.h"

namespace korvenal::import {

namespace {

constexpr double OerstedPerTesla = 10000.0;

std::string fieldText(double oersted) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", oersted / OerstedPerTesla + 0.0);
  return text;
}

std::string segmentList(const std::vector<Segment>& segments, const std::vector<double>& fields) {
  std::string text;
  for (std::size_t k = 0; k < segments.size(); ++k) {
    if (k == ListedSegments) {
      text += " and " + std::to_string(segments.size() - k) + " more";
      break;
    }
    const Segment& segment = segments[k];
    text += (k > 0 ? ", " : "") + fieldText(fields[static_cast<std::size_t>(segment.first)]) + " to " +
            fieldText(fields[static_cast<std::size_t>(segment.extreme)]) + " T";
  }
  return text;
}

std::string choiceText(BranchChoice choice) {
  return (choice.kind == BranchKind::Rising ? "rises from a field below " : "falls to a field below ") +
         reversalText();
}

GroupResult problemAt(std::int64_t line, std::string message) {
  GroupResult result;
  result.verdict = GroupVerdict::Problem;
  result.problem = {line, std::move(message)};
  return result;
}

GroupResult settling(int rows) {
  GroupResult result;
  result.settlingRows = rows;
  return result;
}

// The branch's rows as written: the internal field when corrected, rows
// below zero internal field left out, and rows that do not go beyond the
// field before them (as korvenal reads it) left out, so that korvenal's
// branch selection keeps every row written. The lowest and highest table
// fields of the points are noted as they are taken.
bool collectPoints(const std::vector<const Measurement*>& rows, const Segment& segment,
                   const SweepSettings& settings, GroupResult& result) {
  IsothermFacts& facts = result.facts;
  float previous = 0.0f;
  for (int i = segment.first; i <= segment.last; ++i) {
    const Measurement& row = *rows[static_cast<std::size_t>(i)];
    double field = row.field;
    if (settings.demag) {
      field = internalField(row.field, row.moment, *settings.demag, settings.massGrams);
      facts.largestCorrection =
          std::fmax(facts.largestCorrection, std::fabs(row.field - field) / OerstedPerTesla);
      if (field < 0.0) {
        ++facts.belowZero;
        continue;
      }
    }
    if (!(std::fabs(field) <= static_cast<double>(std::numeric_limits<float>::max()))) {
      result.problem = {row.line, "the internal field is beyond the range korvenal reads"};
      return false;
    }
    BranchPoint point{static_cast<float>(row.temperature),
                      static_cast<float>(field),
                      static_cast<float>(row.moment),
                      static_cast<float>(row.error),
                      row.hasError,
                      row.line};
    const float seen = tableField(point.field);
    if (!result.points.empty() && !(segment.direction > 0 ? seen > previous : seen < previous)) {
      ++facts.notMoving;
      continue;
    }
    facts.lowestField = result.points.empty() ? seen : std::fmin(facts.lowestField, seen);
    facts.highestField = result.points.empty() ? seen : std::fmax(facts.highestField, seen);
    previous = seen;
    result.points.push_back(point);
  }
  return true;
}

}  // namespace

double internalField(double field, double moment, const Demagnetisation& demag, double massGrams) {
  const double magnetisation = moment * demag.density / massGrams;  // emu/cm3
  return field - 4.0 * std::numbers::pi * demag.factor * magnetisation;
}

// std::round, not llround: a median beyond the range of an integer stays itself.
double nominalTemperature(double median) { return std::round(median * 100.0) / 100.0 + 0.0; }

std::string isothermName(const IsothermFacts& facts) {
  return temperatureText(facts.nominal) + " K, lines " + std::to_string(facts.firstLine) + " to " +
         std::to_string(facts.lastLine);
}

GroupResult examineGroup(const std::vector<Measurement>& group, double median,
                         const SweepSettings& settings) {
  const int groupRows = static_cast<int>(group.size());
  if (groupRows < settings.minPoints) return settling(groupRows);
  IsothermFacts facts;
  facts.nominal = nominalTemperature(median);
  facts.firstLine = group.front().line;
  facts.lastLine = group.back().line;
  // The rows korvenal keeps at the nominal temperature written in the control file.
  const auto nominal = static_cast<float>(facts.nominal);
  std::vector<const Measurement*> rows;
  std::vector<double> fields;
  for (const Measurement& row : group) {
    if (!withinWindow(static_cast<float>(row.temperature), nominal)) continue;
    if (rows.empty() || row.temperature < facts.lowestTemperature) facts.lowestTemperature = row.temperature;
    if (rows.empty() || row.temperature > facts.highestTemperature)
      facts.highestTemperature = row.temperature;
    rows.push_back(&row);
    fields.push_back(row.field);
  }
  facts.rows = static_cast<int>(rows.size());
  facts.drifting = groupRows - facts.rows;
  if (facts.rows < settings.minPoints) return settling(groupRows);
  const std::vector<Segment> segments = findSegments(fields);
  if (segments.empty()) return settling(groupRows);

  facts.segmentCount = static_cast<int>(segments.size());
  for (std::size_t k = 0; k < segments.size() && k < ListedSegments; ++k) {
    facts.segments[k] = {fields[static_cast<std::size_t>(segments[k].first)] / OerstedPerTesla,
                         fields[static_cast<std::size_t>(segments[k].extreme)] / OerstedPerTesla};
    facts.listedSegments = static_cast<int>(k) + 1;
  }
  const std::string name = "the isotherm at " + isothermName(facts);
  const int chosen = chooseSegment(segments, fields, settings.branch);
  if (chosen < 0) {
    if (settings.branch.kind == BranchKind::Numbered) {
      return problemAt(facts.firstLine, name + " has " + std::to_string(segments.size()) + " segment(s) (" +
                                            segmentList(segments, fields) + "): --segment " +
                                            std::to_string(settings.branch.segment) + " names none of them");
    }
    return problemAt(facts.firstLine, name + " has no segment that " + choiceText(settings.branch) +
                                          ": its segments are " + segmentList(segments, fields) +
                                          "; choose one with --branch or --segment K");
  }
  const Segment& segment = segments[static_cast<std::size_t>(chosen)];
  if (atNegativeFields(segment, fields)) {
    return problemAt(
        facts.firstLine,
        "segment " + std::to_string(chosen + 1) + " of " + name + " lies at negative fields (" +
            fieldText(fields[static_cast<std::size_t>(segment.first)]) + " to " +
            fieldText(fields[static_cast<std::size_t>(segment.extreme)]) +
            " T): korvenal's table integrates from zero field up; choose a segment at positive fields");
  }
  facts.branchSegment = chosen + 1;
  facts.direction = segment.direction;
  facts.branchRows = segment.last - segment.first + 1;

  GroupResult result;
  result.facts = facts;
  if (!collectPoints(rows, segment, settings, result)) {
    result.verdict = GroupVerdict::Problem;
    return result;
  }
  IsothermFacts& kept = result.facts;
  kept.points = static_cast<int>(result.points.size());
  if (kept.points < 2) {
    // Rows leave the branch for an internal field below zero (with --demag)
    // or for a field that, as korvenal reads it, does not go beyond the one
    // before.
    const char* where =
        settings.demag ? " above zero internal field" : " at distinct fields as korvenal reads them";
    return problemAt(facts.firstLine, name + ": its branch (segment " + std::to_string(chosen + 1) +
                                          ") keeps " + countOf(kept.points, "point", "points") + where +
                                          "; korvenal needs two");
  }
  result.verdict = GroupVerdict::Isotherm;
  return result;
}

}  // namespace korvenal::import

#include "import/isotherm.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <variant>

#include "import/korvenal_layout.h"
#include "import/number_text.h"
#include "runtime/number_text.h"

namespace korvenal::import {

namespace {

std::string fieldText(double oersted) { return fixedText(oersted / OerstedPerTesla, 3); }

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
bool collectPoints(const std::vector<GroupRow>& rows, const Segment& segment, const SweepSettings& settings,
                   GroupResult& result) {
  IsothermFacts& facts = result.facts;
  float previous = 0.0f;
  result.points.reserve(static_cast<std::size_t>(segment.last - segment.first + 1));
  for (int i = segment.first; i <= segment.last; ++i) {
    const GroupRow& row = rows[static_cast<std::size_t>(i)];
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
                      row.error,
                      row.hasError,
                      row.line};
    const float seen = tableField(point.field);
    if (!result.points.empty() &&
        !stepFollowsSweep(static_cast<double>(seen) - static_cast<double>(previous), segment.direction)) {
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

// Keeps the rows korvenal keeps at the nominal temperature written in the
// control file, in their order, and notes how many and their temperatures.
void keepWithinWindow(std::vector<GroupRow>& group, IsothermFacts& facts) {
  const int groupRows = static_cast<int>(group.size());
  const auto nominal = static_cast<float>(facts.nominal);
  std::erase_if(group, [&](const GroupRow& row) {
    return !withinWindow(static_cast<float>(row.temperature), nominal);
  });
  for (const GroupRow& row : group) {
    if (&row == &group.front() || row.temperature < facts.lowestTemperature)
      facts.lowestTemperature = row.temperature;
    if (&row == &group.front() || row.temperature > facts.highestTemperature)
      facts.highestTemperature = row.temperature;
  }
  facts.rows = static_cast<int>(group.size());
  facts.drifting = groupRows - facts.rows;
}

std::vector<double> fieldsOf(const std::vector<GroupRow>& rows) {
  std::vector<double> fields;
  fields.reserve(rows.size());
  for (const GroupRow& row : rows) fields.push_back(row.field);
  return fields;
}

void listSegments(const std::vector<Segment>& segments, const std::vector<double>& fields,
                  IsothermFacts& facts) {
  facts.segmentCount = static_cast<int>(segments.size());
  for (std::size_t k = 0; k < segments.size() && k < ListedSegments; ++k) {
    facts.segments[k] = {fields[static_cast<std::size_t>(segments[k].first)] / OerstedPerTesla,
                         fields[static_cast<std::size_t>(segments[k].extreme)] / OerstedPerTesla};
    facts.listedSegments = static_cast<int>(k) + 1;
  }
}

// Why the choice keeps no segment of the isotherm called `name`.
std::string noSegmentText(const std::string& name, const std::vector<Segment>& segments,
                          const std::vector<double>& fields, BranchChoice choice) {
  if (choice.kind == BranchKind::Numbered) {
    return name + " has " + std::to_string(segments.size()) + " segment(s) (" +
           segmentList(segments, fields) + "): --segment " + std::to_string(choice.segment) +
           " names none of them";
  }
  return name + " has no segment that " + choiceText(choice) + ": its segments are " +
         segmentList(segments, fields) + "; choose one with --branch or --segment K";
}

std::string negativeFieldsText(const std::string& name, int chosen, const Segment& segment,
                               const std::vector<double>& fields) {
  return "segment " + std::to_string(chosen + 1) + " of " + name + " lies at negative fields (" +
         fieldText(fields[static_cast<std::size_t>(segment.first)]) + " to " +
         fieldText(fields[static_cast<std::size_t>(segment.extreme)]) +
         " T): korvenal's table integrates from zero field up; choose a segment at positive fields";
}

// Rows leave the branch for an internal field below zero (with --demag) or
// for a field that, as korvenal reads it, does not go beyond the one before.
std::string tooFewPointsText(const std::string& name, int chosen, int points, const SweepSettings& settings) {
  const char* where =
      settings.demag ? " above zero internal field" : " at distinct fields as korvenal reads them";
  return name + ": its branch (segment " + std::to_string(chosen + 1) + ") keeps " +
         countOf(points, "point", "points") + where + "; korvenal needs two";
}

// The segment the settings choose among the segments of the rows' fields,
// noted in `facts` with the segments; or, when there is none, the settling
// group or the problem.
std::variant<Segment, GroupResult> chooseBranch(const std::vector<GroupRow>& rows, const std::string& name,
                                                IsothermFacts& facts, const SweepSettings& settings) {
  const std::vector<double> fields = fieldsOf(rows);
  const std::vector<Segment> segments = findSegments(fields);
  if (segments.empty()) return settling(facts.rows + facts.drifting);
  listSegments(segments, fields, facts);
  const int chosen = chooseSegment(segments, fields, settings.branch);
  if (chosen < 0) return problemAt(facts.firstLine, noSegmentText(name, segments, fields, settings.branch));
  const Segment& segment = segments[static_cast<std::size_t>(chosen)];
  if (atNegativeFields(segment, fields))
    return problemAt(facts.firstLine, negativeFieldsText(name, chosen, segment, fields));
  facts.branchSegment = chosen + 1;
  facts.direction = segment.direction;
  facts.branchRows = segment.last - segment.first + 1;
  return segment;
}

// The chosen segment's points, or the problem that keeps the isotherm from
// being written.
GroupResult takeBranch(const std::vector<GroupRow>& rows, const Segment& segment, const std::string& name,
                       const IsothermFacts& facts, const SweepSettings& settings) {
  GroupResult result;
  result.facts = facts;
  if (!collectPoints(rows, segment, settings, result)) {
    result.verdict = GroupVerdict::Problem;
    return result;
  }
  const int points = static_cast<int>(result.points.size());
  result.facts.points = points;
  if (points < 2)
    return problemAt(facts.firstLine, tooFewPointsText(name, facts.branchSegment - 1, points, settings));
  result.verdict = GroupVerdict::Isotherm;
  return result;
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

GroupResult examineGroup(std::vector<GroupRow> group, double median, const SweepSettings& settings) {
  const int groupRows = static_cast<int>(group.size());
  if (groupRows < settings.minPoints) return settling(groupRows);
  IsothermFacts facts;
  facts.nominal = nominalTemperature(median);
  facts.firstLine = group.front().line;
  facts.lastLine = group.back().line;
  keepWithinWindow(group, facts);
  if (facts.rows < settings.minPoints) return settling(groupRows);
  const std::string name = "the isotherm at " + isothermName(facts);
  // The fields' copy is gone before the points are taken.
  std::variant<Segment, GroupResult> branch = chooseBranch(group, name, facts, settings);
  if (GroupResult* none = std::get_if<GroupResult>(&branch)) return std::move(*none);
  return takeBranch(group, std::get<Segment>(branch), name, facts, settings);
}

}  // namespace korvenal::import

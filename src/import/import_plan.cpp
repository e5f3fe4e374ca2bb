#include "import/import_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "import/korvenal_layout.h"
#include "import/number_text.h"
#include "import/staging.h"

namespace korvenal::import {

namespace {

// Nominal temperatures are multiples of 0.01 K, held in binary: two exactly
// the tolerance apart (0.25 K) are no repeat, though their difference in
// double may fall a little either side of it.
constexpr double NominalSlack = 1e-9;

std::string decimalText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

std::string whereText(const std::string& file, std::int64_t line) {
  return shownName(file) + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": ";
}

}  // namespace

Planner::Planner(const ImportOptions& chosen) : options(chosen) {
  settings.minPoints = options.minPoints;
  settings.branch = options.branch;
  settings.demag = options.demag;
}

int Planner::addFile(const std::string& name) {
  plan.files.push_back(name);
  return static_cast<int>(plan.files.size()) - 1;
}

void Planner::useMass(const MassSummary& mass) {
  plan.mass = mass;
  settings.massGrams = mass.exactGrams;
}

std::string Planner::where(std::size_t isotherm) const {
  const IsothermSummary& summary = plan.isotherms[isotherm];
  return whereText(plan.files[static_cast<std::size_t>(summary.file)], summary.facts.firstLine);
}

// The kept isotherms closer than the tolerance to `nominal`, the one read first first.
std::vector<std::size_t> Planner::repeatsOf(double nominal) const {
  const double apart = std::max(options.tolerance - NominalSlack, 0.0);
  std::vector<std::size_t> repeats;
  for (const std::size_t index : kept) {
    const double other = plan.isotherms[index].facts.nominal;
    // One nominal temperature is one file name, however small the tolerance.
    if (std::fabs(other - nominal) < apart || other == nominal) repeats.push_back(index);
  }
  return repeats;
}

std::string Planner::repeatText(const IsothermFacts& facts, const IsothermSummary& first) const {
  return "the isotherm at " + isothermName(facts) + " repeats the isotherm at " + isothermName(first.facts) +
         " of " + shownName(plan.files[static_cast<std::size_t>(first.file)]) +
         (facts.nominal == first.facts.nominal
              ? ": both round to the same hundredth of a kelvin, one data file name"
              : ": their temperatures lie closer than the tolerance, " + decimalText(options.tolerance) +
                    " K") +
         "; give --repeat first or --repeat last to keep one of them";
}

std::string Planner::tooManyText(double nominal) const {
  return "isotherm " + std::to_string(kept.size()) + " (at " + temperatureText(nominal) +
         " K) begins here: korvenal reads at most " + countText(MaxIsotherms) +
         " from one control file; --split writes DIR/part1, DIR/part2, ... of at most " +
         countText(MaxIsotherms) + " each, neighbouring parts sharing one isotherm";
}

std::size_t Planner::record(const IsothermSummary& isotherm) {
  plan.isotherms.push_back(isotherm);
  return plan.isotherms.size() - 1;
}

Added Planner::add(MeasuredIsotherm measured) {
  Added added;
  const int file = measured.file;
  const std::string& fileName = plan.files[static_cast<std::size_t>(file)];
  GroupResult result = examineGroup(std::move(measured.rows), measured.median, settings);
  switch (result.verdict) {
    case GroupVerdict::Settling:
      added.settling = result.settlingRows;
      return added;
    case GroupVerdict::Problem:
      added.problem = whereText(fileName, result.problem.line) + result.problem.message;
      return added;
    case GroupVerdict::Isotherm:
      break;
  }
  added.settling = result.facts.drifting;
  IsothermSummary isotherm;
  isotherm.facts = result.facts;
  isotherm.file = file;
  const double nominal = isotherm.facts.nominal;
  const std::vector<std::size_t> repeats = repeatsOf(nominal);
  if (!repeats.empty()) {
    switch (options.repeat) {
      case Repeat::Refuse:
        added.problem = whereText(fileName, isotherm.facts.firstLine) +
                        repeatText(isotherm.facts, plan.isotherms[repeats.front()]);
        return added;
      case Repeat::First:
        isotherm.fate = Fate::NotKept;
        isotherm.other = static_cast<int>(repeats.front());
        record(isotherm);
        return added;
      case Repeat::Last:
        for (const std::size_t other : repeats) {
          plan.isotherms[other].fate = Fate::Replaced;
          plan.isotherms[other].other = static_cast<int>(plan.isotherms.size());
          std::erase(kept, other);
        }
        break;
    }
  }
  const std::size_t index = record(isotherm);
  kept.push_back(index);
  if (static_cast<int>(kept.size()) > MaxIsotherms && !options.split) {
    added.problem = where(index) + tooManyText(nominal);
    return added;
  }
  added.kept = static_cast<std::int32_t>(index);
  added.points = std::move(result.points);
  return added;
}

// 0.5 T and every whole tesla every kept branch reaches within 0.01 T, at most 20.
std::string Planner::chooseFields() {
  if (!options.fields.empty()) {
    for (const double field : options.fields) plan.fields.push_back(static_cast<float>(field));
    plan.fieldsGiven = true;
    return {};
  }
  std::size_t lowest = kept.front();
  for (const std::size_t index : kept) {
    if (plan.isotherms[index].facts.highestField < plan.isotherms[lowest].facts.highestField) lowest = index;
  }
  const IsothermFacts& facts = plan.isotherms[lowest].facts;
  const double reach = fieldReach(facts.highestField);
  for (float field = FirstDefaultField; static_cast<double>(field) <= reach && plan.fields.size() < MaxFields;
       field = nextDefaultField(field)) {
    plan.fields.push_back(field);
  }
  if (!plan.fields.empty()) return {};
  return where(lowest) + "no table field: the branch of the isotherm at " + isothermName(facts) +
         " reaches only " + threeDecimals(static_cast<double>(facts.highestField)) +
         " T, less than 0.5 T; give the fields with --fields";
}

// One sweep direction for the control file: with --segment K every K-th
// segment must run the same way. `ascending` holds the kept isotherms.
std::string Planner::chooseSweepSign() {
  const std::size_t first = kept.front();
  const IsothermSummary& firstOne = plan.isotherms[first];
  plan.sweepSign = firstOne.facts.direction;
  for (const std::size_t index : kept) {
    const IsothermSummary& isotherm = plan.isotherms[index];
    if (isotherm.facts.direction == firstOne.facts.direction) continue;
    const auto way = [](const IsothermSummary& s) { return s.facts.direction > 0 ? "rises" : "falls"; };
    return where(index) + "segment " + std::to_string(options.branch.segment) + " " + way(firstOne) +
           " in the isotherm at " + isothermName(firstOne.facts) + " but " + way(isotherm) +
           " in the isotherm at " + isothermName(isotherm.facts) +
           ": korvenal's control file has one sweep direction for all isotherms";
  }
  return {};
}

// The isotherms in ascending temperature, in parts of at most 100 when
// split, neighbouring parts sharing one.
void Planner::layOutParts() {
  const std::string out = withoutTrailingSeparators(options.out);
  const auto count = static_cast<int>(kept.size());
  const int parts = options.split ? std::max(1, (count - 1 + MaxIsotherms - 2) / (MaxIsotherms - 1)) : 1;
  for (int part = 0; part < parts; ++part) {
    const auto from = static_cast<std::size_t>(part * (MaxIsotherms - 1));
    const std::size_t to = std::min(from + MaxIsotherms - 1, kept.size() - 1);
    PlannedPart planned;
    planned.summary.folder = options.split ? joinPath(out, "part" + std::to_string(part + 1)) : out;
    planned.summary.isotherms = static_cast<int>(to - from + 1);
    planned.summary.lowest = plan.isotherms[kept[from]].facts.nominal;
    planned.summary.highest = plan.isotherms[kept[to]].facts.nominal;
    for (std::size_t p = from; p <= to; ++p) {
      IsothermSummary& isotherm = plan.isotherms[kept[p]];
      if (isotherm.partCount == 0) isotherm.firstPart = part + 1;
      ++isotherm.partCount;
      planned.isotherms.push_back(kept[p]);
    }
    plan.parts.push_back(std::move(planned));
  }
}

Planner::Outcome Planner::finish() && {
  Outcome outcome;
  if (kept.empty()) {
    std::string files = shownName(options.files.front());
    if (options.files.size() > 1) files = "korvenal-import";
    outcome.problem = files + ": no isotherm found: no " + std::to_string(options.minPoints) +
                      " or more rows in a row within " + decimalText(options.tolerance) +
                      " K of one temperature whose field moves by more than " + reversalText();
    return outcome;
  }
  // Ascending in temperature; of equal ones, the one read first first.
  std::stable_sort(kept.begin(), kept.end(), [&](std::size_t a, std::size_t b) {
    return plan.isotherms[a].facts.nominal < plan.isotherms[b].facts.nominal;
  });
  if (std::string problem = chooseFields(); !problem.empty()) {
    outcome.problem = std::move(problem);
    return outcome;
  }
  if (std::string problem = chooseSweepSign(); !problem.empty()) {
    outcome.problem = std::move(problem);
    return outcome;
  }
  layOutParts();
  outcome.plan = std::move(plan);
  return outcome;
}

WholePlan planImport(const ImportOptions& options, const std::vector<std::string>& files,
                     const MassSummary& mass, std::vector<MeasuredIsotherm> isotherms) {
  WholePlan whole;
  Planner planner(options);
  for (const std::string& file : files) planner.addFile(file);
  planner.useMass(mass);
  for (MeasuredIsotherm& isotherm : isotherms) {
    Added added = planner.add(std::move(isotherm));
    if (!added.problem.empty()) {
      whole.outcome.problem = std::move(added.problem);
      return whole;
    }
    if (added.kept) {
      whole.branches.resize(static_cast<std::size_t>(*added.kept) + 1);
      whole.branches.back() = std::move(added.points);
    }
  }
  whole.outcome = std::move(planner).finish();
  if (whole.outcome.plan) whole.branches.resize(whole.outcome.plan->isotherms.size());
  return whole;
}

}  // namespace korvenal::import

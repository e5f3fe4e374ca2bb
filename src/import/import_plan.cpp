/*
 * Turns isotherms found by a reader into an ImportPlan. Planner::add examines one isotherm at a
 * time, settles repeats as --repeat says and keeps the survivors' indices in kept and keptAt, and
 * with --demag also their internal fields. finish then sorts the kept isotherms by temperature and
 * derives, in this order, the parts, the per-part grids, the table fields and the sweep direction,
 * stopping at the first problem. planImport drives a Planner over isotherms already in memory and
 * collects the branches it hands back, indexed like the plan's isotherms.
 */
#include "import/import_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "import/field_grid.h"
#include "import/korvenal_layout.h"
#include "import/number_text.h"
#include "import/staging.h"
#include "import/temperature_steps.h"

namespace korvenal::import {

namespace {

std::string decimalText(double value) {
  char text[32];
  // %.10g gives up to ten significant digits without trailing zeros, here for the tolerance in the
  // no-isotherm message.
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

}  // namespace

// Copies the options examineGroup needs into settings; the mass is added later by useMass.
Planner::Planner(const ImportOptions& chosen) : options(chosen) {
  settings.minPoints = options.minPoints;
  settings.branch = options.branch;
  settings.demag = options.demag;
}

// Files are numbered from 0 in the order added; the returned index is what MeasuredIsotherm::file
// must hold.
int Planner::addFile(const std::string& name) {
  plan.files.push_back(name);
  return static_cast<int>(plan.files.size()) - 1;
}

void Planner::useMass(const MassSummary& mass) {
  plan.mass = mass;
  // add copies settings for each isotherm, so the mass must be set before the isotherms it should
  // affect.
  settings.massGrams = mass.exactGrams;
}

std::string Planner::where(std::size_t isotherm) const {
  const IsothermSummary& summary = plan.isotherms[isotherm];
  return whereText(plan.files[static_cast<std::size_t>(summary.file)], summary.facts.firstLine);
}

// The kept isotherms measured at the temperature of `facts` (no further apart
// than their scatter allows; for isotherms made on a grid of temperatures,
// only one at the same temperature), the one read first first.
std::vector<std::size_t> Planner::repeatsOf(const IsothermFacts& facts, bool tabulated) const {
  std::vector<std::size_t> repeats;
  if (tabulated) {
    // A tabulated isotherm matches only an exactly equal nominal temperature, looked up in keptAt.
    const auto [from, to] = keptAt.equal_range(facts.nominal);
    for (auto at = from; at != to; ++at) repeats.push_back(at->second);
    return repeats;
  }
  const TemperatureSpread spread{facts.nominal, facts.scatter};
  // Otherwise every kept isotherm is compared through differentTemperatures, so the cost grows
  // with the number kept.
  for (const std::size_t index : kept) {
    const IsothermFacts& other = plan.isotherms[index].facts;
    if (!differentTemperatures(spread, {other.nominal, other.scatter})) repeats.push_back(index);
  }
  return repeats;
}

std::string Planner::repeatText(const IsothermFacts& facts, const IsothermSummary& first) const {
  return "the isotherm at " + isothermName(facts) + " repeats the isotherm at " + isothermName(first.facts) +
         " of " + shownName(plan.files[static_cast<std::size_t>(first.file)]) +
         ": their temperatures lie no further apart than the larger of 0.05 K and three times their rows' "
         "scatter; give --repeat first or --repeat last to keep one of them";
}

std::string Planner::tooManyText(double nominal) const {
  // kept already includes the new isotherm, so the count shown is its own, one past the limit.
  return "isotherm " + std::to_string(kept.size()) + " (at " + temperatureText(nominal) +
         " K) begins here: korvenal reads at most " + countText(MaxIsotherms) +
         " from one control file; --split writes DIR/part1, DIR/part2, ... of at most " +
         countText(MaxIsotherms) + " each, neighbouring parts sharing one isotherm";
}

void Planner::forgetKept(std::size_t index) {
  // Several kept isotherms can share one nominal temperature. Only the entry holding this index is
  // erased, and the loop returns at once because the erased iterator is no longer valid.
  const auto [from, to] = keptAt.equal_range(plan.isotherms[index].facts.nominal);
  for (auto at = from; at != to; ++at) {
    if (at->second != index) continue;
    keptAt.erase(at);
    return;
  }
}

// Every isotherm with an isotherm verdict is recorded, kept or not, so its index is its place
// among those recorded.
std::size_t Planner::record(const IsothermSummary& isotherm) {
  plan.isotherms.push_back(isotherm);
  return plan.isotherms.size() - 1;
}

Added Planner::add(MeasuredIsotherm measured) {
  Added added;
  const int file = measured.file;
  const std::string& fileName = plan.files[static_cast<std::size_t>(file)];
  SweepSettings chosen = settings;
  // A tabulated isotherm is taken whole: two points suffice and its branch is the first numbered
  // one, whatever the options say.
  if (measured.tabulated) {
    chosen.minPoints = 2;
    chosen.branch = {BranchKind::Numbered, 1};
  }
  // The rows are moved into examineGroup, so the planner holds none of them afterwards.
  GroupResult result = examineGroup(std::move(measured.rows), measured.median, chosen);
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
  // Rows left out as drifting are counted with settling rows even for a kept isotherm.
  added.settling = result.facts.drifting;
  IsothermSummary isotherm;
  isotherm.facts = result.facts;
  isotherm.file = file;
  const double nominal = isotherm.facts.nominal;
  const std::vector<std::size_t> repeats = repeatsOf(isotherm.facts, measured.tabulated);
  if (!repeats.empty()) {
    switch (options.repeat) {
      case Repeat::Refuse:
        // Refuse stops the import, naming the first repeat found among the kept isotherms.
        added.problem = whereText(fileName, isotherm.facts.firstLine) +
                        repeatText(isotherm.facts, plan.isotherms[repeats.front()]);
        return added;
      case Repeat::First:
        // With --repeat first the newcomer is recorded as NotKept, pointing at the first repeat,
        // and no branch is handed back.
        isotherm.fate = Fate::NotKept;
        isotherm.other = static_cast<int>(repeats.front());
        record(isotherm);
        return added;
      case Repeat::Last:
        for (const std::size_t other : repeats) {
          plan.isotherms[other].fate = Fate::Replaced;
          // plan.isotherms.size() is the index record gives the newcomer below, so each replaced
          // isotherm points at its replacement. Its entries in kept, keptAt and internalFields are
          // all removed.
          plan.isotherms[other].other = static_cast<int>(plan.isotherms.size());
          std::erase(kept, other);
          forgetKept(other);
          internalFields.erase(other);
        }
        break;
    }
  }
  const std::size_t index = record(isotherm);
  kept.push_back(index);
  keptAt.emplace(nominal, index);
  // Beyond MaxIsotherms kept, without --split, the import stops at the isotherm that crossed the
  // limit.
  if (static_cast<int>(kept.size()) > MaxIsotherms && !options.split) {
    added.problem = where(index) + tooManyText(nominal);
    return added;
  }
  added.kept = static_cast<std::int32_t>(index);
  if (options.demag) {
    std::vector<float>& fields = internalFields[index];
    // With --demag the branch's fields are copied for chooseGrids, because the points themselves
    // are moved out to the caller.
    for (const BranchPoint& point : result.points) fields.push_back(point.field);
  }
  added.points = std::move(result.points);
  return added;
}

// The kept isotherm whose branch ends lowest (of equal ones, the lowest in
// temperature).
std::size_t Planner::lowestTop() const {
  // Ties keep the earlier entry in kept; finish sorts kept by temperature before this runs, so of
  // equal tops the coldest wins.
  std::size_t lowest = kept.front();
  for (const std::size_t index : kept) {
    if (plan.isotherms[index].facts.highestField < plan.isotherms[lowest].facts.highestField) lowest = index;
  }
  return lowest;
}

// The table fields given, each one within reach of every branch (its top
// plus 0.01 T) and, with --demag, not below where the integrals start.
std::string Planner::checkGivenFields(std::size_t lowest) {
  const IsothermFacts& facts = plan.isotherms[lowest].facts;
  const double reach = fieldReach(facts.highestField);
  for (const float field : plan.fields) {
    // The first field out of reach ends the check and marks it as a usage error.
    if (static_cast<double>(field) > reach) {
      plan.usage = true;
      return "--fields: " + numberText(field) + " T lies beyond " +
             threeDecimals(static_cast<double>(facts.highestField)) +
             " T, the lowest branch top (the isotherm at " + isothermName(facts) + " of " +
             shownName(plan.files[static_cast<std::size_t>(plan.isotherms[lowest].file)]) +
             "): korvenal would repeat the value at that top";
    }
    // startField reads the grids, so this check needs chooseGrids to have run.
    if (options.demag && static_cast<double>(field) < startField()) {
      plan.usage = true;
      return "--fields: " + numberText(field) + " T lies below " + gridStartText() +
             " T, where the integrals start with --demag: the lowest internal field every isotherm reaches "
             "above "
             "zero";
    }
  }
  return {};
}

// Where the integrals start, tesla: zero, or with --demag the latest start of
// the parts' grids (the table fields are those of every part).
double Planner::startField() const {
  double start = 0.0;
  for (const PlannedPart& part : plan.parts) {
    // Grid starts are in oersted and the result is in tesla; without grids the start stays 0.
    if (part.summary.grid) start = std::max(start, part.summary.grid->start / OerstedPerTesla);
  }
  return start;
}

std::string Planner::gridStartText() const { return fourDecimals(startField()); }

// 0.5 T and every whole tesla every kept branch reaches within 0.01 T (with
// --demag, from where the integrals start), at most 20.
std::string Planner::chooseFields() {
  const std::size_t lowest = lowestTop();
  if (!options.fields.empty()) {
    // Given fields are taken in the order given, narrowed to float, and then checked against the
    // data.
    for (const double field : options.fields) plan.fields.push_back(static_cast<float>(field));
    plan.fieldsGiven = true;
    return checkGivenFields(lowest);
  }
  const IsothermFacts& facts = plan.isotherms[lowest].facts;
  const double reach = fieldReach(facts.highestField);
  // Default fields run from FirstDefaultField through nextDefaultField while within reach of the
  // lowest top and until MaxFields are held. Those below where the integrals start are skipped but
  // still advance the walk.
  for (float field = FirstDefaultField; static_cast<double>(field) <= reach && plan.fields.size() < MaxFields;
       field = nextDefaultField(field)) {
    if (static_cast<double>(field) >= startField()) plan.fields.push_back(field);
  }
  if (!plan.fields.empty()) return {};
  if (options.demag) {
    return where(lowest) + "no table field: with --demag the integrals start at " + gridStartText() +
           " T internal field, and the branch of the isotherm at " + isothermName(facts) + " reaches only " +
           threeDecimals(static_cast<double>(facts.highestField)) + " T; give the fields with --fields";
  }
  return where(lowest) + "no table field: the branch of the isotherm at " + isothermName(facts) +
         " reaches only " + threeDecimals(static_cast<double>(facts.highestField)) +
         " T, less than 0.5 T; give the fields with --fields";
}

// With --demag, one grid of internal fields for the isotherms of each part
// (each output korvenal runs on).
std::string Planner::chooseGrids() {
  if (!options.demag) return {};
  for (PlannedPart& part : plan.parts) {
    std::vector<std::vector<float>> branches;
    // latest serves only to name an isotherm in the error: the one whose lowestField is highest.
    std::size_t latest = part.isotherms.front();  // the isotherm whose internal field rises above zero last
    for (const std::size_t index : part.isotherms) {
      // An isotherm shared by two parts feeds both grids, so internalFields may be cleared only
      // after the last part.
      branches.push_back(internalFields[index]);
      if (plan.isotherms[index].facts.lowestField > plan.isotherms[latest].facts.lowestField) latest = index;
    }
    FieldGrid grid = sharedGrid(branches);
    // sharedGrid returns fewer than two fields when the branches share no stretch, or only its
    // top.
    if (!grid.usable()) {
      const IsothermFacts& facts = plan.isotherms[latest].facts;
      return where(latest) +
             "with --demag the isotherms share no stretch of internal field: the isotherm at " +
             isothermName(facts) + " rises above zero internal field only at " +
             fourDecimals(grid.start / OerstedPerTesla) + " T, and the lowest top is " +
             fourDecimals(grid.top / OerstedPerTesla) + " T";
    }
    part.summary.grid = std::move(grid);
  }
  // Once each part holds its grid, the internal fields are no longer needed.
  internalFields.clear();
  return {};
}

// One sweep direction for the control file: with --segment K every K-th
// segment must run the same way. `ascending` holds the kept isotherms.
std::string Planner::chooseSweepSign() {
  const std::size_t first = kept.front();
  const IsothermSummary& firstOne = plan.isotherms[first];
  // The first kept isotherm, the coldest after sorting, sets the sign; any other direction is an
  // error.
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
  // Neighbouring parts share one isotherm, so each part after the first adds MaxIsotherms - 1 new
  // ones. With MaxIsotherms at 100, as the comments give: 100 isotherms make 197 / 99 = 1 part.
  // 101 isotherms make 198 / 99 = 2, the first holding indices 0 to 99 and the second 99 and 100.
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
      // firstPart counts from 1 and is set on the isotherm's first part only; partCount reaches 2
      // for a shared isotherm.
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
    // With several inputs the message names the program rather than one file.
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
  // Order matters: grids are chosen per part, so parts come first, and chooseFields reads the
  // grids through startField.
  layOutParts();
  if (std::string problem = chooseGrids(); !problem.empty()) {
    outcome.problem = std::move(problem);
    return outcome;
  }
  if (std::string problem = chooseFields(); !problem.empty()) {
    outcome.problem = std::move(problem);
    // Only a problem with the fields can be a usage error.
    outcome.usage = plan.usage;
    return outcome;
  }
  if (std::string problem = chooseSweepSign(); !problem.empty()) {
    outcome.problem = std::move(problem);
    return outcome;
  }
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
      // The newly kept isotherm has the highest index so far, so growing the vector to it and
      // filling the last slot stores its branch. Slots of isotherms not kept stay empty, while a
      // replaced one keeps its branch for the executor to skip.
      whole.branches.resize(static_cast<std::size_t>(*added.kept) + 1);
      whole.branches.back() = std::move(added.points);
    }
  }
  whole.outcome = std::move(planner).finish();
  // Isotherms recorded after the last kept one get empty branches too, so branches matches
  // plan.isotherms in length.
  if (whole.outcome.plan) whole.branches.resize(whole.outcome.plan->isotherms.size());
  return whole;
}

}  // namespace korvenal::import

/*
 * Writes a planned import into the staging folder: each part's folder when split, the data file of
 * every kept branch the feed delivers, then one control file per part. Executor holds the plan,
 * options and staging by reference and fills one Execution. The first failure records its message
 * through fail() and ends the run, so no later file is written.
 */
#include "import/import_executor.h"

#include <algorithm>

#include "import/column_plan.h"
#include "import/field_grid.h"
#include "import/korvenal_files.h"
#include "import/korvenal_layout.h"
#include "import/thinning.h"

namespace korvenal::import {

namespace {

class Executor {
 public:
  Executor(const ImportPlan& planned, const ImportOptions& chosen, Staging& folder)
      : plan(planned), options(chosen), staging(folder) {}

  Execution run(const BranchFeed& branches) {
    result.written.resize(plan.isotherms.size());
    result.interpolated.resize(plan.parts.size());
    // Folders are made before any data file so that every file written later has a place.
    if (!makePartFolders()) return result;
    std::int32_t index = 0;
    std::vector<BranchPoint> points;
    while (branches.next(index, points, result.problem)) {
      // An isotherm marked Replaced by --repeat last after its branch was handed back is still
      // fed, and is skipped here.
      if (plan.isotherms[static_cast<std::size_t>(index)].fate != Fate::Kept) continue;
      if (!writeIsotherm(static_cast<std::size_t>(index), points)) return result;
    }
    // The feed returns false both after its last branch and when one cannot be read back; a set
    // problem tells the two apart.
    if (!result.problem.empty()) return result;
    for (std::size_t part = 0; part < plan.parts.size(); ++part) {
      std::vector<double> nominals;
      for (const std::size_t isotherm : plan.parts[part].isotherms)
        nominals.push_back(plan.isotherms[isotherm].facts.nominal);
      // Each part's control file lists the nominal temperatures of its isotherms in the part's
      // order, with the shared mass, table fields and sweep sign.
      const std::string text = controlFileText(plan.mass.grams, plan.fields, plan.sweepSign, nominals);
      if (!writeFile(part, ControlFileName, text)) return result;
    }
    return result;
  }

 private:
  bool fail(std::string message) {
    result.problem = std::move(message);
    return false;
  }

  std::string partFolder(std::size_t part) const {
    // Folder names count parts from 1, so part 0 is written to part1.
    return options.split ? joinPath(staging.folder(), "part" + std::to_string(part + 1)) : staging.folder();
  }

  bool makePartFolders() {
    if (!options.split) return true;
    for (std::size_t part = 0; part < plan.parts.size(); ++part) {
      const std::string folder = partFolder(part);
      if (const os::Status made = staging.makeFolder(folder); made != os::Status::Ok)
        return fail(shownName(plan.parts[part].summary.folder) + ": cannot be made: " + statusText(made));
    }
    return true;
  }

  bool writeFile(std::size_t part, const std::string& name, const std::string& bytes) {
    const os::Status written = staging.writeFile(joinPath(partFolder(part), name), bytes);
    if (written == os::Status::Ok) return true;
    return fail(joinPath(plan.parts[part].summary.folder, name) +
                ": cannot be written: " + statusText(written));
  }

  // Puts a branch onto each of its parts' grids (with --demag), thins it
  // when it is longer than korvenal keeps and writes its data files.
  bool writeIsotherm(std::size_t index, const std::vector<BranchPoint>& measured) {
    const IsothermSummary& isotherm = plan.isotherms[index];
    // firstPart counts from 1. An isotherm on the boundary of two neighbouring parts has partCount
    // 2, so it is written into each, each time on that part's own grid.
    const auto firstPart = static_cast<std::size_t>(isotherm.firstPart - 1);
    for (std::size_t part = firstPart; part < firstPart + static_cast<std::size_t>(isotherm.partCount);
         ++part) {
      const std::optional<FieldGrid>& grid = plan.parts[part].summary.grid;
      Regridded regridded;
      if (grid) {
        regridded = ontoGrid(measured, grid->fields);
        result.interpolated[part] += regridded.interpolated;
      }
      // Only the first part's write fills the isotherm's WrittenBranch, so a shared isotherm is
      // reported once.
      const std::string text = dataText(isotherm, grid ? regridded.points : measured,
                                        part == firstPart ? &result.written[index] : nullptr);
      // The interpolated count of a regridded branch is noted for the first part only, like the
      // rest of WrittenBranch.
      if (grid && part == firstPart) result.written[index].interpolated = regridded.interpolated;
      if (!writeFile(part, dataFileName(isotherm.facts.nominal), text)) return false;
    }
    return true;
  }

  // The data file of a branch, thinned when it is longer than korvenal
  // keeps; what was written noted in `written`, when given.
  std::string dataText(const IsothermSummary& isotherm, const std::vector<BranchPoint>& points,
                       WrittenBranch* written) const {
    std::vector<double> fields;
    fields.reserve(points.size());
    // Fields go in as tableField converts them, so thinning and the reported gap and end fields
    // use the values the table is written with.
    for (const BranchPoint& point : points) fields.push_back(static_cast<double>(tableField(point.field)));
    std::vector<double> tableFields;
    for (const float field : plan.fields) tableFields.push_back(static_cast<double>(field));
    // thinBranch returns the indices of the points chosen, with MaxPoints as its limit; the
    // summary below reads its first and last.
    const std::vector<int> chosen = thinBranch(fields, tableFields, MaxPoints);
    if (written != nullptr) {
      written->points = static_cast<int>(chosen.size());
      written->largestGap = largestGap(fields, chosen);
      written->firstField = static_cast<float>(fields[static_cast<std::size_t>(chosen.front())]);
      written->lastField = static_cast<float>(fields[static_cast<std::size_t>(chosen.back())]);
    }
    DataFileSource source;
    source.file = plan.files[static_cast<std::size_t>(isotherm.file)];
    source.facts = &isotherm.facts;
    source.massMilligrams = plan.mass.milligrams;
    source.demag = options.demag;
    // The error column is written when any point of the branch has an error.
    source.withError =
        std::any_of(points.begin(), points.end(), [](const BranchPoint& p) { return p.hasError; });
    source.texts = &texts;
    return dataFileText(source, points, chosen);
  }

  const ImportPlan& plan;
  const ImportOptions& options;
  Staging& staging;
  Execution result;
  mutable NumberTexts texts;  // the texts of recent numbers, a cache only
};

}  // namespace

Execution executePlan(const ImportPlan& plan, const ImportOptions& options, const BranchFeed& branches,
                      Staging& staging) {
  // A fresh Executor serves each call, so nothing carries over from one plan to the next.
  return Executor(plan, options, staging).run(branches);
}

}  // namespace korvenal::import

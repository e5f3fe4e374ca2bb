/*
 * Runs one import from start to end: a staging folder is opened beside DIR, every FILE is read
 * through an InputReader that hands each isotherm back to this run as its IsothermSink, and `take`
 * passes it to the planner and appends the kept branch to a store file inside the staging folder.
 * Once all files are read, the planner finishes, the store is rewound and replayed into
 * `executePlan`, and staging puts the folder in DIR's place. Every failure goes through `failed`,
 * which removes the store and discards the staging folder. `reportOf` then merges the plan and
 * what execution wrote into the summary's report.
 */
#include "import/import_run.h"

#include "import/branch_store.h"
#include "import/import_executor.h"
#include "import/import_plan.h"
#include "import/input_reader.h"
#include "import/korvenal_layout.h"
#include "import/number_text.h"
#include "import/staging.h"
#include "runtime/program.h"

namespace korvenal::import {

namespace {

// The store's file name, joined to the staging folder; it is removed before the folder takes DIR's
// place.
constexpr char StoreName[] = "branches.tmp";

// The summary's view of what was planned and written.
ImportReport reportOf(ImportPlan plan, std::vector<FileSummary> files,
                      const std::vector<WrittenBranch>& written,
                      const std::vector<std::int64_t>& interpolated, const ImportOptions& options) {
  ImportReport report;
  report.files = std::move(files);
  report.isotherms = std::move(plan.isotherms);
  // `written` is indexed by isotherm position and `interpolated` (below) by part position, so each
  // must hold an entry for every planned isotherm or part.
  for (std::size_t i = 0; i < report.isotherms.size(); ++i) {
    IsothermSummary& isotherm = report.isotherms[i];
    isotherm.written = written[i].points;
    isotherm.interpolated = written[i].interpolated;
    isotherm.largestGap = written[i].largestGap;
    isotherm.firstField = written[i].firstField;
    isotherm.lastField = written[i].lastField;
    // `isotherm.file` indexes `report.files`; each file's summary collects the positions of its
    // isotherms in plan order.
    report.files[static_cast<std::size_t>(isotherm.file)].isotherms.push_back(static_cast<int>(i));
  }
  report.mass = plan.mass;
  report.fields = std::move(plan.fields);
  report.fieldsGiven = plan.fieldsGiven;
  report.sweepSign = plan.sweepSign;
  report.branch = options.branch;
  report.demag = options.demag;
  report.repeat = options.repeat;
  report.split = options.split;
  // `plan` is taken by value, so its part summaries can be moved out.
  for (PlannedPart& part : plan.parts) report.parts.push_back(std::move(part.summary));
  for (std::size_t part = 0; part < report.parts.size(); ++part)
    report.parts[part].interpolated = interpolated[part];
  report.nullDevice = os::systemDevicePath(os::SystemDevice::Null);
  return report;
}

// The import's steps: every FILE read and its isotherms planned, their
// branches kept aside beside DIR; then the plan carried out there and the
// folder put in DIR's place.
class ImportRun final : private IsothermSink {
 public:
  ImportRun(const ImportOptions& chosen, os::Os& seam)
      : options(chosen), system(seam), staging(seam), store(seam), planner(chosen), reader(chosen, seam) {}

  RunOutput run() {
    std::string problem;
    // Staging comes first because the store lives inside the staging folder; with `--force` an
    // existing DIR with files may be used.
    if (!staging.begin(options.out, options.force, problem)) return failed(problem);
    if (const os::Status made = store.create(joinPath(staging.folder(), StoreName)); made != os::Status::Ok)
      return failed(outFolder() + ": cannot write into the folder beside it: " + statusText(made));
    // Registered with staging, so the store's file is also removed when staging stops early.
    staging.removeOnStop(joinPath(staging.folder(), StoreName));
    for (const std::string& file : options.files) {
      files.emplace_back();
      // `planner.addFile` gives the file's index before any of its isotherms arrive. The summary
      // is appended first so the reader can fill it, and `*this` receives `useMass` and `take`
      // calls while the file is read.
      if (problem = reader.read(file, planner.addFile(file), files.back(), *this); !problem.empty())
        return failed(problem);
    }
    // parseArguments sets `table.density` only for `--density` and drops `demag` when `--demag` is
    // absent. So this catches `--density` alone when no input held a magnetisation in A/m to
    // convert. `usage` makes `failed` return status 2.
    if (options.table.density && !options.demag && !reader.densityUsed()) {
      usage = true;
      return failed(
          "--demag N and --density RHO go together (--density alone converts a magnetisation in A/m)");
    }
    // The planner is consumed here and is not used again.
    Planner::Outcome planned = std::move(planner).finish();
    if (planned.usage) return failed(planned.problem, exit_status::Usage);
    if (!planned.plan) return failed(planned.problem);
    // Rewound so `storedBranches` replays the branches from the first one `take` stored, in the
    // order they were added.
    if (const os::Status rewound = store.rewind(); rewound != os::Status::Ok)
      return failed(outFolder() + ": cannot read back what was written beside it: " + statusText(rewound));
    const Execution execution = executePlan(*planned.plan, options, storedBranches(), staging);
    if (!execution.problem.empty()) return failed(execution.problem);
    // Removed before `finish`, so the store's file never ends up in DIR.
    store.remove();
    if (!staging.finish(problem)) return failed(problem);
    std::vector<std::string> removed;
    // Earlier outputs are removed only after the new folder is in place, and only with `--force`;
    // the paths removed go into the report.
    if (options.force) {
      if (problem = removeEarlierOutputs(*planned.plan, removed); !problem.empty()) return failed(problem);
    }
    RunOutput output;
    output.warnings = reader.massWarning();
    output.report = reportOf(std::move(*planned.plan), std::move(files), execution.written,
                             execution.interpolated, options);
    output.report.removed = std::move(removed);
    return output;
  }

 private:
  std::string outFolder() const { return shownName(withoutTrailingSeparators(options.out)); }

  // Nothing left behind; status 1 with "message\n", or 2 (a usage error) with
  // the program's name, `message` and the usage line.
  RunOutput failed(const std::string& message, int status = exit_status::Failure) {
    // Both cleanups run on every failure, whichever step failed.
    store.remove();
    staging.discard();
    RunOutput output;
    // A usage error noted by this run or by the reader overrides `status`; the planner's usage
    // errors pass `exit_status::Usage` explicitly instead.
    output.status = usage || reader.usageError() ? exit_status::Usage : status;
    output.err = output.status == exit_status::Usage ? std::string(programInfo().name) + ": " + message +
                                                           "\n" + std::string(programInfo().usage)
                                                     : message + "\n";
    return output;
  }

  BranchFeed storedBranches() {
    // Called once per branch by the executor: true while a branch is read, false at the end or on
    // a failed read, which also sets `problem`. The lambda captures `this`, so the feed must not
    // outlive the run.
    return {[this](std::int32_t& isotherm, std::vector<BranchPoint>& points, std::string& problem) {
      const BranchStore::Read read = store.next(isotherm, points);
      if (read == BranchStore::Read::Failed)
        problem = outFolder() + ": cannot read back what was written beside it";
      return read == BranchStore::Read::Branch;
    }};
  }

  // With --force: korvenal's table and the report's files an earlier run
  // left in the folders written, which would describe other data.
  std::string removeEarlierOutputs(const ImportPlan& plan, std::vector<std::string>& removed) {
    for (const PlannedPart& part : plan.parts) {
      for (const std::string& name : earlierOutputNames()) {
        const std::string path = joinPath(part.summary.folder, name);
        // Names that are missing, or that are not regular files, are skipped. The first removal
        // that fails stops the loop, and `removed` keeps the paths already gone.
        if (system.typeOfName(path.c_str()) != os::NameType::RegularFile) continue;
        if (const os::Status gone = system.removeFile(path.c_str()); gone != os::Status::Ok)
          return shownName(path) + ": an earlier run's output cannot be removed: " + statusText(gone);
        removed.push_back(path);
      }
    }
    return {};
  }

  void useMass(const MassSummary& mass) override { planner.useMass(mass); }

  // Hands one isotherm to the planner and keeps its branch aside.
  Taken take(MeasuredIsotherm isotherm) override {
    Added added = planner.add(std::move(isotherm));
    Taken taken{added.settling, std::move(added.problem)};
    // The settling count is returned even when nothing is stored: on a problem, or when the
    // planner did not keep the isotherm's branch.
    if (!taken.problem.empty() || !added.kept) return taken;
    if (const os::Status stored = store.add(*added.kept, added.points); stored != os::Status::Ok)
      taken.problem = outFolder() + ": cannot write into the folder beside it: " + statusText(stored);
    return taken;
  }

  const ImportOptions& options;
  os::Os& system;
  Staging staging;
  BranchStore store;
  Planner planner;
  InputReader reader;
  std::vector<FileSummary> files;
  bool usage = false;  // the failure is a usage error
};

}  // namespace

// A temporary run whose `run` is called once.
RunOutput runImport(const ImportOptions& options, os::Os& system) { return ImportRun(options, system).run(); }

}  // namespace korvenal::import

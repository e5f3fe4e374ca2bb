#include "import/import_run.h"

#include <optional>

#include "import/branch_store.h"
#include "import/export_reader.h"
#include "import/import_executor.h"
#include "import/import_plan.h"
#include "import/korvenal_layout.h"
#include "import/number_text.h"
#include "import/sample_mass.h"
#include "import/staging.h"
#include "import/temperature_group.h"
#include "import/temperature_steps.h"
#include "runtime/name_suggestions.h"
#include "runtime/program.h"
#include "runtime/regular_file_reader.h"

namespace korvenal::import {

namespace {

constexpr char StoreName[] = "branches.tmp";

std::string where(const std::string& file, std::int64_t line) {
  return shownName(file) + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": ";
}

std::string openProblem(const RegularFileReader& file) {
  switch (file.type()) {
    case os::NameType::Missing:
      return "no such file";
    case os::NameType::Folder:
      return "is a folder, not an export";
    case os::NameType::Fifo:
    case os::NameType::Device:
      return "is not a regular file (a FIFO or a device): not opened";
    default:
      return "cannot be opened: " + statusText(file.status());
  }
}

void noteColumns(FileSummary& file, const ColumnPlan& plan) {
  file.temperatureColumn = plan.temperature.name;
  file.fieldColumn = plan.field.name;
  file.momentColumn = plan.moment.name;
  file.errorColumn = plan.error.name;
  file.fallbackColumn = plan.momentFallback.name;
  file.fallbackErrorColumn = plan.errorFallback.name;
  file.lastColumn = plan.momentLast.name;
  file.lastErrorColumn = plan.errorLast.name;
}

void noteCounts(FileSummary& file, const RowCounts& counts) {
  file.rowsRead = counts.read;
  file.measurements = counts.measurements;
  file.notes = counts.notes;
  file.fallbackRows = counts.fromFallback;
  file.lastRows = counts.fromLast;
}

// A file whose rows have temperatures and fields but no moment at all.
std::string noMomentText(const ColumnPlan& plan, std::int64_t rows) {
  std::string columns = "\"" + shownText(plan.moment.name) + "\"";
  if (plan.momentFallback.present()) columns += " and \"" + shownText(plan.momentFallback.name) + "\"";
  return "no moment: " + columns + (plan.momentFallback.present() ? " hold" : " holds") +
         " no number on any of the " + countOf(rows, "row", "rows") +
         " with a temperature and a field; name the moment's column with --moment-column";
}

// The summary's view of what was planned and written.
ImportReport reportOf(ImportPlan plan, std::vector<FileSummary> files,
                      const std::vector<WrittenBranch>& written,
                      const std::vector<std::int64_t>& interpolated, const ImportOptions& options) {
  ImportReport report;
  report.files = std::move(files);
  report.isotherms = std::move(plan.isotherms);
  for (std::size_t i = 0; i < report.isotherms.size(); ++i) {
    IsothermSummary& isotherm = report.isotherms[i];
    isotherm.written = written[i].points;
    isotherm.interpolated = written[i].interpolated;
    isotherm.largestGap = written[i].largestGap;
    isotherm.firstField = written[i].firstField;
    isotherm.lastField = written[i].lastField;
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
  for (PlannedPart& part : plan.parts) report.parts.push_back(std::move(part.summary));
  for (std::size_t part = 0; part < report.parts.size(); ++part)
    report.parts[part].interpolated = interpolated[part];
  report.nullDevice = os::systemDevicePath(os::SystemDevice::Null);
  return report;
}

// The import's steps: every FILE read and its isotherms planned, their
// branches kept aside beside DIR; then the plan carried out there and the
// folder put in DIR's place.
class ImportRun {
 public:
  ImportRun(const ImportOptions& chosen, os::Os& seam)
      : options(chosen),
        system(seam),
        staging(seam),
        store(seam),
        planner(chosen),
        mass(chosen.mass, chosen.massOverride) {}

  RunOutput run() {
    std::string problem;
    if (!staging.begin(options.out, options.force, problem)) return failed(problem);
    if (const os::Status made = store.create(joinPath(staging.folder(), StoreName)); made != os::Status::Ok)
      return failed(outFolder() + ": cannot write into the folder beside it: " + statusText(made));
    staging.removeOnStop(joinPath(staging.folder(), StoreName));
    for (const std::string& file : options.files) {
      if (problem = readFile(file); !problem.empty()) return failed(problem);
    }
    Planner::Outcome planned = std::move(planner).finish();
    if (planned.usage)
      return failed(std::string("korvenal-import: ") + planned.problem + "\n" + UsageLine,
                    exit_status::Usage);
    if (!planned.plan) return failed(planned.problem);
    if (const os::Status rewound = store.rewind(); rewound != os::Status::Ok)
      return failed(outFolder() + ": cannot read back what was written beside it: " + statusText(rewound));
    const Execution execution = executePlan(*planned.plan, options, storedBranches(), staging, system);
    if (!execution.problem.empty()) return failed(execution.problem);
    store.remove();
    if (!staging.finish(problem)) return failed(problem);
    std::vector<std::string> removed;
    if (options.force) {
      if (problem = removeEarlierOutputs(*planned.plan, removed); !problem.empty()) return failed(problem);
    }
    RunOutput output;
    output.warnings = mass.warning();
    output.report = reportOf(std::move(*planned.plan), std::move(files), execution.written,
                             execution.interpolated, options);
    output.report.removed = std::move(removed);
    return output;
  }

 private:
  std::string outFolder() const { return shownName(withoutTrailingSeparators(options.out)); }

  // Nothing left behind; status 1 with "message\n", or 2 with `message` as it is.
  RunOutput failed(const std::string& message, int status = exit_status::Failure) {
    store.remove();
    staging.discard();
    RunOutput output;
    output.status = status;
    output.err = status == exit_status::Failure ? message + "\n" : message;
    return output;
  }

  BranchFeed storedBranches() {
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
        if (system.typeOfName(path.c_str()) != os::NameType::RegularFile) continue;
        if (const os::Status gone = system.removeFile(path.c_str()); gone != os::Status::Ok)
          return shownName(path) + ": an earlier run's output cannot be removed: " + statusText(gone);
        removed.push_back(path);
      }
    }
    return {};
  }

  // "; did you mean run1.dat?" for a FILE that does not exist, from the
  // regular files of its folder, or nothing.
  std::string suggestions(const RegularFileReader& file, const std::string& path) {
    if (file.type() != os::NameType::Missing) return {};
    const FolderAndName parts = folderAndName(path);
    std::vector<std::string> names;
    if (!system.listFolder(parts.folder.c_str(), names)) return {};
    std::erase_if(names, [&](const std::string& name) {
      return system.typeOfName(joinPath(parts.folder, name).c_str()) != os::NameType::RegularFile;
    });
    const std::string text = didYouMean(closestNames(parts.name, names));
    return text.empty() ? text : "; " + text;
  }

  // Reads one export: its header, its mass and columns, then its isotherms
  // one at a time into the planner.
  std::string readFile(const std::string& name) {
    const int index = planner.addFile(name);
    files.push_back({});
    files.back().name = name;
    RegularFileReader file(name.c_str(), system);
    if (!file.isOpen()) return where(name, 0) + openProblem(file) + suggestions(file, name);
    LineReader lines(file);
    ExportHeader header;
    if (const std::optional<InputProblem> problem = readHeader(lines, header))
      return where(name, problem->line) + problem->message;
    if (std::string problem = mass.take(name, header); !problem.empty()) return problem;
    planner.useMass(mass.summary());
    const PlanResult columns = planColumns(header.columns, options.columns);
    if (!columns.plan) return where(name, header.columnsLine) + columns.problem;
    noteColumns(files.back(), *columns.plan);
    const RowReader rows(*columns.plan, header.delimiter);
    GroupReader groups(lines, rows, options.tolerance);
    std::string problem;
    for (GroupRead group = groups.next(); problem.empty(); group = groups.next()) {
      if (group.end == GroupsEnd::End) break;
      if (group.end == GroupsEnd::Problem) {
        problem = where(name, group.problem.line) + group.problem.message;
        break;
      }
      for (GroupPiece& piece : cutAtTemperatureSteps(std::move(group.rows), group.median)) {
        files.back().settling += piece.settlingBefore;
        if (problem.empty()) problem = plan({index, piece.median, std::move(piece.rows)});
      }
    }
    noteCounts(files.back(), groups.counts());
    if (problem.empty() && groups.counts().measurements == 0 && groups.counts().withoutMoment > 0)
      return where(name, 0) + noMomentText(*columns.plan, groups.counts().withoutMoment);
    return problem;
  }

  // Hands one isotherm to the planner and keeps its branch aside.
  std::string plan(MeasuredIsotherm isotherm) {
    FileSummary& file = files[static_cast<std::size_t>(isotherm.file)];
    Added added = planner.add(std::move(isotherm));
    file.settling += added.settling;
    if (!added.problem.empty()) return added.problem;
    if (!added.kept) return {};
    if (const os::Status stored = store.add(*added.kept, added.points); stored != os::Status::Ok)
      return outFolder() + ": cannot write into the folder beside it: " + statusText(stored);
    return {};
  }

  const ImportOptions& options;
  os::Os& system;
  Staging staging;
  BranchStore store;
  Planner planner;
  SampleMass mass;
  std::vector<FileSummary> files;
};

}  // namespace

RunOutput runImport(const ImportOptions& options, os::Os& system) { return ImportRun(options, system).run(); }

}  // namespace korvenal::import

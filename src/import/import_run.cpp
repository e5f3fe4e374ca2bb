#include "import/import_run.h"

#include <optional>

#include "import/branch_store.h"
#include "import/export_reader.h"
#include "import/import_executor.h"
#include "import/import_plan.h"
#include "import/sample_mass.h"
#include "import/staging.h"
#include "import/temperature_group.h"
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
}

void noteCounts(FileSummary& file, const RowCounts& counts) {
  file.rowsRead = counts.read;
  file.measurements = counts.measurements;
  file.notes = counts.notes;
  file.fallbackRows = counts.fromFallback;
}

// The summary's view of what was planned and written.
ImportReport reportOf(ImportPlan plan, std::vector<FileSummary> files,
                      const std::vector<WrittenBranch>& written, const ImportOptions& options) {
  ImportReport report;
  report.files = std::move(files);
  report.isotherms = std::move(plan.isotherms);
  for (std::size_t i = 0; i < report.isotherms.size(); ++i) {
    IsothermSummary& isotherm = report.isotherms[i];
    isotherm.written = written[i].points;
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
  report.nullDevice = os::systemDevicePath(os::SystemDevice::Null);
  return report;
}

// The import's steps: every FILE read and its isotherms planned, their
// branches kept aside beside DIR; then the plan carried out there and the
// folder put in DIR's place.
class ImportRun {
 public:
  ImportRun(const ImportOptions& chosen, os::Os& seam)
      : options(chosen), system(seam), staging(seam), store(seam), planner(chosen), mass(chosen.mass) {}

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
    if (!planned.plan) return failed(planned.problem);
    if (const os::Status rewound = store.rewind(); rewound != os::Status::Ok)
      return failed(outFolder() + ": cannot read back what was written beside it: " + statusText(rewound));
    const Execution execution = executePlan(*planned.plan, options, storedBranches(), staging, system);
    if (!execution.problem.empty()) return failed(execution.problem);
    store.remove();
    if (!staging.finish(problem)) return failed(problem);
    RunOutput output;
    output.report = reportOf(std::move(*planned.plan), std::move(files), execution.written, options);
    return output;
  }

 private:
  std::string outFolder() const { return shownName(withoutTrailingSeparators(options.out)); }

  RunOutput failed(const std::string& message) {
    store.remove();
    staging.discard();
    RunOutput output;
    output.status = exit_status::Failure;
    output.err = message + "\n";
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

  // Reads one export: its header, its mass and columns, then its isotherms
  // one at a time into the planner.
  std::string readFile(const std::string& name) {
    const int index = planner.addFile(name);
    files.push_back({});
    files.back().name = name;
    RegularFileReader file(name.c_str(), system);
    if (!file.isOpen()) return where(name, 0) + openProblem(file);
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
      problem = plan({index, group.median, std::move(group.rows)});
    }
    noteCounts(files.back(), groups.counts());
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

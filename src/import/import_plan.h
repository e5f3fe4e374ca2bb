// What an import will write, decided before anything is written: which of
// the isotherms found are kept (and which repeat another), the table fields,
// the sweep direction and the parts of at most 100 isotherms. The planner
// takes isotherms one at a time, as plain values, from whatever reader found
// them; it examines each (its branch, its facts) and hands the branch back
// for keeping until the plan is made, so that memory holds one isotherm's
// rows at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "import/field_grid.h"
#include "import/invocation.h"
#include "import/isotherm.h"
#include "import/summary.h"

namespace korvenal::import {

// One isotherm as a reader found it: the rows measured at one temperature,
// in the order measured, each with its temperature (K), field (Oe), moment
// (emu), optional standard error (emu) and the line of `file` it came from.
struct MeasuredIsotherm {
  int file = 0;         // which of the planner's files, counting from 0
  double median = 0.0;  // K: the median of the rows' temperatures
  std::vector<GroupRow> rows;
  // Read from a table (M(T) sweeps, a matrix) at one exact temperature: a
  // point per field in rising field, its branch the whole of it, two points
  // enough, and only an isotherm at the same nominal temperature a repeat.
  bool tabulated = false;
};

// What became of one isotherm handed to the planner.
struct Added {
  std::int64_t settling = 0;         // rows in no isotherm: a settling group, or drifting rows left out
  std::optional<std::int32_t> kept;  // the index under which `points` are to be kept for writing
  std::vector<BranchPoint> points;   // its branch, in the order measured
  std::string problem;               // "FILE:LINE: message" when the import stops here
};

// One part of the output: a folder with its control file and the isotherms
// it lists, ascending in temperature (with --demag, `summary.grid` holds the
// internal fields its isotherms share).
struct PlannedPart {
  PartSummary summary;
  std::vector<std::size_t> isotherms;  // indices into ImportPlan::isotherms
};

struct ImportPlan {
  std::vector<std::string> files;          // the inputs, in the order read
  std::vector<IsothermSummary> isotherms;  // every isotherm found, in the order read, with its fate
  MassSummary mass;
  std::vector<float> fields;  // tesla
  bool fieldsGiven = false;
  bool usage = false;  // the fields given do not fit the data: a usage error
  int sweepSign = 1;
  std::vector<PlannedPart> parts;
};

class Planner {
 public:
  explicit Planner(const ImportOptions& options);

  // A new input; its index for MeasuredIsotherm::file.
  int addFile(const std::string& name);
  // The sample mass; required before the first isotherm when correcting
  // for demagnetisation (the internal field depends on it).
  void useMass(const MassSummary& mass);
  // Examines one isotherm; a repeat is refused or kept aside as --repeat says.
  Added add(MeasuredIsotherm isotherm);

  // The plan, or "FILE:LINE: message" (or "FILE: message") when there is none.
  struct Outcome {
    std::optional<ImportPlan> plan;
    std::string problem;
    bool usage = false;  // the problem is in the command line's fields
  };
  Outcome finish() &&;

 private:
  std::string where(std::size_t isotherm) const;
  std::vector<std::size_t> repeatsOf(const IsothermFacts& facts, bool tabulated) const;
  std::string repeatText(const IsothermFacts& facts, const IsothermSummary& first) const;
  std::string tooManyText(double nominal) const;
  std::size_t record(const IsothermSummary& isotherm);
  void forgetKept(std::size_t index);
  std::size_t lowestTop() const;
  double startField() const;
  std::string gridStartText() const;
  std::string checkGivenFields(std::size_t lowest);
  std::string chooseFields();
  std::string chooseGrids();
  std::string chooseSweepSign();
  void layOutParts();

  const ImportOptions& options;
  SweepSettings settings;
  ImportPlan plan;
  std::vector<std::size_t> kept;  // the isotherms kept so far, in the order read
  // The same by nominal temperature (of equal ones, in the order read): a
  // tabulated isotherm repeats only one at its very temperature.
  std::multimap<double, std::size_t> keptAt;
  // With --demag, the internal fields of each kept isotherm's branch, for the grid.
  std::map<std::size_t, std::vector<float>> internalFields;
};

// The whole plan of isotherms already held in memory, and their branches
// (indexed as ImportPlan::isotherms; empty for those not kept).
struct WholePlan {
  Planner::Outcome outcome;
  std::vector<std::vector<BranchPoint>> branches;
};
WholePlan planImport(const ImportOptions& options, const std::vector<std::string>& files,
                     const MassSummary& mass, std::vector<MeasuredIsotherm> isotherms);

}  // namespace korvenal::import

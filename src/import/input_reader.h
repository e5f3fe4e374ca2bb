// Reads one input of an import: whether it is an export, a plain table, M(T)
// sweeps or a matrix; its mass and columns; then its isotherms, handed one at
// a time to an IsothermSink (the planner, with the branch kept aside). What
// it found about the file goes into the file's summary. The reader holds
// what one input must agree on with the others (the mass, moments per gram
// or per sample) and writes nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "import/column_plan.h"
#include "import/export_reader.h"
#include "import/import_plan.h"
#include "import/invocation.h"
#include "import/sample_mass.h"
#include "import/summary.h"
#include "import/table_import.h"
#include "import/tabulated_isotherm.h"
#include "runtime/os.h"

namespace korvenal::import {

// Where the isotherms found go.
class IsothermSink {
 public:
  // The sample mass the isotherms that follow were measured on.
  virtual void useMass(const MassSummary& mass) = 0;
  // Takes one isotherm: the rows of it left out (settling, drifting) and
  // "FILE:LINE: message" (or "PATH: message") when the import stops here.
  struct Taken {
    std::int64_t settling = 0;
    std::string problem;
  };
  virtual Taken take(MeasuredIsotherm isotherm) = 0;

 protected:
  ~IsothermSink() = default;
};

class InputReader {
 public:
  InputReader(const ImportOptions& options, os::Os& system);
  ~InputReader();
  InputReader(const InputReader&) = delete;
  InputReader& operator=(const InputReader&) = delete;

  // Reads input `name` (the sink's file `index`) into `file` and `sink`;
  // "FILE:LINE: message" when it cannot be read.
  std::string read(const std::string& name, int index, FileSummary& file, IsothermSink& sink);

  // The problem returned is a usage error (a unit or an option missing).
  bool usageError() const { return usage; }
  // A magnetisation in A/m was converted with --density.
  bool densityUsed() const { return density; }
  // The mass warning for standard error, when there is one.
  const std::string& massWarning() const { return mass.warning(); }

 private:
  struct Input;
  struct Reading;
  std::string readLayout(Reading& reading, std::unique_ptr<Input>& input, ReadRow& rows, bool& plain);
  std::string takeTable(Reading& reading, const TableColumnsResult& table, ReadRow& rows);
  std::string takeTableMass(Reading& reading, bool perMass, const std::string& what);
  std::string readIsotherms(Reading& reading, bool plain, const ReadRow& rows);
  std::string readSweepFile(Reading& reading, MeasurementReader& measurements, CurveFinder& finder);
  std::string readMatrixFile(Reading& reading, LineReader& lines);
  std::string hand(Reading& reading, const TabulatedIsotherm& isotherm);
  std::string suggestions(os::NameType type, const std::string& path);

  const ImportOptions& options;
  os::Os& system;
  SampleMass mass;
  std::vector<std::unique_ptr<RowReader>> exportRows;  // one per export read
  std::optional<ColumnPlan> exportColumns;             // the columns of the last export read
  std::optional<bool> perGram;                         // the tables' moments: per gram, or per sample
  bool density = false;                                // a magnetisation in A/m was converted
  bool usage = false;                                  // the failure is a usage error
};

}  // namespace korvenal::import

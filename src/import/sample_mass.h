// The sample mass of an import: from --mass, else from the first input's
// SAMPLE_MASS record (milligrams) or WEIGHT record (grams); a later input's
// record must agree with it. A --mass that differs from a record by more
// than 1 % is refused (21.37 given for a record of 21.37 mg: grams and
// milligrams mixed up), unless --mass-override keeps it; without a record, a
// --mass of 5 g or more is warned about.
#pragma once

#include <optional>
#include <string>

#include "import/export_reader.h"
#include "import/summary.h"

namespace korvenal::import {

class SampleMass {
 public:
  SampleMass(std::optional<double> givenGrams, bool override);

  // Takes the mass from the header of `file`, or checks it against the mass
  // known; "FILE:LINE: message" when it cannot.
  std::string take(const std::string& file, const ExportHeader& header);
  const MassSummary& summary() const { return mass; }
  // The given mass of a table that holds no mass record: only the warning
  // about an unlikely mass.
  void takeWithoutRecord(const std::string& file) { checkGiven(file, std::nullopt); }
  // The warning for standard error, once, when there is one.
  const std::string& warning() const { return warned; }

 private:
  std::string readRecord(const std::string& file, const MassRecord& record, double& grams) const;
  std::string checkGiven(const std::string& file, const std::optional<MassRecord>& record);

  std::optional<double> given;
  bool overridden = false;
  std::string warned;
  MassSummary mass;
  bool known = false;
};

}  // namespace korvenal::import

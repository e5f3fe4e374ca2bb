// The sample mass of an import: from --mass, else from the first input's
// SAMPLE_MASS record (milligrams) or WEIGHT record (grams); a later input's
// record must agree with it.
#pragma once

#include <optional>
#include <string>

#include "import/export_reader.h"
#include "import/summary.h"

namespace korvenal::import {

class SampleMass {
 public:
  explicit SampleMass(std::optional<double> givenGrams);

  // Takes the mass from the header of `file`, or checks it against the mass
  // known; "FILE:LINE: message" when it cannot.
  std::string take(const std::string& file, const ExportHeader& header);
  const MassSummary& summary() const { return mass; }

 private:
  std::string readRecord(const std::string& file, const MassRecord& record, double& grams) const;

  std::optional<double> given;
  MassSummary mass;
  bool known = false;
};

}  // namespace korvenal::import

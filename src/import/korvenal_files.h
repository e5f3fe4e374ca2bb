// The text of the files written for korvenal, CR LF at every line end:
// the control file KORVENAL.inp and one data file per isotherm in the layout
// korvenal's data file reader reads.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "import/isotherm.h"
#include "import/number_text.h"

namespace korvenal::import {

// "T292.50K.dat" for 292.4951 K
std::string dataFileName(double nominal);

struct DataFileSource {
  std::string file;  // the export the rows come from
  const IsothermFacts* facts = nullptr;
  double massMilligrams = 0.0;
  std::optional<Demagnetisation> demag;
  bool withError = false;        // the export has an error column: the header names position 8
  NumberTexts* texts = nullptr;  // the rows' numbers through it, when given: the same text, made once
};

// A comment line naming the source, the marker and mass line korvenal looks
// for when the control file's mass is 0, the column header korvenal passes
// over, then one row per point:
//   ; korvenal-import: the isotherm at 250.00 K from run.dat, lines 40 to 98, segment 1 (rising)
//   INFO,HARMONICS,1
//   INFO,MASS(mg),    19.8000000,sample mass
//   Comment,Time Stamp (sec),Temperature (K),Magnetic Field (Oe),Set Point (K),Field Rate (Oe/s),Moment
//   (emu),M. Std. Err. (emu)
//   ,,250.0123,0,,,0.001234,1.2e-06
// The temperature, field and moment stand in positions 3, 4 and 7, the error
// (when the row has one) in 8.
std::string dataFileText(const DataFileSource& source, const std::vector<BranchPoint>& points,
                         const std::vector<int>& kept);

// The mass in grams, the field count and sweep sign, the fields, then per
// isotherm its nominal temperature and its data file's name.
std::string controlFileText(float massGrams, const std::vector<float>& fields, int sweepSign,
                            const std::vector<double>& nominals);

}  // namespace korvenal::import

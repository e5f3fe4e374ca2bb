/*
 * Holds the sample mass of one import and checks each input against it. The constructor fixes the
 * mass from --mass when one is given; otherwise take fills it from the first header that carries a
 * mass record, and compares later records with it. readRecord turns a record into grams and
 * reports a value that is unreadable or out of range, and checkGiven holds a given --mass against
 * a record within 1 %. Every method reports by returning a message, empty when nothing is wrong,
 * except the single warning kept in `warned`.
 */
#include "import/sample_mass.h"

#include <cmath>

#include "import/column_plan.h"
#include "import/korvenal_layout.h"
#include "import/number_text.h"
#include "import/table_text.h"

namespace korvenal::import {

namespace {

std::string massLabel(const MassRecord& record) {
  return record.kind == MassRecord::Kind::SampleMass ? "the SAMPLE_MASS record" : "the WEIGHT record";
}

std::string massUnit(const MassRecord& record) {
  return record.kind == MassRecord::Kind::SampleMass ? " mg" : " g";
}

}  // namespace

SampleMass::SampleMass(std::optional<double> givenGrams, bool override)
    : given(givenGrams), overridden(override) {
  // A given mass is stored in grams and milligrams with the source "--mass". `known` stays false,
  // but take goes straight to checkGiven whenever a mass is given.
  if (given) mass = {static_cast<float>(*given), *given, *given * MilligramsPerGram, "--mass", false};
}

// A --mass of 5 g or more with no record to hold it against: most samples
// weigh milligrams.
constexpr double HeavySampleGrams = 5.0;
// A --mass further than this share from a record's is refused.
constexpr double MassAgreement = 0.01;

std::string SampleMass::checkGiven(const std::string& file, const std::optional<MassRecord>& record) {
  if (!record) {
    // The empty test keeps the warning to one, however many inputs lack a record.
    if (*given >= HeavySampleGrams && warned.empty())
      warned = "korvenal-import: a sample of " + numberText(static_cast<float>(*given)) +
               " g? masses are in grams\n";
    return {};
  }
  double grams = 0.0;
  // Under --mass-override, or when the record cannot be read, nothing is compared and the given
  // mass stands without a message.
  if (overridden || !readRecord(file, *record, grams).empty()) return {};
  // The tolerance is relative to the record. A record of 21.37 mg is 0.02137 g, so a given 21.37
  // is refused, while 0.0214 (off by 0.00003 g, within 0.0002137 g) is accepted.
  if (std::fabs(*given - grams) <= MassAgreement * grams) return {};
  const bool milligrams = record->kind == MassRecord::Kind::SampleMass;
  return whereText(file, record->line) + "--mass " + numberText(static_cast<float>(*given)) +
         " g differs by more than 1 % from " + massLabel(*record) + ", " + shownText(record->value) +
         massUnit(*record) +
         (milligrams ? " (" + numberText(static_cast<float>(grams)) + " g)" : std::string()) +
         ": did you mean --mass " + numberText(static_cast<float>(grams)) + "? --mass-override keeps " +
         numberText(static_cast<float>(*given)) + " g";
}

std::string SampleMass::take(const std::string& file, const ExportHeader& header) {
  // When a header holds both records, SAMPLE_MASS is used and WEIGHT is ignored.
  const std::optional<MassRecord>& record = header.sampleMass ? header.sampleMass : header.weight;
  if (given) return checkGiven(file, record);
  if (!record) {
    // Once a mass is known, a later input without a record is accepted; only the first input needs
    // one.
    if (known) return {};
    return whereText(file, header.columnsLine - 1) +
           "no SAMPLE_MASS or WEIGHT record in the header: give the sample mass with --mass GRAMS";
  }
  double grams = 0.0;
  if (std::string problem = readRecord(file, *record, grams); !problem.empty()) return problem;
  const std::string label = massLabel(*record);
  if (known) {
    // Records are compared as single-precision grams, so 21.37 mg and 0.02137 g agree when they
    // round to the same float, even if their doubles differ.
    if (static_cast<float>(grams) == mass.grams) return {};
    return whereText(file, record->line) + label + " gives " + shownText(record->value) + massUnit(*record) +
           ", but " + mass.source + " gives " + numberText(mass.grams) +
           " g: the isotherms of one table come from one sample; give the mass with --mass GRAMS";
  }
  // The first readable record fixes the mass and names its file and line as the source for later
  // disagreements.
  mass = {static_cast<float>(grams), grams, grams * MilligramsPerGram,
          label + " of " + shownName(file) + ", line " + std::to_string(record->line), true};
  known = true;
  return {};
}

// The record's mass in grams, when it is one korvenal takes.
std::string SampleMass::readRecord(const std::string& file, const MassRecord& record, double& grams) const {
  const bool milligrams = record.kind == MassRecord::Kind::SampleMass;
  const std::string gives = whereText(file, record.line) + massLabel(record) + " gives " +
                            shownText(record.value) + massUnit(record);
  const std::string ask = ": give the sample mass with --mass GRAMS";
  double value = 0.0;
  // A decimal comma is a decimal point here: a comma never splits a record value.
  if (parseTableCell(record.value, ';', value) != CellValue::Number) {
    return whereText(file, record.line) + massLabel(record) + " holds \"" + shownText(record.value) +
           "\", not a number of" + (milligrams ? " milligrams" : " grams") + ask;
  }
  // A SAMPLE_MASS of 21.37 gives 0.02137 g; a WEIGHT value is already in grams.
  grams = milligrams ? value / MilligramsPerGram : value;
  // The record's own number is shown beside the grams, so it too must stay
  // within single precision (1e40 mg is 1e37 g).
  if (!singleFinite(value)) return gives + ask;
  // The range checks apply to the grams, after the conversion from milligrams.
  switch (massFault(grams)) {
    case MassFault::NotAboveZero:
    case MassFault::BeyondSingle:
      return gives + ask;
    case MassFault::BelowThreshold:
      return gives + ", below " + massThresholdText() +
             ": korvenal takes a control-file mass that small as \"look in the data files\"" + ask;
    case MassFault::None:
      break;
  }
  return {};
}

}  // namespace korvenal::import

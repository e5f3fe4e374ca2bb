#include "import/korvenal_files.h"

#include <string_view>

#include "import/column_plan.h"
#include "import/number_text.h"
#include "records/layout_limits.h"

namespace korvenal::import {

namespace {

constexpr char LineEnd[] = "\r\n";
// Room for a row of four numbers of about 14 characters each: the text is
// made room for once per file.
constexpr std::size_t RowBytes = 4 * 14 + 8;

// The header lines korvenal's reader looks for by their first LabelWidth
// characters: the marker before the mass line, the mass line's label, and the
// column header after which the rows begin.
constexpr std::string_view MassMarkerLine = "INFO,HARMONICS,1";
constexpr std::string_view MassLabel = "INFO,MASS(mg),";
constexpr std::string_view ColumnsHead = "Comment,Time Stamp (sec),Temperature (K),";
static_assert(MassMarkerLine.starts_with(MassMarker) && MassLabel.size() == LabelWidth &&
                  ColumnsHead.starts_with(HeaderEnd),
              "the header lines begin with the labels korvenal looks for");
// A row's cells: empty ones up to the temperature, the field next to it, the
// moment last of the values korvenal reads, the error after them.
static_assert(TemperaturePosition == 3 && FieldPosition == 4 && MomentPosition == 7 && RowValues == 7,
              "dataFileText writes the values at the positions korvenal reads");

}  // namespace

std::string dataFileName(double nominal) { return "T" + shortTemperatureText(nominal) + "K.dat"; }

std::string dataFileText(const DataFileSource& source, const std::vector<BranchPoint>& points,
                         const std::vector<int>& kept) {
  const IsothermFacts& facts = *source.facts;
  std::string text = "; korvenal-import: the isotherm at " + temperatureText(facts.nominal) + " K from " +
                     shownName(source.file) + ", lines " + std::to_string(facts.firstLine) + " to " +
                     std::to_string(facts.lastLine) + ", segment " + std::to_string(facts.branchSegment) +
                     (facts.direction > 0 ? " (rising)" : " (falling)") + LineEnd;
  if (source.demag) {
    text += "; fields corrected for demagnetisation: N " +
            numberText(static_cast<float>(source.demag->factor)) + ", density " +
            numberText(static_cast<float>(source.demag->density)) + " g/cm3" + LineEnd;
  }
  text += std::string(MassMarkerLine) + LineEnd;
  text += std::string(MassLabel) + massColumnsText(source.massMilligrams) + ",sample mass" + LineEnd;
  text += std::string(ColumnsHead) + (source.demag ? "Internal Field (Oe)" : "Magnetic Field (Oe)") +
          ",Set Point (K),Field Rate (Oe/s),Moment (emu)" + (source.withError ? ",M. Std. Err. (emu)" : "") +
          LineEnd;
  text.reserve(text.size() + kept.size() * RowBytes);
  NumberTexts* texts = source.texts;
  const auto add = [&](float value) {
    if (texts != nullptr)
      text += texts->of(value);
    else
      text += numberText(value);
  };
  for (const int index : kept) {
    const BranchPoint& point = points[static_cast<std::size_t>(index)];
    text += ",,";
    add(point.temperature);
    text += ',';
    add(point.field);
    text += ",,,";
    add(point.moment);
    if (point.hasError) {
      text += ',';
      add(point.error);
    }
    text += LineEnd;
  }
  return text;
}

std::string controlFileText(float massGrams, const std::vector<float>& fields, int sweepSign,
                            const std::vector<double>& nominals) {
  std::string text = numberText(massGrams) + LineEnd;
  text += std::to_string(fields.size()) + " " + std::to_string(sweepSign) + LineEnd;
  for (std::size_t f = 0; f < fields.size(); ++f) text += (f > 0 ? " " : "") + numberText(fields[f]);
  text += LineEnd;
  for (const double nominal : nominals)
    text += temperatureText(nominal) + LineEnd + dataFileName(nominal) + LineEnd;
  return text;
}

}  // namespace korvenal::import

/*
 * Flags cells that deserve a look, field by field. A cell whose sign is opposite to the field's
 * largest value is flagged, and so is the peak cell when the figures mark the peak at an edge. The
 * flags are then sorted by table line, field and kind.
 */
#include "report/quality_flags.h"

#include <algorithm>

#include "report/curve.h"

namespace korvenal::report {

namespace {

void addFieldFlags(const ReportTable& table, std::size_t field, const FieldFigures& figures,
                   std::vector<QualityFlag>& flags) {
  const Curve curve = fieldCurve(table, field);
  if (curve.empty()) return;
  const std::size_t peak = peakIndex(curve);
  const double largest = curve[peak].value;
  for (const CurvePoint& point : curve) {
    // When the largest value is 0, no cell is flagged. With a largest of 3.2, a value of -0.1 is
    // flagged and 0 is not.
    const bool opposite = largest > 0.0 ? point.value < 0.0 : largest < 0.0 && point.value > 0.0;
    if (opposite) flags.push_back({table.rows[point.row].line, point.row, field, FlagKind::Sign});
  }
  if (figures.peakAtEdge) {
    flags.push_back({table.rows[curve[peak].row].line, curve[peak].row, field, FlagKind::Edge});
  }
}

}  // namespace

std::vector<QualityFlag> qualityFlags(const ReportTable& table, const ReportFigures& figures) {
  std::vector<QualityFlag> flags;
  // Only fields present in both the table and the figures are checked.
  for (std::size_t f = 0; f < table.fields.size() && f < figures.fields.size(); ++f) {
    addFieldFlags(table, f, figures.fields[f], flags);
  }
  std::sort(flags.begin(), flags.end(), [](const QualityFlag& a, const QualityFlag& b) {
    if (a.line != b.line) return a.line < b.line;
    if (a.field != b.field) return a.field < b.field;
    return a.kind < b.kind;
  });
  return flags;
}

}  // namespace korvenal::report

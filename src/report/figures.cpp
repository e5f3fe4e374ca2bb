#include "report/figures.h"

#include <cmath>

#include "report/curve.h"
#include "report/number_text.h"

namespace korvenal::report {

namespace {

std::string temperatureText(double temperature) { return significantText(temperature) + " K"; }

// A computed figure, or nothing when it is not a finite number.
Cell finite(double value) { return std::isfinite(value) ? Cell(value) : std::nullopt; }

// n between field f and the one before it, from both values in `row`: empty
// for the first field, a value or field of 0 or below, equal fields, or
// asterisks.
Cell fieldExponent(const ReportTable& table, std::size_t f, std::size_t row) {
  if (f == 0) return std::nullopt;
  const Cell field = table.fields[f];
  const Cell previousField = table.fields[f - 1];
  const Cell value = table.value(row, f);
  const Cell previousValue = table.value(row, f - 1);
  if (!field || !previousField || !value || !previousValue) return std::nullopt;
  if (*field <= 0.0 || *previousField <= 0.0 || *value <= 0.0 || *previousValue <= 0.0) {
    return std::nullopt;
  }
  if (*field == *previousField) return std::nullopt;
  // As differences of logarithms, so that no ratio of a large and a tiny
  // value overflows.
  return finite((std::log(*value) - std::log(*previousValue)) /
                (std::log(*field) - std::log(*previousField)));
}

// The half-peak temperature on one side (step -1: cold, +1: hot), with a
// note when the curve does not fall to half there.
Cell halfPeakTemperature(const Curve& curve, std::size_t peak, int step, const std::string& label,
                         std::vector<std::string>& notes) {
  const Cell crossing = crossingBelow(curve, peak, step, curve[peak].value / 2.0);
  if (crossing && !std::isfinite(*crossing)) return std::nullopt;
  if (!crossing) {
    notes.push_back(label + ": the curve does not fall to half its peak on the " +
                    (step < 0 ? "cold" : "hot") + " side");
  }
  return crossing;
}

// The figures of one field whose curve has a positive peak and no repeated
// temperature.
void fillFigures(const ReportTable& table, std::size_t f, const Curve& curve, std::vector<std::string>& notes,
                 FieldFigures& figures) {
  const std::string label = fieldLabel(table, f);
  const std::size_t peak = peakIndex(curve);
  figures.peak = curve[peak].value;
  figures.peakTemperature = curve[peak].temperature;
  figures.coldTemperature = halfPeakTemperature(curve, peak, -1, label, notes);
  figures.hotTemperature = halfPeakTemperature(curve, peak, +1, label, notes);
  if (figures.coldTemperature && figures.hotTemperature) {
    figures.fwhm = finite(*figures.hotTemperature - *figures.coldTemperature);
    if (figures.fwhm) figures.rcp = finite(*figures.peak * *figures.fwhm);
    figures.rc = finite(integral(curve, *figures.coldTemperature, *figures.hotTemperature));
  }
  const Cell tec3 = largestWindowMean(curve, NarrowWindow);
  const Cell tec10 = largestWindowMean(curve, WideWindow);
  figures.tec3 = tec3 ? finite(*tec3) : std::nullopt;
  figures.tec10 = tec10 ? finite(*tec10) : std::nullopt;
  figures.exponent = fieldExponent(table, f, curve[peak].row);
  figures.peakAtEdge = peak == 0 || peak + 1 == curve.size();
}

// The rows of field f whose cell shows asterisks in a row with a temperature.
std::vector<std::size_t> asteriskRows(const ReportTable& table, std::size_t f) {
  std::vector<std::size_t> rows;
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    if (table.rows[r].temperature && !table.value(r, f)) rows.push_back(r);
  }
  return rows;
}

FieldFigures fieldFigures(const ReportTable& table, std::size_t f) {
  FieldFigures figures;
  figures.field = table.fields[f];
  figures.asteriskRows = asteriskRows(table, f);
  std::vector<std::string>& notes = figures.notes;
  const Curve curve = fieldCurve(table, f);
  const std::string label = fieldLabel(table, f);
  if (curve.empty()) {
    notes.push_back(label + ": no values; no figures");
  } else if (const Cell repeated = repeatedTemperature(curve)) {
    notes.push_back(label + ": the temperature " + temperatureText(*repeated) + " repeats; no figures");
  } else if (curve[peakIndex(curve)].value <= 0.0) {
    notes.push_back(label + ": the peak is 0 or below; no figures");
  } else {
    fillFigures(table, f, curve, notes, figures);
  }
  return figures;
}

}  // namespace

std::string fieldLabel(const ReportTable& table, std::size_t field) {
  const Cell tesla = field < table.fields.size() ? table.fields[field] : std::nullopt;
  return tesla ? fixedText(*tesla, 2) + " T" : "field " + std::to_string(field + 1);
}

ReportFigures computeFigures(const ReportTable& table) {
  ReportFigures figures;
  if (table.rows.empty()) {
    figures.noRows = !table.fields.empty();
    for (const Cell& field : table.fields) figures.fields.emplace_back().field = field;
    return figures;
  }
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    if (!table.rows[r].temperature) figures.rowsWithoutTemperature.push_back(r);
  }
  for (std::size_t f = 0; f < table.fields.size(); ++f) figures.fields.push_back(fieldFigures(table, f));
  return figures;
}

void writeNotes(const ReportTable& table, const ReportFigures& figures,
                const std::function<void(const std::string&)>& take) {
  if (figures.noRows) take("the table has no rows: no figures");
  for (const std::size_t r : figures.rowsWithoutTemperature) {
    take("line " + std::to_string(table.rows[r].line) + ": the temperature shows asterisks; row left out");
  }
  for (std::size_t f = 0; f < figures.fields.size(); ++f) {
    const FieldFigures& field = figures.fields[f];
    if (!field.asteriskRows.empty()) {
      const std::string label = fieldLabel(table, f);
      for (const std::size_t r : field.asteriskRows) {
        const TableRow& row = table.rows[r];
        take(label + ": line " + std::to_string(row.line) + " (" + temperatureText(*row.temperature) +
             ") shows asterisks; left out of the curve");
      }
    }
    for (const std::string& note : field.notes) take(note);
  }
}

std::vector<std::string> noteTexts(const ReportTable& table, const ReportFigures& figures) {
  std::vector<std::string> notes;
  writeNotes(table, figures, [&](const std::string& note) { notes.push_back(note); });
  return notes;
}

}  // namespace korvenal::report

// The figures quoted for a magnetocaloric material, per field of the table:
// the peak of -dS and its temperature, the width of the peak at half its
// height, the cooling power, the temperature-averaged entropy change and the
// field exponent.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "report/report_table.h"

namespace korvenal::report {

// The window widths of TEC3 and TEC10, K.
constexpr double NarrowWindow = 3.0;
constexpr double WideWindow = 10.0;

// Every figure but `field` is empty when the curve has no points, its peak is
// 0 or below, or a temperature repeats. A figure is never infinite or NaN:
// one that cannot be given as a finite number is empty.
struct FieldFigures {
  Cell field;            // T, as the header gives it
  Cell peak;             // the largest -dS, J/(kg K)
  Cell peakTemperature;  // its temperature (the lowest on a tie), K
  Cell coldTemperature;  // where the curve falls to half the peak below it, K
  Cell hotTemperature;   // the same above it, K
  Cell fwhm;             // hot - cold, K
  Cell rcp;              // peak x FWHM, J/kg
  Cell rc;               // the area under the curve from cold to hot, J/kg
  Cell tec3;             // the largest mean over a 3 K window, J/(kg K)
  Cell tec10;            // the same over 10 K
  // n_step = ln(v / v_prev) / ln(B / B_prev) at the peak's row: the step
  // from the next lower field (n(T_peak) of the n table is the slope at B).
  Cell exponent;
  // The peak lies on the first or the last point of the curve: the true peak
  // may lie outside the measured range.
  bool peakAtEdge = false;
  // The rows (indexes into ReportTable::rows) with a temperature whose cell
  // of this field shows asterisks, kept as rows and worded only when the
  // notes are written: a table of asterisks costs no text per cell.
  std::vector<std::size_t> asteriskRows;
  std::vector<std::string> notes;  // why a figure of this field is empty
};

// The columns of the figures in the order the files and the console show
// them, with the decimal places the console rounds them to.
struct FigureColumn {
  std::string_view name;
  Cell FieldFigures::*member;
  int consoleDecimals;
};

inline constexpr std::array<FigureColumn, 11> FigureColumns = {{
    {"field_T", &FieldFigures::field, 2},
    {"peak", &FieldFigures::peak, 3},
    {"T_peak", &FieldFigures::peakTemperature, 2},
    {"T_cold", &FieldFigures::coldTemperature, 2},
    {"T_hot", &FieldFigures::hotTemperature, 2},
    {"FWHM", &FieldFigures::fwhm, 2},
    {"RCP", &FieldFigures::rcp, 1},
    {"RC", &FieldFigures::rc, 1},
    {"TEC3", &FieldFigures::tec3, 3},
    {"TEC10", &FieldFigures::tec10, 3},
    {"n_step", &FieldFigures::exponent, 3},
}};

struct ReportFigures {
  std::vector<FieldFigures> fields;                 // one per field of the table
  bool noRows = false;                              // a header with fields and no rows
  std::vector<std::size_t> rowsWithoutTemperature;  // rows whose temperature shows asterisks
};

// The figures of every field of the table.
ReportFigures computeFigures(const ReportTable& table);

// What was left out, and why a figure is empty, one note at a time in the
// order the console shows them: the rows left out, then field by field its
// asterisk cells and its own notes.
void writeNotes(const ReportTable& table, const ReportFigures& figures,
                const std::function<void(const std::string&)>& take);

// The notes as a list.
std::vector<std::string> noteTexts(const ReportTable& table, const ReportFigures& figures);

// How the notes and the plot name field `field` (from 0): "5.00 T", or
// "field 3" when the header shows asterisks.
std::string fieldLabel(const ReportTable& table, std::size_t field);

}  // namespace korvenal::report

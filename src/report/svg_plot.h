// The plot of -dS against temperature as an SVG document: one curve with
// markers per field, each in its own colour, the peak of each curve ringed,
// axes with ticks and units, and a legend with the fields and their peaks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "report/figures.h"
#include "report/report_table.h"

namespace korvenal::report {

// The picture's size and the plotting frame inside it, in pixels; the legend
// lies to the right of the frame.
struct PlotLayout {
  static constexpr int Width = 900;
  static constexpr int Height = 520;
  static constexpr int FrameLeft = 80;
  static constexpr int FrameTop = 50;
  static constexpr int FrameRight = 650;
  static constexpr int FrameBottom = 460;
};

// The number of distinct curve colours; field f gets colour f modulo this.
constexpr std::size_t PaletteSize = 20;

// The colour of field `field` (from 0) as "#rrggbb".
std::string_view curveColour(std::size_t field);

// The whole SVG document; `title` names the table and is escaped for XML.
std::string plotSvg(const ReportTable& table, const ReportFigures& figures, std::string_view title);

}  // namespace korvenal::report

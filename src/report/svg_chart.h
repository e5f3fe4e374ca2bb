// A chart as an SVG document: curves with markers, each in its field's
// colour, axes fitted to the data with round ticks, dashed or dotted guide
// lines, rings around chosen points, and a legend. The report's three
// pictures are made of it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The colour of the rings around flagged points and of the guide lines.
inline constexpr std::string_view FlagColour = "#ff0000";
inline constexpr std::string_view GuideColour = "#505050";

// A curve with more points than this is drawn as its line alone.
inline constexpr std::size_t MaxMarkedPoints = 1000;

struct ChartPoint {
  double x = 0.0;
  double y = 0.0;
};

struct ChartSeries {
  std::size_t field = 0;             // the table's column: colour and marker shape
  std::vector<ChartPoint> points;    // joined in this order
  std::optional<ChartPoint> ringed;  // the peak
  std::string legend;                // "5.00 T: peak 10.008 at 293 K"; empty: not in the legend
  std::vector<double> errors;        // empty, or +-u per point (y units; not finite: no bar)
  bool joined = true;                // a line through the points
  bool marked = true;                // a marker on each point (up to MaxMarkedPoints)
};

// A horizontal line across the frame at y, with a label at its right end.
struct GuideLine {
  double y = 0.0;
  std::string_view dashes;  // an SVG stroke-dasharray: "6 4", "2 3"
  std::string label;
};

struct Chart {
  std::string title;  // any bytes (a file name among them); escaped for XML
  std::string xLabel;
  std::string yLabel;
  std::string legendTitle;
  std::vector<ChartSeries> series;  // legend rows in this order
  std::vector<GuideLine> guides;
  std::vector<ChartPoint> flagged;  // ringed in FlagColour
  bool withZero = true;             // the y axis always shows 0
  std::string note;                 // a line under the title, when not empty
};

// The whole SVG document. Points that are not finite numbers are left out.
std::string chartSvg(const Chart& chart);

// Text safe inside an XML element, whatever its bytes: markup characters as
// entities; well-formed UTF-8 of characters XML allows as it is; every other
// byte (control bytes, invalid UTF-8, characters XML forbids) as the text
// \xHH, as korvenal's reports show a byte: "a\xff.dat" -> "a\xFF.dat".
std::string xmlEscaped(std::string_view text);

}  // namespace korvenal::report

#include "report/svg_plot.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>

#include "report/curve.h"
#include "report/number_text.h"

namespace korvenal::report {

namespace {

// Twenty colours chosen to stay apart from each other and from the black
// axes and grey grid, the strongest first.
constexpr std::array<std::string_view, PaletteSize> Palette = {
    "#0067a5", "#be0032", "#008856", "#f38400", "#875692", "#882d17", "#e68fac",
    "#2b3d26", "#a1caf1", "#8db600", "#604e97", "#f6a600", "#b3446c", "#848482",
    "#dcd300", "#654522", "#f99379", "#c2b280", "#e25822", "#00c0c0"};

constexpr double MarkerSize = 3.5;
constexpr double PeakRingRadius = 8.0;
constexpr int LegendLeft = PlotLayout::FrameRight + 22;
constexpr int LegendRowHeight = 22;
constexpr int TargetTickIntervals = 6;

// An axis from `low` to `high` with a tick every `step`, labelled with
// `decimals` places.
struct Axis {
  double low = 0.0;
  double high = 1.0;
  double step = 0.5;
  int decimals = 1;
};

// The data's range on one axis.
struct Range {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  void include(double value) {
    low = std::min(low, value);
    high = std::max(high, value);
  }
  bool empty() const { return low > high; }
};

// A round tick step (1, 2 or 5 times a power of ten) giving about six
// intervals, and the axis widened to whole steps: 231 to 329 -> 220 to 340 by 20.
Axis roundAxis(Range range) {
  if (range.empty()) range = {0.0, 1.0};
  if (range.high == range.low) range = {range.low - 1.0, range.high + 1.0};
  const double raw = (range.high - range.low) / TargetTickIntervals;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  const double scaled = raw / power;
  const double step = power * (scaled <= 1.0 ? 1.0 : scaled <= 2.0 ? 2.0 : scaled <= 5.0 ? 5.0 : 10.0);
  Axis axis;
  axis.step = step;
  axis.low = std::floor(range.low / step) * step;
  axis.high = std::ceil(range.high / step) * step;
  axis.decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0, 17);
  return axis;
}

int tickCount(const Axis& axis) {
  return static_cast<int>(std::lround((axis.high - axis.low) / axis.step)) + 1;
}

struct PlotScale {
  Axis x;
  Axis y;
  double pixelX(double temperature) const {
    return PlotLayout::FrameLeft +
           (temperature - x.low) / (x.high - x.low) * (PlotLayout::FrameRight - PlotLayout::FrameLeft);
  }
  double pixelY(double value) const {
    return PlotLayout::FrameBottom -
           (value - y.low) / (y.high - y.low) * (PlotLayout::FrameBottom - PlotLayout::FrameTop);
  }
};

// The axes fitted to every point of every curve; -dS always includes 0.
PlotScale plotScale(const std::vector<Curve>& curves) {
  Range temperatures;
  Range values;
  for (const Curve& curve : curves) {
    for (const CurvePoint& point : curve) {
      temperatures.include(point.temperature);
      values.include(point.value);
    }
  }
  if (!values.empty()) values.include(0.0);
  return {roundAxis(temperatures), roundAxis(values)};
}

std::string px(double pixels) { return fixedText(pixels, 1); }

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t utf8SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  const std::size_t length = lead < 0x80                   ? 1
                             : lead >= 0xc2 && lead < 0xe0 ? 2
                             : lead >= 0xe0 && lead < 0xf0 ? 3
                             : lead >= 0xf0 && lead < 0xf5 ? 4
                                                           : 0;
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0) != 0x80) return 0;
  }
  return length;
}

// Text safe inside an XML element: markup characters as entities, control
// bytes and bytes that are not UTF-8 as '?'.
std::string xmlEscaped(std::string_view text) {
  std::string escaped;
  while (!text.empty()) {
    const std::size_t length = utf8SequenceLength(text);
    const char c = text[0];
    if (length > 1) {
      escaped += text.substr(0, length);
    } else if (length == 0 || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      escaped += '?';
    } else if (c == '&') {
      escaped += "&amp;";
    } else if (c == '<') {
      escaped += "&lt;";
    } else if (c == '>') {
      escaped += "&gt;";
    } else {
      escaped += c;
    }
    text.remove_prefix(std::max<std::size_t>(length, 1));
  }
  return escaped;
}

void appendText(std::string& svg, double x, double y, std::string_view anchor, std::string_view text,
                std::string_view extra = "") {
  svg += "<text x=\"" + px(x) + "\" y=\"" + px(y) + "\" text-anchor=\"" + std::string(anchor) + "\"" +
         std::string(extra) + ">" + xmlEscaped(text) + "</text>\n";
}

void appendLine(std::string& svg, double x1, double y1, double x2, double y2) {
  svg += "<line x1=\"" + px(x1) + "\" y1=\"" + px(y1) + "\" x2=\"" + px(x2) + "\" y2=\"" + px(y2) + "\"/>\n";
}

// Grid lines, tick marks and tick labels of both axes.
void appendAxes(std::string& svg, const PlotScale& scale) {
  const double left = PlotLayout::FrameLeft;
  const double right = PlotLayout::FrameRight;
  const double top = PlotLayout::FrameTop;
  const double bottom = PlotLayout::FrameBottom;
  svg += "<g stroke=\"#dddddd\" stroke-width=\"1\">\n";
  for (int i = 0; i < tickCount(scale.x); ++i) {
    const double x = scale.pixelX(scale.x.low + i * scale.x.step);
    appendLine(svg, x, top, x, bottom);
  }
  for (int i = 0; i < tickCount(scale.y); ++i) {
    const double y = scale.pixelY(scale.y.low + i * scale.y.step);
    appendLine(svg, left, y, right, y);
  }
  svg += "</g>\n<g stroke=\"#000000\" stroke-width=\"1\">\n";
  for (int i = 0; i < tickCount(scale.x); ++i) {
    const double x = scale.pixelX(scale.x.low + i * scale.x.step);
    appendLine(svg, x, bottom, x, bottom + 5);
  }
  for (int i = 0; i < tickCount(scale.y); ++i) {
    const double y = scale.pixelY(scale.y.low + i * scale.y.step);
    appendLine(svg, left - 5, y, left, y);
  }
  if (scale.y.low < 0.0) appendLine(svg, left, scale.pixelY(0.0), right, scale.pixelY(0.0));
  svg += "</g>\n<g fill=\"#000000\">\n";
  for (int i = 0; i < tickCount(scale.x); ++i) {
    const double t = scale.x.low + i * scale.x.step;
    appendText(svg, scale.pixelX(t), bottom + 20, "middle", fixedText(t, scale.x.decimals));
  }
  for (int i = 0; i < tickCount(scale.y); ++i) {
    const double v = scale.y.low + i * scale.y.step;
    appendText(svg, left - 9, scale.pixelY(v) + 4, "end", fixedText(v, scale.y.decimals));
  }
  appendText(svg, (left + right) / 2, bottom + 45, "middle", "T (K)");
  const std::string labelX = px(left - 55);
  const std::string labelY = px((top + bottom) / 2);
  appendText(svg, left - 55, (top + bottom) / 2, "middle", "\xe2\x88\x92\xce\x94S (J/(kg K))",
             " transform=\"rotate(-90 " + labelX + " " + labelY + ")\"");
  svg += "</g>\n<rect x=\"" + px(left) + "\" y=\"" + px(top) + "\" width=\"" + px(right - left) +
         "\" height=\"" + px(bottom - top) + "\" fill=\"none\" stroke=\"#000000\"/>\n";
}

// A marker centred on (x, y); the shape cycles with the field so that curves
// stay apart even where colours are hard to tell: circle, square, triangle,
// diamond.
void appendMarker(std::string& svg, std::size_t field, double x, double y) {
  const double s = MarkerSize;
  switch (field % 4) {
    case 0:
      svg += "<circle cx=\"" + px(x) + "\" cy=\"" + px(y) + "\" r=\"" + px(s) + "\"/>\n";
      break;
    case 1:
      svg += "<rect x=\"" + px(x - s) + "\" y=\"" + px(y - s) + "\" width=\"" + px(2 * s) + "\" height=\"" +
             px(2 * s) + "\"/>\n";
      break;
    case 2:
      svg += "<polygon points=\"" + px(x) + "," + px(y - 1.3 * s) + " " + px(x + 1.2 * s) + "," + px(y + s) +
             " " + px(x - 1.2 * s) + "," + px(y + s) + "\"/>\n";
      break;
    default:
      svg += "<polygon points=\"" + px(x) + "," + px(y - 1.4 * s) + " " + px(x + 1.4 * s) + "," + px(y) +
             " " + px(x) + "," + px(y + 1.4 * s) + " " + px(x - 1.4 * s) + "," + px(y) + "\"/>\n";
  }
}

// One field's curve: the line through its points, the markers and the ring
// around the peak.
void appendCurve(std::string& svg, std::size_t field, const Curve& curve, const FieldFigures& figures,
                 const PlotScale& scale) {
  const std::string colour(curveColour(field));
  svg += "<g fill=\"" + colour + "\" stroke=\"" + colour + "\">\n";
  if (curve.size() >= 2) {
    svg += "<polyline fill=\"none\" stroke-width=\"1.8\" points=\"";
    for (const CurvePoint& point : curve) {
      svg += px(scale.pixelX(point.temperature)) + "," + px(scale.pixelY(point.value)) + " ";
    }
    svg.back() = '"';
    svg += "/>\n";
  }
  for (const CurvePoint& point : curve) {
    appendMarker(svg, field, scale.pixelX(point.temperature), scale.pixelY(point.value));
  }
  if (figures.peak && figures.peakTemperature) {
    svg += "<circle fill=\"none\" stroke-width=\"1.5\" cx=\"" + px(scale.pixelX(*figures.peakTemperature)) +
           "\" cy=\"" + px(scale.pixelY(*figures.peak)) + "\" r=\"" + px(PeakRingRadius) + "\"/>\n";
  }
  svg += "</g>\n";
}

// The legend entry of one field: a piece of its line with its marker, the
// field and its peak: "5.00 T: peak 10.008 at 293 K".
void appendLegendEntry(std::string& svg, const ReportTable& table, std::size_t field,
                       const FieldFigures& figures) {
  const double y = PlotLayout::FrameTop + 30 + static_cast<double>(field) * LegendRowHeight;
  const std::string colour(curveColour(field));
  svg += "<g fill=\"" + colour + "\" stroke=\"" + colour + "\" stroke-width=\"1.8\">\n";
  appendLine(svg, LegendLeft, y, LegendLeft + 24, y);
  appendMarker(svg, field, LegendLeft + 12, y);
  svg += "</g>\n";
  std::string text = fieldLabel(table, field);
  if (figures.peak && figures.peakTemperature) {
    text +=
        ": peak " + fixedText(*figures.peak, 3) + " at " + significantText(*figures.peakTemperature) + " K";
  }
  appendText(svg, LegendLeft + 32, y + 4, "start", text);
}

void appendLegend(std::string& svg, const ReportTable& table, const ReportFigures& figures) {
  appendText(svg, LegendLeft, PlotLayout::FrameTop + 8, "start",
             "field (peak \xe2\x88\x92\xce\x94S in J/(kg K))", " font-weight=\"bold\"");
  for (std::size_t f = 0; f < table.fields.size(); ++f) {
    appendLegendEntry(svg, table, f, figures.fields[f]);
  }
}

}  // namespace

std::string_view curveColour(std::size_t field) { return Palette[field % PaletteSize]; }

std::string plotSvg(const ReportTable& table, const ReportFigures& figures, std::string_view title) {
  assert(figures.fields.size() == table.fields.size());
  std::vector<Curve> curves;
  for (std::size_t f = 0; f < table.fields.size(); ++f) curves.push_back(fieldCurve(table, f));
  const PlotScale scale = plotScale(curves);
  const std::string width = std::to_string(PlotLayout::Width);
  const std::string height = std::to_string(PlotLayout::Height);
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
         "\" viewBox=\"0 0 " + width + " " + height +
         "\" font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\" font-size=\"12\">\n";
  svg += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"#ffffff\"/>\n";
  appendText(svg, (PlotLayout::FrameLeft + PlotLayout::FrameRight) / 2.0, 30, "middle",
             "\xe2\x88\x92\xce\x94S against temperature: " + std::string(title), " font-size=\"16\"");
  appendAxes(svg, scale);
  bool anyPoint = false;
  for (std::size_t f = 0; f < curves.size(); ++f) {
    appendCurve(svg, f, curves[f], figures.fields[f], scale);
    anyPoint = anyPoint || !curves[f].empty();
  }
  if (!anyPoint) {
    appendText(svg, (PlotLayout::FrameLeft + PlotLayout::FrameRight) / 2.0,
               (PlotLayout::FrameTop + PlotLayout::FrameBottom) / 2.0, "middle", "no values to plot");
  }
  appendLegend(svg, table, figures);
  svg += "</svg>\n";
  return svg;
}

}  // namespace korvenal::report

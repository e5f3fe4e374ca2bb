#include "report/svg_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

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
constexpr double FlagRingRadius = 11.0;
constexpr double ErrorCap = 3.0;
constexpr int LegendLeft = PlotLayout::FrameRight + 22;
constexpr int LegendRowHeight = 22;
constexpr int TargetTickIntervals = 6;
constexpr int MostTicks = 50;
// A range narrower than this share of its values' size (or than the
// smallest normal step) cannot be divided into ticks and is widened.
constexpr double NarrowestRelativeRange = 1e-12;
constexpr double NarrowestRange = 1e-200;
constexpr double WideningShare = 1e-6;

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

// A range wide enough to divide: one value, or values that differ in their
// last digits only, are widened around them by 1, or by a millionth of their
// size when that is more (300 -> 299 to 301; 1e16 -> 1e16 -+ 1e10).
Range divisibleRange(Range range) {
  if (range.empty()) return {0.0, 1.0};
  const double size = std::max(std::fabs(range.low), std::fabs(range.high));
  if (range.high - range.low >= std::max(size * NarrowestRelativeRange, NarrowestRange)) return range;
  const double widening = std::max(1.0, size * WideningShare);
  return {range.low - widening, range.high + widening};
}

// A round tick step (1, 2 or 5 times a power of ten) giving about six
// intervals, and the axis widened to whole steps: 231 to 329 -> 220 to 340 by 20.
Axis roundAxis(Range data) {
  const Range range = divisibleRange(data);
  const double raw = (range.high - range.low) / TargetTickIntervals;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  const double scaled = raw / power;
  const double step = power * (scaled <= 1.0 ? 1.0 : scaled <= 2.0 ? 2.0 : scaled <= 5.0 ? 5.0 : 10.0);
  Axis axis;
  axis.step = step;
  axis.low = std::floor(range.low / step) * step;
  axis.high = std::ceil(range.high / step) * step;
  if (!(axis.high > axis.low)) axis.high = axis.low + step;
  axis.decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0, 17);
  return axis;
}

int tickCount(const Axis& axis) {
  const double intervals = std::round((axis.high - axis.low) / axis.step);
  return static_cast<int>(std::clamp(intervals, 1.0, static_cast<double>(MostTicks))) + 1;
}

double tickAt(const Axis& axis, int i) { return axis.low + i * axis.step; }

struct PlotScale {
  Axis x;
  Axis y;
  double pixelX(double value) const {
    return PlotLayout::FrameLeft +
           (value - x.low) / (x.high - x.low) * (PlotLayout::FrameRight - PlotLayout::FrameLeft);
  }
  double pixelY(double value) const {
    return PlotLayout::FrameBottom -
           (value - y.low) / (y.high - y.low) * (PlotLayout::FrameBottom - PlotLayout::FrameTop);
  }
};

bool isFinite(const ChartPoint& point) { return std::isfinite(point.x) && std::isfinite(point.y); }

// The axes fitted to every point of every curve and to the guide lines.
PlotScale plotScale(const Chart& chart) {
  Range xs;
  Range ys;
  for (const ChartSeries& series : chart.series) {
    for (const ChartPoint& point : series.points) {
      if (!isFinite(point)) continue;
      xs.include(point.x);
      ys.include(point.y);
    }
  }
  if (!ys.empty()) {
    if (chart.withZero) ys.include(0.0);
    for (const GuideLine& guide : chart.guides) ys.include(guide.y);
  }
  return {roundAxis(xs), roundAxis(ys)};
}

std::string px(double pixels) { return fixedText(pixels, 1); }

// Appends px(pixels) without making a string of it: the long point lists of
// large tables are made of these.
void appendPixels(std::string& svg, double pixels) { appendFixed(svg, pixels, 1); }

// The character at the start of `text`, when it is well-formed UTF-8 of a
// character XML allows and no control character: its length in bytes, else 0.
std::size_t xmlCharacterLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  // Control bytes, line ends and tabs included, are shown as bytes.
  if (lead < 0x80) return lead >= 0x20 && lead != 0x7f ? 1 : 0;
  const std::size_t length = lead >= 0xc2 && lead < 0xe0   ? 2
                             : lead >= 0xe0 && lead < 0xf0 ? 3
                             : lead >= 0xf0 && lead < 0xf5 ? 4
                                                           : 0;
  if (length == 0 || length > text.size()) return 0;
  std::uint32_t code = lead & (0xff >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3f);
  }
  constexpr std::uint32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool overlong = code < Smallest[length];
  const bool surrogate = code >= 0xd800 && code <= 0xdfff;
  const bool forbidden = code == 0xfffe || code == 0xffff || code > 0x10ffff;
  return overlong || surrogate || forbidden ? 0 : length;
}

void appendText(std::string& svg, double x, double y, std::string_view anchor, std::string_view text,
                std::string_view extra = "") {
  svg += "<text x=\"" + px(x) + "\" y=\"" + px(y) + "\" text-anchor=\"" + std::string(anchor) + "\"" +
         std::string(extra) + ">" + xmlEscaped(text) + "</text>\n";
}

void appendLine(std::string& svg, double x1, double y1, double x2, double y2) {
  svg += "<line x1=\"" + px(x1) + "\" y1=\"" + px(y1) + "\" x2=\"" + px(x2) + "\" y2=\"" + px(y2) + "\"/>\n";
}

void appendCircle(std::string& svg, double x, double y, double radius, std::string_view extra = "") {
  svg += "<circle" + std::string(extra) + " cx=\"" + px(x) + "\" cy=\"" + px(y) + "\" r=\"" + px(radius) +
         "\"/>\n";
}

// Grid lines, tick marks and tick labels of both axes, and the axis titles.
void appendAxes(std::string& svg, const PlotScale& scale, const Chart& chart) {
  const double left = PlotLayout::FrameLeft;
  const double right = PlotLayout::FrameRight;
  const double top = PlotLayout::FrameTop;
  const double bottom = PlotLayout::FrameBottom;
  svg += "<g stroke=\"#dddddd\" stroke-width=\"1\">\n";
  for (int i = 0; i < tickCount(scale.x); ++i) {
    const double x = scale.pixelX(tickAt(scale.x, i));
    appendLine(svg, x, top, x, bottom);
  }
  for (int i = 0; i < tickCount(scale.y); ++i) {
    const double y = scale.pixelY(tickAt(scale.y, i));
    appendLine(svg, left, y, right, y);
  }
  svg += "</g>\n<g stroke=\"#000000\" stroke-width=\"1\">\n";
  for (int i = 0; i < tickCount(scale.x); ++i) {
    const double x = scale.pixelX(tickAt(scale.x, i));
    appendLine(svg, x, bottom, x, bottom + 5);
  }
  for (int i = 0; i < tickCount(scale.y); ++i) {
    const double y = scale.pixelY(tickAt(scale.y, i));
    appendLine(svg, left - 5, y, left, y);
  }
  if (scale.y.low < 0.0) appendLine(svg, left, scale.pixelY(0.0), right, scale.pixelY(0.0));
  svg += "</g>\n<g fill=\"#000000\">\n";
  for (int i = 0; i < tickCount(scale.x); ++i) {
    const double t = tickAt(scale.x, i);
    appendText(svg, scale.pixelX(t), bottom + 20, "middle", fixedText(t, scale.x.decimals));
  }
  for (int i = 0; i < tickCount(scale.y); ++i) {
    const double v = tickAt(scale.y, i);
    appendText(svg, left - 9, scale.pixelY(v) + 4, "end", fixedText(v, scale.y.decimals));
  }
  appendText(svg, (left + right) / 2, bottom + 45, "middle", chart.xLabel);
  const std::string labelX = px(left - 55);
  const std::string labelY = px((top + bottom) / 2);
  appendText(svg, left - 55, (top + bottom) / 2, "middle", chart.yLabel,
             " transform=\"rotate(-90 " + labelX + " " + labelY + ")\"");
  svg += "</g>\n<rect x=\"" + px(left) + "\" y=\"" + px(top) + "\" width=\"" + px(right - left) +
         "\" height=\"" + px(bottom - top) + "\" fill=\"none\" stroke=\"#000000\"/>\n";
}

// The guide lines across the frame, each labelled at its right end.
void appendGuides(std::string& svg, const PlotScale& scale, const Chart& chart) {
  if (chart.guides.empty()) return;
  svg += "<g stroke=\"" + std::string(GuideColour) + "\" fill=\"" + std::string(GuideColour) +
         "\" stroke-width=\"1.5\">\n";
  for (const GuideLine& guide : chart.guides) {
    const double y = scale.pixelY(guide.y);
    svg += "<line stroke-dasharray=\"" + std::string(guide.dashes) + "\" x1=\"" + px(PlotLayout::FrameLeft) +
           "\" y1=\"" + px(y) + "\" x2=\"" + px(PlotLayout::FrameRight) + "\" y2=\"" + px(y) + "\"/>\n";
    appendText(svg, PlotLayout::FrameRight - 4, y - 4, "end", guide.label, " stroke=\"none\"");
  }
  svg += "</g>\n";
}

// A marker centred on (x, y); the shape cycles with the field so that curves
// stay apart even where colours are hard to tell: circle, square, triangle,
// diamond.
void appendMarker(std::string& svg, std::size_t field, double x, double y) {
  const double s = MarkerSize;
  switch (field % 4) {
    case 0:
      appendCircle(svg, x, y, s);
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

// The bars of +-u around each point with a finite u above 0, cut at the
// frame (a large u does not widen the axes), with short caps where they end
// inside it, as one path.
void appendErrorBars(std::string& svg, const ChartSeries& series, const PlotScale& scale) {
  if (series.errors.size() != series.points.size()) return;
  std::string path;
  const auto inFrame = [](double y) {
    return std::clamp(y, static_cast<double>(PlotLayout::FrameTop),
                      static_cast<double>(PlotLayout::FrameBottom));
  };
  for (std::size_t i = 0; i < series.points.size(); ++i) {
    const ChartPoint& point = series.points[i];
    const double u = series.errors[i];
    if (!isFinite(point) || !std::isfinite(u) || !(u > 0.0)) continue;
    const double x = scale.pixelX(point.x);
    const double top = scale.pixelY(point.y + u);
    const double bottom = scale.pixelY(point.y - u);
    if (!std::isfinite(top) || !std::isfinite(bottom)) continue;
    const double high = inFrame(top);
    const double low = inFrame(bottom);
    if (low - high < 0.05) continue;
    path += "M" + px(x) + " " + px(high) + "V" + px(low);
    if (high == top) path += "M" + px(x - ErrorCap) + " " + px(high) + "H" + px(x + ErrorCap);
    if (low == bottom) path += "M" + px(x - ErrorCap) + " " + px(low) + "H" + px(x + ErrorCap);
  }
  if (!path.empty()) svg += "<path fill=\"none\" stroke-width=\"1\" d=\"" + path + "\"/>\n";
}

// One curve: the line through its points, the markers, the error bars and
// the ring around the peak.
void appendSeries(std::string& svg, const ChartSeries& series, const PlotScale& scale) {
  std::vector<ChartPoint> points;
  for (const ChartPoint& point : series.points) {
    if (isFinite(point)) points.push_back({scale.pixelX(point.x), scale.pixelY(point.y)});
  }
  const std::string colour(curveColour(series.field));
  svg += "<g fill=\"" + colour + "\" stroke=\"" + colour + "\">\n";
  if (series.joined && points.size() >= 2) {
    svg += "<polyline fill=\"none\" stroke-width=\"1.8\" points=\"";
    for (const ChartPoint& point : points) {
      appendPixels(svg, point.x);
      svg += ',';
      appendPixels(svg, point.y);
      svg += ' ';
    }
    svg.back() = '"';
    svg += "/>\n";
  }
  if (series.marked && points.size() <= MaxMarkedPoints) {
    for (const ChartPoint& point : points) appendMarker(svg, series.field, point.x, point.y);
  }
  appendErrorBars(svg, series, scale);
  if (series.ringed && isFinite(*series.ringed)) {
    appendCircle(svg, scale.pixelX(series.ringed->x), scale.pixelY(series.ringed->y), PeakRingRadius,
                 " fill=\"none\" stroke-width=\"1.5\"");
  }
  svg += "</g>\n";
}

void appendFlagRings(std::string& svg, const PlotScale& scale, const Chart& chart) {
  if (chart.flagged.empty()) return;
  svg += "<g fill=\"none\" stroke=\"" + std::string(FlagColour) + "\" stroke-width=\"2\">\n";
  for (const ChartPoint& point : chart.flagged) {
    if (isFinite(point)) appendCircle(svg, scale.pixelX(point.x), scale.pixelY(point.y), FlagRingRadius);
  }
  svg += "</g>\n";
}

// The legend entry of one curve: a piece of its line with its marker, and
// its text.
void appendLegendEntry(std::string& svg, std::size_t row, const ChartSeries& series) {
  const double y = PlotLayout::FrameTop + 30 + static_cast<double>(row) * LegendRowHeight;
  const std::string colour(curveColour(series.field));
  svg += "<g fill=\"" + colour + "\" stroke=\"" + colour + "\" stroke-width=\"1.8\">\n";
  if (series.joined) appendLine(svg, LegendLeft, y, LegendLeft + 24, y);
  if (series.marked) appendMarker(svg, series.field, LegendLeft + 12, y);
  svg += "</g>\n";
  appendText(svg, LegendLeft + 32, y + 4, "start", series.legend);
}

void appendLegend(std::string& svg, const Chart& chart) {
  appendText(svg, LegendLeft, PlotLayout::FrameTop + 8, "start", chart.legendTitle, " font-weight=\"bold\"");
  std::size_t row = 0;
  for (const ChartSeries& series : chart.series) {
    if (!series.legend.empty()) appendLegendEntry(svg, row++, series);
  }
}

bool anyPoint(const Chart& chart) {
  for (const ChartSeries& series : chart.series) {
    if (std::any_of(series.points.begin(), series.points.end(), isFinite)) return true;
  }
  return false;
}

}  // namespace

std::string_view curveColour(std::size_t field) { return Palette[field % PaletteSize]; }

std::string xmlEscaped(std::string_view text) {
  constexpr char Hex[] = "0123456789ABCDEF";
  std::string escaped;
  while (!text.empty()) {
    const std::size_t length = xmlCharacterLength(text);
    const char c = text[0];
    if (length == 0) {
      const auto byte = static_cast<unsigned char>(c);
      escaped += "\\x";
      escaped += Hex[byte >> 4];
      escaped += Hex[byte & 0x0F];
    } else if (length > 1) {
      escaped += text.substr(0, length);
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

std::string chartSvg(const Chart& chart) {
  const PlotScale scale = plotScale(chart);
  std::size_t points = 0;
  for (const ChartSeries& series : chart.series) points += series.points.size();
  const std::string width = std::to_string(PlotLayout::Width);
  const std::string height = std::to_string(PlotLayout::Height);
  std::string svg;
  // About 12 bytes per point of a line and 40 per marker, besides the frame.
  svg.reserve(8192 + points * (points <= MaxMarkedPoints ? 52 : 12));
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
         "\" viewBox=\"0 0 " + width + " " + height +
         "\" font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\" font-size=\"12\">\n";
  svg += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"#ffffff\"/>\n";
  appendText(svg, (PlotLayout::FrameLeft + PlotLayout::FrameRight) / 2.0, 30, "middle", chart.title,
             " font-size=\"16\"");
  if (!chart.note.empty()) {
    appendText(svg, (PlotLayout::FrameLeft + PlotLayout::FrameRight) / 2.0, 45, "middle", chart.note,
               " font-size=\"11\" fill=\"" + std::string(GuideColour) + "\"");
  }
  appendAxes(svg, scale, chart);
  appendGuides(svg, scale, chart);
  for (const ChartSeries& series : chart.series) appendSeries(svg, series, scale);
  appendFlagRings(svg, scale, chart);
  if (!anyPoint(chart)) {
    appendText(svg, (PlotLayout::FrameLeft + PlotLayout::FrameRight) / 2.0,
               (PlotLayout::FrameTop + PlotLayout::FrameBottom) / 2.0, "middle", "no values to plot");
  }
  appendLegend(svg, chart);
  svg += "</svg>\n";
  return svg;
}

}  // namespace korvenal::report

// The Smith chart, drawn with the kit of chart_kit.h. The grid is the
// chart's usual one: resistance circles r = 0.2, 0.5, 1, 2, 5 (centre
// r / (1 + r), radius 1 / (1 + r) in the reflection plane) and reactance
// arcs x = +-0.2, 0.5, 1, 2, 5 (centre 1 + j/x, radius 1/|x|), clipped to
// the rim.
#include "plots/smith_chart.h"

#include <cairo.h>

#include <cmath>
#include <limits>

#include "numbers/number_format.h"
#include "plots/chart_kit.h"

namespace yagi {

namespace {

using namespace chart_kit;

constexpr int kSmithWidth = 800;
constexpr int kSmithHeight = 860;
constexpr double kCentreX = 400.0;
constexpr double kCentreY = 430.0;
constexpr double kRadius = 320.0;

constexpr double kGridValues[] = {0.2, 0.5, 1.0, 2.0, 5.0};

// A point of the reflection plane in pixels.
ChartPixel Px(double re, double im) { return {kCentreX + kRadius * re, kCentreY - kRadius * im}; }

void Circle(cairo_t* cr, double re, double im, double radius) {
  const ChartPixel c = Px(re, im);
  cairo_new_sub_path(cr);
  cairo_arc(cr, c.X, c.Y, radius * kRadius, 0.0, 2.0 * kPi);
}

void Grid(cairo_t* cr) {
  cairo_save(cr);
  Circle(cr, 0.0, 0.0, 1.0);
  cairo_clip(cr);
  SetColour(cr, kGrid);
  cairo_set_line_width(cr, 1.0);
  for (const double r : kGridValues) Circle(cr, r / (1.0 + r), 0.0, 1.0 / (1.0 + r));
  for (const double x : kGridValues) {
    Circle(cr, 1.0, 1.0 / x, 1.0 / x);
    Circle(cr, 1.0, -1.0 / x, 1.0 / x);
  }
  cairo_stroke(cr);
  // The real axis, from the short to the open.
  const ChartPixel left = Px(-1.0, 0.0);
  const ChartPixel right = Px(1.0, 0.0);
  SetColour(cr, kRing);
  cairo_move_to(cr, left.X, left.Y);
  cairo_line_to(cr, right.X, right.Y);
  cairo_stroke(cr);
  cairo_restore(cr);
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 1.5);
  Circle(cr, 0.0, 0.0, 1.0);
  cairo_stroke(cr);
  // The resistances along the axis, the reactances at the rim.
  for (const double r : kGridValues) {
    const ChartPixel at = Px((r - 1.0) / (r + 1.0), 0.0);
    Text(cr, at.X + 3.0, at.Y - 4.0, Fixed(r, r < 1.0 ? 1 : 0), 11);
  }
  Text(cr, Px(-1.0, 0.0).X - 6.0, kCentreY, "0", 11, Align::Right, true);
  for (const double x : kGridValues) {
    for (const double sign : {1.0, -1.0}) {
      // Where the arc meets the rim: G = (jx - 1) / (jx + 1).
      const double xs = sign * x;
      const double d = 1.0 + xs * xs;
      const double re = (xs * xs - 1.0) / d;
      const double im = 2.0 * xs / d;
      const ChartPixel at = Px(re * 1.06, im * 1.06);
      Text(cr, at.X, at.Y, (sign > 0 ? "+j" : "-j") + Fixed(x, x < 1.0 ? 1 : 0), 11, Align::Centre,
           true);
    }
  }
}

void SwrCircles(cairo_t* cr) {
  cairo_save(cr);
  SetColour(cr, kBandEdge);
  cairo_set_line_width(cr, 1.2);
  const double dash[2] = {6.0, 4.0};
  cairo_set_dash(cr, dash, 2, 0.0);
  for (const double s : kSmithSwrCircles) {
    Circle(cr, 0.0, 0.0, (s - 1.0) / (s + 1.0));
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  for (const double s : kSmithSwrCircles) {
    const ChartPixel at = Px(0.0, (s - 1.0) / (s + 1.0));
    SetColour(cr, kBandEdge);
    Text(cr, at.X + 4.0, at.Y - 4.0, "SWR " + Fixed(s, 1), 11);
  }
}

// The locus through the points that have an impedance, broken where one
// has none.
void Locus(cairo_t* cr, const std::vector<std::optional<SmithImpedance>>& zs, double z0,
           Rgb colour) {
  cairo_save(cr);
  SetColour(cr, colour);
  cairo_set_line_width(cr, 2.0);
  bool drawing = false;
  for (const auto& z : zs) {
    if (!z) {
      drawing = false;
      continue;
    }
    const ChartPixel p = SmithPixel(*z, z0);
    if (!std::isfinite(p.X) || !std::isfinite(p.Y)) {
      drawing = false;
      continue;
    }
    if (drawing) {
      cairo_line_to(cr, p.X, p.Y);
    } else {
      cairo_move_to(cr, p.X, p.Y);
    }
    drawing = true;
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The marks: a square at the low band edge, a disc at the centre, a
// triangle at the high edge.
enum class Mark { Low, Centre, High };

void DrawMark(cairo_t* cr, ChartPixel p, Mark m, Rgb colour) {
  cairo_save(cr);
  cairo_new_path(cr);  // not joined to the text drawn before
  SetColour(cr, colour);
  constexpr double s = 6.0;
  switch (m) {
    case Mark::Low:
      cairo_rectangle(cr, p.X - s, p.Y - s, 2 * s, 2 * s);
      break;
    case Mark::Centre:
      cairo_arc(cr, p.X, p.Y, s, 0.0, 2.0 * kPi);
      break;
    case Mark::High:
      cairo_move_to(cr, p.X, p.Y - s * 1.2);
      cairo_line_to(cr, p.X + s * 1.1, p.Y + s * 0.8);
      cairo_line_to(cr, p.X - s * 1.1, p.Y + s * 0.8);
      cairo_close_path(cr);
      break;
  }
  cairo_fill_preserve(cr);
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The point of the sweep nearest `freqMhz`, when the sweep reaches it
// (within half a step of its ends).
std::optional<std::size_t> NearestPoint(const std::vector<SmithChartPoint>& pts, double freqMhz) {
  if (pts.empty()) return std::nullopt;
  std::size_t best = 0;
  for (std::size_t i = 1; i < pts.size(); ++i) {
    if (std::fabs(pts[i].FreqMhz - freqMhz) < std::fabs(pts[best].FreqMhz - freqMhz)) best = i;
  }
  const double step =
      pts.size() > 1 ? std::fabs(pts.back().FreqMhz - pts.front().FreqMhz) / (pts.size() - 1) : 0.0;
  if (std::fabs(pts[best].FreqMhz - freqMhz) > 0.5 * step + 1e-9 * std::fabs(freqMhz)) {
    return std::nullopt;
  }
  return best;
}

void LegendMark(cairo_t* cr, double x, double y, Mark m, const std::string& text) {
  DrawMark(cr, {x + 8.0, y}, m, kInk);
  SetColour(cr, kInk);
  Text(cr, x + 22.0, y, text, 12, Align::Left, true);
}

void DrawSmith(cairo_t* cr, const SmithChart& chart) {
  White(cr);
  SetColour(cr, kInk);
  Text(cr, kSmithWidth / 2.0, 32.0, chart.Title, 18, Align::Centre, false, true);
  ModelCaption(cr, kSmithWidth, chart.Model);
  Text(cr, kSmithWidth / 2.0, 56.0,
       "Feed impedance normalised to " + Fixed(chart.Z0Ohm, 1) + " ohm, " +
           Fixed(chart.Points.empty() ? 0.0 : chart.Points.front().FreqMhz, 3) + " to " +
           Fixed(chart.Points.empty() ? 0.0 : chart.Points.back().FreqMhz, 3) + " MHz",
       13, Align::Centre);
  Grid(cr);
  SwrCircles(cr);

  std::vector<std::optional<SmithImpedance>> bare, matched;
  for (const SmithChartPoint& p : chart.Points) {
    bare.emplace_back(p.Feed);
    matched.push_back(p.Matched);
  }
  const bool haveMatched = !chart.MatchedLegend.empty();
  Locus(cr, bare, chart.Z0Ohm, kSwrColour);
  if (haveMatched) Locus(cr, matched, chart.Z0Ohm, kSwrMatchedColour);
  const std::pair<double, Mark> marks[] = {{chart.BandLowMhz, Mark::Low},
                                           {chart.BandCentreMhz, Mark::Centre},
                                           {chart.BandHighMhz, Mark::High}};
  for (const auto& [freq, mark] : marks) {
    const auto at = NearestPoint(chart.Points, freq);
    if (!at) continue;
    const SmithChartPoint& p = chart.Points[*at];
    DrawMark(cr, SmithPixel(p.Feed, chart.Z0Ohm), mark, kSwrColour);
    if (haveMatched && p.Matched)
      DrawMark(cr, SmithPixel(*p.Matched, chart.Z0Ohm), mark, kSwrMatchedColour);
  }

  std::vector<LegendItem> items = {{kSwrColour, "Bare feed", false}};
  if (haveMatched) items.push_back({kSwrMatchedColour, chart.MatchedLegend, false});
  items.push_back({kBandEdge, "SWR 1.5 and 2", true});
  LegendRow(cr, 80.0, 796.0, items);
  LegendMark(cr, 80.0, 828.0, Mark::Low, "band low " + Fixed(chart.BandLowMhz, 3));
  LegendMark(cr, 300.0, 828.0, Mark::Centre, "centre " + Fixed(chart.BandCentreMhz, 3));
  LegendMark(cr, 510.0, 828.0, Mark::High, "band high " + Fixed(chart.BandHighMhz, 3) + " MHz");
}

}  // namespace

PolarLayout SmithLayout() { return {kCentreX, kCentreY, kRadius}; }

Reflection SmithReflection(const SmithImpedance& z, double z0Ohm) {
  if (std::isinf(z.R) || std::isinf(z.X)) return {1.0, 0.0};
  // (Z - Z0) / (Z + Z0) written out in reals.
  const double nr = z.R - z0Ohm;
  const double dr = z.R + z0Ohm;
  const double d = dr * dr + z.X * z.X;
  return {(nr * dr + z.X * z.X) / d, (z.X * dr - nr * z.X) / d};
}

ChartPixel SmithPixel(const SmithImpedance& z, double z0Ohm) {
  const Reflection g = SmithReflection(z, z0Ohm);
  return Px(g.Re, g.Im);
}

std::string WriteSmithChart(const SmithChart& chart, const std::string& path) {
  if (chart.Points.empty()) return "cannot write " + path + ": no points to plot";
  return WriteChartFile(path, kSmithWidth, kSmithHeight,
                        [&chart](cairo_t* cr) { DrawSmith(cr, chart); });
}

std::string SmithChartSvg(const SmithChart& chart, std::string& svg) {
  if (chart.Points.empty()) return "no points to plot";
  return RenderSvg(
      kSmithWidth, kSmithHeight, [&chart](cairo_t* cr) { DrawSmith(cr, chart); }, svg);
}

std::string SmithChartPng(const SmithChart& chart, std::string& png, PngUse use) {
  if (chart.Points.empty()) return "no points to plot";
  return RenderPng(
      kSmithWidth, kSmithHeight, [&chart](cairo_t* cr) { DrawSmith(cr, chart); }, png, use);
}

}  // namespace yagi

// The command line's charts, drawn with Cairo straight onto a PNG image or an
// SVG document: the project already renders its screen pictures with Cairo,
// and these few plot kinds (two linear panels, one polar grid) need nothing
// a plotting library would add but a second font stack and a second set of
// output drivers. Image space is Cairo's: pixels, origin top left, y down.
#include "plots/charts.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>

#include "numbers/number_format.h"
#include "numbers/safe_text.h"
#include "numbers/text_case.h"
#include "plots/image_files.h"

namespace yagi {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kFont = "DejaVu Sans";

struct Rgb {
  double R, G, B;
};

constexpr Rgb kInk{0.0, 0.0, 0.0};
constexpr Rgb kGrid{0.85, 0.85, 0.85};
constexpr Rgb kRing{0.55, 0.55, 0.55};
constexpr Rgb kBandEdge{0.35, 0.35, 0.35};
constexpr Rgb kGainColour{0.00, 0.30, 0.80};
constexpr Rgb kFrontBackColour{0.80, 0.15, 0.10};
constexpr Rgb kSwrColour{0.10, 0.55, 0.15};
constexpr Rgb kSwrMatchedColour{0.60, 0.20, 0.70};
constexpr Rgb kEPlaneColour = kGainColour;
constexpr Rgb kHPlaneColour = kFrontBackColour;

void SetColour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.R, c.G, c.B); }

// ---------------------------------------------------------------- text

enum class Align { Left, Centre, Right };

// Text with its baseline at y, or (middle) its x-height centred on y.
// Cairo takes UTF-8 only and draws nothing of a string that is not: a label
// of Latin-1 or CP437 bytes is drawn as Latin-1 reads it.
void Text(cairo_t* cr, double x, double y, const std::string& raw, double size,
          Align align = Align::Left, bool middle = false, bool bold = false) {
  const std::string text = Utf8Shown(raw);
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext{};
  cairo_text_extents(cr, text.c_str(), &ext);
  double left = x;
  if (align == Align::Centre) left = x - ext.x_advance / 2.0;
  if (align == Align::Right) left = x - ext.x_advance;
  const double baseline = middle ? y + size * 0.36 : y;
  cairo_move_to(cr, left, baseline);
  cairo_show_text(cr, text.c_str());
}

// Text read bottom to top, centred on (x, y): a vertical axis's label.
void UpwardText(cairo_t* cr, double x, double y, const std::string& text, double size) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, -kPi / 2.0);
  Text(cr, 0.0, 0.0, text, size, Align::Centre, true);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- axes

// Ticks at 1, 2, 2.5 or 5 times a power of ten, about `target` of them over
// the span, and the range widened to whole steps.
struct NiceAxis {
  double Lo = 0.0;
  double Hi = 1.0;
  double Step = 1.0;
  int Decimals = 0;
};

NiceAxis MakeNiceAxis(double lo, double hi, int target) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) {
    lo = 0.0;
    hi = 1.0;
  }
  if (hi < lo) std::swap(lo, hi);
  if (hi - lo < 1e-9 * std::max(1.0, std::fabs(hi))) {
    // One value: a small window around it.
    const double pad = std::max(std::fabs(lo) * 0.02, 0.1);
    lo -= pad;
    hi += pad;
  }
  const double raw = (hi - lo) / target;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double f = raw / magnitude;
  const double nice = f <= 1.0 ? 1.0 : f <= 2.0 ? 2.0 : f <= 2.5 ? 2.5 : f <= 5.0 ? 5.0 : 10.0;
  NiceAxis a;
  a.Step = nice * magnitude;
  a.Lo = std::floor(lo / a.Step + 1e-9) * a.Step;
  a.Hi = std::ceil(hi / a.Step - 1e-9) * a.Step;
  const double digits = -std::floor(std::log10(a.Step) + 1e-9);
  a.Decimals = std::max(0, static_cast<int>(digits) + (nice == 2.5 ? 1 : 0));
  return a;
}

// A plot area in image pixels and the values its edges stand for.
struct Panel {
  double Left, Top, Width, Height;
  NiceAxis X, Y;

  double Px(double x) const { return Left + Width * (x - X.Lo) / (X.Hi - X.Lo); }
  double Py(double y) const { return Top + Height * (Y.Hi - y) / (Y.Hi - Y.Lo); }
  double Py(const NiceAxis& axis, double y) const {
    return Top + Height * (axis.Hi - y) / (axis.Hi - axis.Lo);
  }
  double Right() const { return Left + Width; }
  double Bottom() const { return Top + Height; }
};

// The whole steps from Lo to Hi; an axis may end between two (a pattern's
// floor of -35 dB on 10 dB steps).
template <class F>
void ForEachTick(const NiceAxis& a, F f) {
  const double first = std::ceil(a.Lo / a.Step - 1e-9);
  const int n = static_cast<int>(std::floor(a.Hi / a.Step + 1e-9) - first);
  for (int i = 0; i <= n; ++i) f(a.Step * (first + i));
}

void Frame(cairo_t* cr, const Panel& p) {
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 1.0);
  cairo_rectangle(cr, p.Left + 0.5, p.Top + 0.5, p.Width - 1.0, p.Height - 1.0);
  cairo_stroke(cr);
}

void VerticalGrid(cairo_t* cr, const Panel& p) {
  SetColour(cr, kGrid);
  cairo_set_line_width(cr, 1.0);
  ForEachTick(p.X, [&](double x) {
    const double px = std::round(p.Px(x)) + 0.5;
    cairo_move_to(cr, px, p.Top);
    cairo_line_to(cr, px, p.Bottom());
  });
  cairo_stroke(cr);
}

void HorizontalGrid(cairo_t* cr, const Panel& p, const NiceAxis& axis) {
  SetColour(cr, kGrid);
  cairo_set_line_width(cr, 1.0);
  ForEachTick(axis, [&](double y) {
    const double py = std::round(p.Py(axis, y)) + 0.5;
    cairo_move_to(cr, p.Left, py);
    cairo_line_to(cr, p.Right(), py);
  });
  cairo_stroke(cr);
}

// Tick marks and numbers along the bottom edge.
void BottomTicks(cairo_t* cr, const Panel& p, bool numbers, const std::string& unit) {
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 1.0);
  ForEachTick(p.X, [&](double x) {
    const double px = std::round(p.Px(x)) + 0.5;
    cairo_move_to(cr, px, p.Bottom());
    cairo_line_to(cr, px, p.Bottom() + 5.0);
    cairo_stroke(cr);
    if (numbers) Text(cr, px, p.Bottom() + 19.0, Fixed(x, p.X.Decimals) + unit, 12, Align::Centre);
  });
}

// Tick marks and numbers on the left (or right) edge for `axis`.
void SideTicks(cairo_t* cr, const Panel& p, const NiceAxis& axis, bool right, Rgb colour) {
  cairo_set_line_width(cr, 1.0);
  ForEachTick(axis, [&](double y) {
    const double py = std::round(p.Py(axis, y)) + 0.5;
    const double edge = right ? p.Right() : p.Left;
    SetColour(cr, kInk);
    cairo_move_to(cr, edge, py);
    cairo_line_to(cr, right ? edge + 5.0 : edge - 5.0, py);
    cairo_stroke(cr);
    SetColour(cr, colour);
    Text(cr, right ? edge + 8.0 : edge - 8.0, py, Fixed(y, axis.Decimals), 12,
         right ? Align::Left : Align::Right, true);
  });
}

// A polyline through the finite points, clipped to the panel widened by the
// line's half width (a 0 dB level lies on the top edge and must show over
// the frame); a value that is not finite breaks the line.
void Curve(cairo_t* cr, const Panel& p, const std::vector<double>& xs,
           const std::vector<double>& ys, const NiceAxis& axis, Rgb colour, bool markers) {
  cairo_save(cr);
  cairo_rectangle(cr, p.Left - 1.0, p.Top - 1.0, p.Width + 2.0, p.Height + 2.0);
  cairo_clip(cr);
  SetColour(cr, colour);
  cairo_set_line_width(cr, 2.0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  bool open = false;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    if (!std::isfinite(ys[i])) {
      open = false;
      continue;
    }
    const double px = p.Px(xs[i]);
    const double py = p.Py(axis, ys[i]);
    if (open) {
      cairo_line_to(cr, px, py);
    } else {
      cairo_move_to(cr, px, py);
      open = true;
    }
  }
  cairo_stroke(cr);
  if (markers) {
    for (std::size_t i = 0; i < xs.size(); ++i) {
      if (!std::isfinite(ys[i])) continue;
      cairo_new_sub_path(cr);
      cairo_arc(cr, p.Px(xs[i]), p.Py(axis, ys[i]), 3.0, 0.0, 2.0 * kPi);
    }
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// A second design's curve over the first's: the same colour, dashed, no
// markers, so that the two read apart where they cross.
void DashedCurve(cairo_t* cr, const Panel& p, const std::vector<double>& xs,
                 const std::vector<double>& ys, const NiceAxis& axis, Rgb colour) {
  cairo_save(cr);
  const double dash[2] = {7.0, 4.0};
  cairo_set_dash(cr, dash, 2, 0.0);
  Curve(cr, p, xs, ys, axis, colour, false);
  cairo_restore(cr);
}

void DashedVertical(cairo_t* cr, const Panel& p, double x) {
  if (x < p.X.Lo || x > p.X.Hi) return;
  cairo_save(cr);
  SetColour(cr, kBandEdge);
  cairo_set_line_width(cr, 1.5);
  const double dash[2] = {6.0, 4.0};
  cairo_set_dash(cr, dash, 2, 0.0);
  cairo_move_to(cr, p.Px(x), p.Top);
  cairo_line_to(cr, p.Px(x), p.Bottom());
  cairo_stroke(cr);
  cairo_restore(cr);
}

// One legend entry: a short line of the curve's colour (dashed for the band
// edges) and its name.
void LegendEntry(cairo_t* cr, double x, double y, Rgb colour, const std::string& name,
                 bool dashed = false) {
  cairo_save(cr);
  SetColour(cr, colour);
  cairo_set_line_width(cr, dashed ? 1.5 : 2.0);
  if (dashed) {
    const double dash[2] = {6.0, 4.0};
    cairo_set_dash(cr, dash, 2, 0.0);
  }
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + 26.0, y);
  cairo_stroke(cr);
  cairo_restore(cr);
  SetColour(cr, kInk);
  Text(cr, x + 32.0, y, name, 12, Align::Left, true);
}

struct LegendItem {
  Rgb Colour;
  std::string Name;
  bool Dashed = false;
};

// Legend entries side by side from (x, y), y their middle.
void LegendRow(cairo_t* cr, double x, double y, const std::vector<LegendItem>& items) {
  for (const LegendItem& item : items) {
    LegendEntry(cr, x, y, item.Colour, item.Name, item.Dashed);
    cairo_text_extents_t ext{};
    cairo_text_extents(cr, Utf8Shown(item.Name).c_str(), &ext);
    x += 32.0 + ext.x_advance + 28.0;
  }
}

void White(cairo_t* cr) {
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_paint(cr);
}

// ---------------------------------------------------------------- files

enum class Format { Png, Svg, Unknown };

Format FormatOf(const std::string& path) {
  const std::string ext = LowerAscii(std::filesystem::path(path).extension().string());
  if (ext == ".png") return Format::Png;
  if (ext == ".svg") return Format::Svg;
  return Format::Unknown;
}

// Draws into a private temporary file beside `path` and renames it over
// `path`, so that a failure never leaves half a picture under the final name.
std::string WriteChartFile(const std::string& path, int width, int height, const CairoDraw& draw) {
  const Format format = FormatOf(path);
  if (format == Format::Unknown) {
    return "cannot tell the picture type of " + path + ": the name must end in .png or .svg";
  }
  // From fresh caches, whatever was drawn before in the process (the
  // page's server keeps them warm between its SVG pictures).
  ReleaseFontCaches();
  const std::optional<FileFault> fault = format == Format::Png
                                             ? WritePngImage(path, width, height, draw)
                                             : WriteSvgImage(path, width, height, draw);
  ReleaseFontCaches();
  if (fault) return "cannot write " + path + ": " + fault->Why;
  return "";
}

std::atomic<int> cacheHolders{0};

// Draws an SVG picture into `svg`, for a caller that hands it on rather than
// filing it: the same drawing as the files. The caches stay while someone
// holds them (PictureCacheHold).
std::string RenderSvg(int width, int height, const CairoDraw& draw, std::string& svg) {
  const std::optional<std::string> why = DrawSvgText(width, height, draw, svg);
  if (cacheHolders.load() == 0) ReleaseFontCaches();
  return why.value_or("");
}

// The same picture as PNG bytes in `png`. For a file, drawn from fresh
// caches as a file is: the pixels of text drawn from caches warmed by SVG
// pictures differ (PNG files are downloads, seldom drawn), and the caches
// let go after it. For a screen, drawn from the caches as they are, which
// stay as SVG pictures keep them.
std::string RenderPng(int width, int height, const CairoDraw& draw, std::string& png, PngUse use) {
  if (use == PngUse::File) ReleaseFontCaches();
  const std::optional<std::string> why = use == PngUse::File
                                             ? DrawPngBytes(width, height, draw, png)
                                             : DrawPngBytesForScreen(width, height, draw, png);
  if (use == PngUse::File || cacheHolders.load() == 0) ReleaseFontCaches();
  return why.value_or("");
}

// ---------------------------------------------------------------- sweep

constexpr int kSweepWidth = 900;
constexpr int kSweepHeight = 700;
// SWR above this is off the useful scale; the panel stops there.
constexpr double kSwrCeiling = 10.0;

double MinOf(const std::vector<double>& v) {
  double m = std::numeric_limits<double>::infinity();
  for (double x : v) {
    if (std::isfinite(x)) m = std::min(m, x);
  }
  return m;
}

double MaxOf(const std::vector<double>& v) {
  double m = -std::numeric_limits<double>::infinity();
  for (double x : v) {
    if (std::isfinite(x)) m = std::max(m, x);
  }
  return m;
}

NiceAxis AxisOver(const std::vector<double>& v, int target) {
  double lo = MinOf(v);
  double hi = MaxOf(v);
  if (!std::isfinite(lo)) {
    lo = 0.0;
    hi = 1.0;
  }
  // A little room, so that an extreme does not run along the frame.
  const double room = (hi - lo) * 0.04;
  return MakeNiceAxis(lo - room, hi + room, target);
}

// One curve's values and its colour, for a panel of several; a second
// design's curve is dashed.
struct ValuesInColour {
  const std::vector<double>* Values;
  Rgb Colour;
  bool Dashed = false;
};

// The values of both designs, for an axis that shows both.
std::vector<double> Joined(const std::vector<double>& a, const std::vector<double>* b) {
  std::vector<double> all = a;
  if (b != nullptr) all.insert(all.end(), b->begin(), b->end());
  return all;
}

// A curve's values and the axis title it is read by.
struct TitledValues {
  const std::vector<double>& Values;
  const char* Title;
};

// The upper panel of the sweep and the height charts: `left` in the gain's
// colour on the left axis (`p.Y`), `right` in the F/B colour on an axis of
// its own on the right, dashed verticals at `marks`; a second design's
// values at the same xs (`refLeft`, `refRight`), when given, dashed over them
// on the same axes.
Panel TwoCurvePanel(cairo_t* cr, const Panel& p, const std::vector<double>& xs,
                    const TitledValues& left, const TitledValues& right,
                    const std::vector<double>& marks, bool markers,
                    const std::vector<double>* refLeft = nullptr,
                    const std::vector<double>* refRight = nullptr) {
  const NiceAxis rightAxis = AxisOver(Joined(right.Values, refRight), 6);
  VerticalGrid(cr, p);
  HorizontalGrid(cr, p, p.Y);
  for (const double x : marks) DashedVertical(cr, p, x);
  Frame(cr, p);
  if (refRight != nullptr) DashedCurve(cr, p, xs, *refRight, rightAxis, kFrontBackColour);
  if (refLeft != nullptr) DashedCurve(cr, p, xs, *refLeft, p.Y, kGainColour);
  Curve(cr, p, xs, right.Values, rightAxis, kFrontBackColour, markers);
  Curve(cr, p, xs, left.Values, p.Y, kGainColour, markers);
  BottomTicks(cr, p, false, "");
  SideTicks(cr, p, p.Y, false, kGainColour);
  SideTicks(cr, p, rightAxis, true, kFrontBackColour);
  SetColour(cr, kGainColour);
  UpwardText(cr, 30.0, p.Top + p.Height / 2.0, left.Title, 14);
  SetColour(cr, kFrontBackColour);
  UpwardText(cr, kSweepWidth - 22.0, p.Top + p.Height / 2.0, right.Title, 14);
  return p;
}

// The lower panel of the same charts: the SWR curves from 1 up, over the
// x axis `x` titled `xTitle`, dashed verticals at `marks`.
Panel SwrPanel(cairo_t* cr, const NiceAxis& x, const std::vector<double>& xs,
               const std::vector<ValuesInColour>& curves, const std::vector<double>& marks,
               bool markers, const char* xTitle) {
  double swrTop = 1.0;
  for (const ValuesInColour& c : curves) swrTop = std::max(swrTop, MaxOf(*c.Values));
  if (!std::isfinite(swrTop) || swrTop < 1.5) swrTop = 1.5;
  NiceAxis swrAxis = MakeNiceAxis(1.0, std::min(swrTop * 1.04, kSwrCeiling), 5);
  swrAxis.Lo = 1.0;
  if (swrAxis.Hi <= swrAxis.Lo) swrAxis.Hi = swrAxis.Lo + swrAxis.Step;
  const Panel p{90.0, 420.0, 720.0, 210.0, x, swrAxis};
  VerticalGrid(cr, p);
  HorizontalGrid(cr, p, swrAxis);
  for (const double m : marks) DashedVertical(cr, p, m);
  Frame(cr, p);
  for (const ValuesInColour& c : curves) {
    if (c.Dashed) DashedCurve(cr, p, xs, *c.Values, swrAxis, c.Colour);
  }
  for (const ValuesInColour& c : curves) {
    if (!c.Dashed) Curve(cr, p, xs, *c.Values, swrAxis, c.Colour, markers);
  }
  BottomTicks(cr, p, true, "");
  SideTicks(cr, p, swrAxis, false, kInk);
  SetColour(cr, kInk);
  UpwardText(cr, 30.0, p.Top + p.Height / 2.0, "SWR", 14);
  Text(cr, p.Left + p.Width / 2.0, p.Bottom() + 42.0, xTitle, 14, Align::Centre);
  return p;
}

void DrawSweep(cairo_t* cr, const SweepChart& chart) {
  White(cr);
  const auto& pts = chart.Points;
  std::vector<double> f, gain, fb, swr, swrMatched;
  bool haveMatched = false;
  for (const SweepChartPoint& p : pts) {
    f.push_back(p.FreqMhz);
    gain.push_back(p.GainDbi);
    fb.push_back(p.FrontBackDb);
    swr.push_back(p.Swr);
    swrMatched.push_back(p.SwrMatched.value_or(std::numeric_limits<double>::quiet_NaN()));
    haveMatched = haveMatched || p.SwrMatched.has_value();
  }
  std::vector<double> span = f;
  span.push_back(chart.BandLowMhz);
  span.push_back(chart.BandHighMhz);
  const NiceAxis freq = MakeNiceAxis(MinOf(span), MaxOf(span), 8);
  const bool markers = pts.size() <= 60;

  // The reference's points stand at the same frequencies; where it has none
  // (refused part of the way), its curves break.
  const bool haveReference = !chart.Reference.empty();
  const double gap = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> refGain(pts.size(), gap), refFb(pts.size(), gap), refSwr(pts.size(), gap);
  for (std::size_t i = 0; i < pts.size() && i < chart.Reference.size(); ++i) {
    refGain[i] = chart.Reference[i].GainDbi;
    refFb[i] = chart.Reference[i].FrontBackDb;
    refSwr[i] = chart.Reference[i].Swr;
  }

  SetColour(cr, kInk);
  Text(cr, kSweepWidth / 2.0, 32.0, chart.Title, 18, Align::Centre, false, true);

  // Top panel: gain on the left axis, F/B on the right.
  const std::vector<double> bandEdges = {chart.BandLowMhz, chart.BandHighMhz};
  const Panel top =
      TwoCurvePanel(cr,
                    {90.0, 70.0, 720.0, 300.0, freq,
                     AxisOver(Joined(gain, haveReference ? &refGain : nullptr), 6)},
                    f, {gain, "Forward gain (dBi)"}, {fb, "F/B (dB)"}, bandEdges, markers,
                    haveReference ? &refGain : nullptr, haveReference ? &refFb : nullptr);

  // Bottom panel: SWR from 1 up.
  std::vector<ValuesInColour> swrCurves = {{&swr, kSwrColour}};
  if (haveMatched) swrCurves.push_back({&swrMatched, kSwrMatchedColour});
  if (haveReference) swrCurves.push_back({&refSwr, kSwrColour, true});
  const Panel bottom = SwrPanel(cr, freq, f, swrCurves, bandEdges, markers, "Frequency (MHz)");

  // The legends in the free strips above each panel, clear of the curves.
  LegendRow(cr, top.Left, top.Top - 14.0,
            {{kGainColour, "Forward gain (dBi)", false},
             {kFrontBackColour, "F/B (dB)", false},
             {kBandEdge, "Band edges", true}});
  std::vector<LegendItem> swrItems{
      {kSwrColour, "SWR, bare feed on " + Fixed(chart.Z0Ohm, 0) + " ohm", false}};
  if (haveMatched) swrItems.push_back({kSwrMatchedColour, chart.MatchedLegend, false});
  // Dashed in ink: each of the reference's curves is dashed in its own colour.
  if (haveReference) swrItems.push_back({kInk, "reference: " + chart.ReferenceTitle, true});
  LegendRow(cr, bottom.Left, bottom.Top - 14.0, swrItems);
}

// ---------------------------------------------------------------- pattern

constexpr int kPatternWidth = 900;
constexpr int kPatternHeight = 700;

// Level of a direction `deg` degrees clockwise from forward (any sign):
// the tables hold 0..179, and each plane is symmetric about the boom.
double LevelAt(const std::array<double, 180>& table, int deg) {
  int a = ((deg % 360) + 360) % 360;
  if (a > 180) a = 360 - a;
  if (a == 180) a = 179;  // straight back is not tabulated: the nearest row
  return table[static_cast<std::size_t>(a)];
}

std::string Degrees(const std::optional<double>& width) {
  return width ? Fixed(*width, 1) + "\u00b0" : "none";
}

// A beam lies horizontal: the E plane (the plane of the elements) is the
// horizontal plane, read in azimuth; the H plane is the vertical plane
// through the boom, read in elevation.
constexpr const char* kEPlaneName = "Azimuth (horizontal, E plane)";
constexpr const char* kHPlaneName = "Elevation (vertical, H plane)";
constexpr double kReferenceDash[2] = {7.0, 5.0};
// The legend column beside the plot, and the width its names may take.
constexpr double kLegendX = 650.0;
constexpr double kLegendTextWidth = kPatternWidth - kLegendX - 32.0 - 8.0;

std::string ReferenceName(const PatternReference& ref) { return "reference: " + ref.Title; }

// Text shrunk (to 8 pt at least), then cut, to fit `width` pixels.
void FittedText(cairo_t* cr, double x, double y, const std::string& raw, double size,
                double width) {
  std::string text = Utf8Shown(raw);
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_text_extents_t ext{};
  for (; size > 8.0; size -= 0.5) {
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, text.c_str(), &ext);
    if (ext.x_advance <= width) break;
  }
  cairo_set_font_size(cr, size);
  cairo_text_extents(cr, text.c_str(), &ext);
  while (ext.x_advance > width && !text.empty()) {
    // One whole UTF-8 character off the end (its continuation bytes, then
    // its lead byte), and an ellipsis in its place.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) {
      text.pop_back();
    }
    if (!text.empty()) text.pop_back();
    const std::string cut = text + "\u2026";
    cairo_text_extents(cr, cut.c_str(), &ext);
    if (ext.x_advance <= width) text = cut;
  }
  Text(cr, x, y, text, size, Align::Left, true);
}

// The legend column beside the plot: the planes' colours, the reference's
// dash, and the figures.
void PatternLegend(cairo_t* cr, const PatternChart& chart, PatternView view, double x, double y) {
  const bool e = view != PatternView::RectH;
  const bool h = view != PatternView::RectE;
  double row = y;
  for (const std::string& name : PatternLegendNames(chart, view)) {
    const bool ref = chart.Reference && name == ReferenceName(*chart.Reference);
    const bool ePlane = name == kEPlaneName;
    cairo_save(cr);
    SetColour(cr, ref ? kInk : ePlane ? kEPlaneColour : kHPlaneColour);
    cairo_set_line_width(cr, ref ? 1.5 : 2.0);
    if (ref) cairo_set_dash(cr, kReferenceDash, 2, 0.0);
    cairo_move_to(cr, x, row);
    cairo_line_to(cr, x + 26.0, row);
    cairo_stroke(cr);
    cairo_restore(cr);
    SetColour(cr, kInk);
    FittedText(cr, x + 32.0, row, name, 12, kLegendTextWidth);
    row += 22.0;
  }
  row += 18.0;
  SetColour(cr, kInk);
  const std::pair<std::string, std::string> figures[] = {
      {"Frequency", Fixed(chart.FreqMhz, 3) + " MHz"},
      {"Forward gain", Fixed(chart.GainDbi, 2) + " dBi"},
      {"F/B", Fixed(chart.FrontBackDb, 2) + " dB"},
      {"F/R", Fixed(chart.FrontRearDb, 2) + " dB"},
  };
  for (const auto& [name, value] : figures) {
    Text(cr, x, row, name, 13);
    Text(cr, x + 100.0, row, value, 13);
    row += 21.0;
  }
  if (chart.Reference) {
    Text(cr, x, row, "Ref. gain", 13);
    Text(cr, x + 100.0, row, Fixed(chart.Reference->GainDbi, 2) + " dBi", 13);
    row += 21.0;
  }
  // What F/R compares, said where it is read.
  Text(cr, x, row, "F/R: forward against the rear half", 10);
  row += 14.0;
  Text(cr, x, row, "of the horizontal (E) plane", 10);
  row += 24.0;
  Text(cr, x, row, "-3 dB beamwidth", 13, Align::Left, false, true);
  row += 21.0;
  if (e) {
    Text(cr, x, row, "Azimuth (E)", 13);
    Text(cr, x + 100.0, row, Degrees(chart.BeamwidthEDeg), 13);
    row += 21.0;
  }
  if (h) {
    Text(cr, x, row, "Elevation (H)", 13);
    Text(cr, x + 100.0, row, Degrees(chart.BeamwidthHDeg), 13);
  }
}

// The polar curve of one plane's table, as image points: from forward round
// the right half to the back, then the mirrored left half back to forward.
std::vector<ChartPixel> PolarCurvePoints(const std::array<double, 180>& table, double floorDb) {
  std::vector<ChartPixel> points;
  for (int deg = 0; deg < 360; ++deg) {
    const int a = deg <= 179 ? deg : deg - 360;  // 180..359 as -180..-1
    if (a == -180) continue;                     // not tabulated
    points.push_back(PolarChartPoint(a, LevelAt(table, a), floorDb));
  }
  return points;
}

void PolarCurve(cairo_t* cr, const std::vector<ChartPixel>& points, Rgb colour, bool dashed) {
  cairo_save(cr);
  SetColour(cr, colour);
  cairo_set_line_width(cr, dashed ? 1.5 : 2.0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (dashed) cairo_set_dash(cr, kReferenceDash, 2, 0.0);
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i == 0) {
      cairo_move_to(cr, points[i].X, points[i].Y);
    } else {
      cairo_line_to(cr, points[i].X, points[i].Y);
    }
  }
  cairo_close_path(cr);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A ring's label on its white plate; X, Y the plate's top left corner.
struct RingLabel {
  double Level = 0.0;
  std::string Text;
  double X = 0.0, Y = 0.0, W = 0.0, H = 0.0;
};

constexpr double kRingLabelSize = 11.0;
constexpr double kRingPlateHeight = 13.0;

std::string RingText(double level, double step) {
  const int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
  return (level == 0.0 ? "0" : Fixed(level, decimals)) + " dB";
}

// A ring's label where the ring crosses the radius at angleDeg, moved in
// along the radius until the whole plate lies inside the ring.
RingLabel RingLabelAt(cairo_t* cr, double floorDb, double level, double angleDeg) {
  const PolarLayout l = PatternPolarLayout();
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, kRingLabelSize);
  RingLabel label;
  label.Level = level;
  label.Text = RingText(level, PolarRingStepDb(floorDb));
  cairo_text_extents_t ext{};
  cairo_text_extents(cr, label.Text.c_str(), &ext);
  label.W = ext.x_advance + 4.0;
  label.H = kRingPlateHeight;
  const double ring = PolarRadius(level, l.OuterRadius, floorDb);
  const double t = angleDeg * kPi / 180.0;
  const auto farthestCorner = [&] {
    double far = 0.0;
    for (const double x : {label.X, label.X + label.W}) {
      for (const double y : {label.Y, label.Y + label.H}) {
        far = std::max(far, std::hypot(x - l.CentreX, y - l.CentreY));
      }
    }
    return far;
  };
  for (double r = ring - label.H / 2.0; r > 0.0; r -= 0.5) {
    label.X = l.CentreX + r * std::sin(t) - label.W / 2.0;
    label.Y = l.CentreY - r * std::cos(t) - label.H / 2.0;
    if (farthestCorner() <= ring - 1.0) break;
  }
  return label;
}

// The rings that are labelled: all but the floor (the centre), and -3 dB
// only where it lies far enough from 0 dB for two labels.
std::vector<double> LabelledRings(double floorDb) {
  const double outer = PatternPolarLayout().OuterRadius;
  std::vector<double> levels;
  for (const double level : PolarRingsDb(floorDb)) {
    const double r = PolarRadius(level, outer, floorDb);
    if (level == -3.0 && outer - r < kRingPlateHeight + 2.0) continue;
    levels.push_back(level);
  }
  return levels;
}

// How much of the curves a label would cover: curve points, a pixel apart
// along every stroke, inside its plate widened by the line's half width and
// a pixel.
int CoveredPoints(const RingLabel& p, const std::vector<std::vector<ChartPixel>>& curves) {
  constexpr double kReach = 2.0;
  int covered = 0;
  for (const auto& curve : curves) {
    for (std::size_t i = 0; i < curve.size(); ++i) {
      const ChartPixel a = curve[i];
      const ChartPixel b = curve[(i + 1) % curve.size()];
      const int n = 1 + static_cast<int>(std::hypot(b.X - a.X, b.Y - a.Y));
      for (int k = 0; k < n; ++k) {
        const double x = a.X + (b.X - a.X) * k / n;
        const double y = a.Y + (b.Y - a.Y) * k / n;
        covered += (x >= p.X - kReach && x <= p.X + p.W + kReach && y >= p.Y - kReach &&
                    y <= p.Y + p.H + kReach)
                       ? 1
                       : 0;
      }
    }
  }
  return covered;
}

bool Overlap(const RingLabel& a, const RingLabel& b) {
  return a.X < b.X + b.W + 1.0 && b.X < a.X + a.W + 1.0 && a.Y < b.Y + b.H + 1.0 &&
         b.Y < a.Y + a.H + 1.0;
}

// The radii the ring labels may go along, the most wanted first. They run
// down the right half of the picture, where the labels stack one above the
// other, starting along the spoke at 150 degrees: a horizontal beam's rear
// lobes are narrow about the boom and its H plane falls from overhead
// towards the back, so the rear quadrant well off the boom is where both
// curves are usually nearest the centre. Then the rest of the rear quadrant
// short of the last 20 degrees, where the rear lobe lies about the boom and
// a label clear of its lines would still sit inside it, and the front one.
std::vector<double> LabelAngles() {
  std::vector<double> angles{150.0};
  for (double d = 2.5; d <= 57.5; d += 2.5) {
    if (150.0 - d > 90.0) angles.push_back(150.0 - d);
    if (150.0 + d <= 160.0) angles.push_back(150.0 + d);
  }
  for (double a = 20.0; a <= 87.5; a += 2.5) angles.push_back(a);
  return angles;
}

// The ring labels, where they hide none of the curves: all along one radius
// when there is such a radius, the first of LabelAngles; otherwise each
// label on the first radius where it hides nothing and meets no label
// placed before it (or, where there is none, where it hides the least).
std::vector<RingLabel> ClearRingLabels(cairo_t* cr, double floorDb,
                                       const std::vector<std::vector<ChartPixel>>& curves) {
  const std::vector<double> levels = LabelledRings(floorDb);
  const std::vector<double> angles = LabelAngles();
  for (const double angle : angles) {
    std::vector<RingLabel> labels;
    bool clear = true;
    for (const double level : levels) {
      labels.push_back(RingLabelAt(cr, floorDb, level, angle));
      for (std::size_t k = 0; clear && k + 1 < labels.size(); ++k) {
        clear = !Overlap(labels[k], labels.back());
      }
      clear = clear && CoveredPoints(labels.back(), curves) == 0;
      if (!clear) break;
    }
    if (clear) return labels;
  }
  std::vector<RingLabel> placed;
  for (const double level : levels) {
    RingLabel best;
    int bestCovered = std::numeric_limits<int>::max();
    for (const double angle : angles) {
      const RingLabel label = RingLabelAt(cr, floorDb, level, angle);
      if (std::any_of(placed.begin(), placed.end(),
                      [&](const RingLabel& p) { return Overlap(p, label); })) {
        continue;
      }
      const int covered = CoveredPoints(label, curves);
      if (covered < bestCovered) {
        bestCovered = covered;
        best = label;
        if (covered == 0) break;
      }
    }
    if (bestCovered < std::numeric_limits<int>::max()) placed.push_back(best);
  }
  return placed;
}

void DrawPolar(cairo_t* cr, const PatternChart& chart) {
  White(cr);
  const double floorDb = chart.FloorDb;
  const PolarLayout layout = PatternPolarLayout();
  const ChartPixel centre{layout.CentreX, layout.CentreY};
  SetColour(cr, kInk);
  Text(cr, kPatternWidth / 2.0, 32.0, chart.Title, 18, Align::Centre, false, true);

  // Spokes every 30 degrees, numbered in degrees from forward.
  cairo_set_line_width(cr, 1.0);
  for (int a = 0; a < 360; a += 30) {
    const ChartPixel outer = PolarChartPoint(a, 0.0, floorDb);
    SetColour(cr, kGrid);
    cairo_move_to(cr, centre.X, centre.Y);
    cairo_line_to(cr, outer.X, outer.Y);
    cairo_stroke(cr);
    const double t = a * kPi / 180.0;
    const double r = layout.OuterRadius + 16.0;
    SetColour(cr, kInk);
    const int fromForward = a <= 180 ? a : 360 - a;
    Text(cr, centre.X + r * std::sin(t), centre.Y - r * std::cos(t),
         std::to_string(fromForward) + "\u00b0", 12, Align::Centre, true);
  }

  const std::vector<double> rings = PolarRingsDb(floorDb);
  for (const double level : rings) {
    const double r = PolarRadius(level, layout.OuterRadius, floorDb);
    SetColour(cr, level == 0.0 ? kInk : kRing);
    cairo_set_line_width(cr, level == -3.0 ? 1.5 : 1.0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, centre.X, centre.Y, r, 0.0, 2.0 * kPi);
    cairo_stroke(cr);
  }
  // The reference first, dashed, so that the present design's curves lie
  // over it.
  std::vector<std::vector<ChartPixel>> curves;
  if (chart.Reference) {
    curves.push_back(PolarCurvePoints(chart.Reference->HPlaneDb, floorDb));
    PolarCurve(cr, curves.back(), kHPlaneColour, true);
    curves.push_back(PolarCurvePoints(chart.Reference->EPlaneDb, floorDb));
    PolarCurve(cr, curves.back(), kEPlaneColour, true);
  }
  curves.push_back(PolarCurvePoints(chart.HPlaneDb, floorDb));
  PolarCurve(cr, curves.back(), kHPlaneColour, false);
  curves.push_back(PolarCurvePoints(chart.EPlaneDb, floorDb));
  PolarCurve(cr, curves.back(), kEPlaneColour, false);
  // The ring labels where they hide the least of the curves.
  for (const RingLabel& label : ClearRingLabels(cr, floorDb, curves)) {
    cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 0.8);
    cairo_rectangle(cr, label.X, label.Y, label.W, label.H);
    cairo_fill(cr);
    SetColour(cr, kInk);
    Text(cr, label.X + 2.0, label.Y + label.H / 2.0, label.Text, kRingLabelSize, Align::Left, true);
  }
  SetColour(cr, kInk);
  Text(cr, centre.X, kPatternHeight - 14.0,
       "Forward is up; levels relative to forward, the centre " +
           RingText(floorDb, PolarRingStepDb(floorDb)),
       12, Align::Centre);
  PatternLegend(cr, chart, PatternView::Polar, kLegendX, 110.0);
}

void DrawRect(cairo_t* cr, const PatternChart& chart, bool ePlane) {
  White(cr);
  const auto& table = ePlane ? chart.EPlaneDb : chart.HPlaneDb;
  NiceAxis angle;
  angle.Lo = -180.0;
  angle.Hi = 180.0;
  angle.Step = 30.0;
  NiceAxis level;
  level.Lo = chart.FloorDb;
  level.Hi = 0.0;
  level.Step = PolarRingStepDb(chart.FloorDb);
  level.Decimals = level.Step >= 1.0 ? 0 : 1;
  Panel p{90.0, 70.0, 540.0, 540.0, angle, level};

  SetColour(cr, kInk);
  Text(cr, kPatternWidth / 2.0, 32.0, chart.Title, 18, Align::Centre, false, true);
  VerticalGrid(cr, p);
  HorizontalGrid(cr, p, level);
  // The -3 dB line, where the beamwidth is read.
  if (level.Lo < -3.0) {
    cairo_save(cr);
    SetColour(cr, kRing);
    const double dash[2] = {6.0, 4.0};
    cairo_set_dash(cr, dash, 2, 0.0);
    cairo_move_to(cr, p.Left, p.Py(-3.0));
    cairo_line_to(cr, p.Right(), p.Py(-3.0));
    cairo_stroke(cr);
    cairo_restore(cr);
  }

  const auto values = [&](const std::array<double, 180>& t) {
    std::vector<double> ys;
    for (int a = -179; a <= 179; ++a) ys.push_back(std::max(LevelAt(t, a), level.Lo));
    return ys;
  };
  std::vector<double> xs;
  for (int a = -179; a <= 179; ++a) xs.push_back(a);
  Frame(cr, p);
  const Rgb colour = ePlane ? kEPlaneColour : kHPlaneColour;
  if (chart.Reference) {
    cairo_save(cr);
    cairo_set_dash(cr, kReferenceDash, 2, 0.0);
    Curve(cr, p, xs, values(ePlane ? chart.Reference->EPlaneDb : chart.Reference->HPlaneDb), level,
          colour, false);
    cairo_restore(cr);
  }
  Curve(cr, p, xs, values(table), level, colour, false);
  BottomTicks(cr, p, true, "\u00b0");
  SideTicks(cr, p, level, false, kInk);
  SetColour(cr, kInk);
  UpwardText(cr, 30.0, p.Top + p.Height / 2.0, "Level relative to forward (dB)", 14);
  Text(cr, p.Left + p.Width / 2.0, p.Bottom() + 42.0,
       std::string(ePlane ? kEPlaneName : kHPlaneName) + ": degrees from forward", 14,
       Align::Centre);
  PatternLegend(cr, chart, ePlane ? PatternView::RectE : PatternView::RectH, kLegendX, 110.0);
}

void DrawPattern(cairo_t* cr, const PatternChart& chart, PatternView view) {
  switch (view) {
    case PatternView::Polar:
      DrawPolar(cr, chart);
      break;
    case PatternView::RectE:
      DrawRect(cr, chart, true);
      break;
    case PatternView::RectH:
      DrawRect(cr, chart, false);
      break;
  }
}

// ---------------------------------------------------------------- heights

void DrawHeights(cairo_t* cr, const HeightsChart& chart) {
  White(cr);
  std::vector<double> h, gain, takeOff, swr;
  for (const HeightsChartPoint& p : chart.Points) {
    h.push_back(p.HeightM);
    gain.push_back(p.GainDbi);
    takeOff.push_back(p.TakeOffDeg);
    swr.push_back(p.Swr);
  }
  const NiceAxis heights = MakeNiceAxis(MinOf(h), MaxOf(h), 8);
  const bool markers = h.size() <= 60;
  SetColour(cr, kInk);
  Text(cr, kSweepWidth / 2.0, 28.0, chart.Title, 18, Align::Centre, false, true);
  Text(cr, kSweepWidth / 2.0, 48.0,
       "Over " + chart.Ground + " at " + Fixed(chart.FreqMhz, 3) + " MHz", 13, Align::Centre);

  const Panel top = TwoCurvePanel(cr, {90.0, 90.0, 720.0, 280.0, heights, AxisOver(gain, 6)}, h,
                                  {gain, "Gain at take-off (dBi)"},
                                  {takeOff, "Take-off angle (deg)"}, {}, markers);
  const Panel bottom =
      SwrPanel(cr, heights, h, {{&swr, kSwrColour}}, {}, markers, "Boom height (m)");
  LegendRow(cr, top.Left, top.Top - 14.0,
            {{kGainColour, "Gain at take-off (dBi)", false},
             {kFrontBackColour, "Take-off angle (deg)", false}});
  LegendRow(cr, bottom.Left, bottom.Top - 14.0,
            {{kSwrColour, "SWR, bare feed on " + Fixed(chart.Z0Ohm, 0) + " ohm", false}});
}

// ---------------------------------------------------------- pattern over ground

constexpr int kGroundWidth = 1200;
constexpr int kGroundHeight = 620;

// A point at `level` dB on a polar plot of `outer` pixels centred at (cx,
// cy), at `angleRad` counter-clockwise from the right (the elevation plot)
// or clockwise from up (the azimuth plot).
ChartPixel Polar(double cx, double cy, double outer, double angleRad, double level, bool fromUp,
                 double floorDb) {
  const double r = PolarRadius(level, outer, floorDb);
  if (fromUp) return ChartPixel{cx + r * std::sin(angleRad), cy - r * std::cos(angleRad)};
  return ChartPixel{cx + r * std::cos(angleRad), cy - r * std::sin(angleRad)};
}

void DrawGroundPattern(cairo_t* cr, const GroundPatternChart& chart) {
  White(cr);
  const double floorDb = chart.FloorDb;
  const std::vector<double> rings = PolarRingsDb(floorDb);
  const double ringStep = PolarRingStepDb(floorDb);
  SetColour(cr, kInk);
  Text(cr, kGroundWidth / 2.0, 30.0, chart.Title, 18, Align::Centre, false, true);
  Text(cr, kGroundWidth / 2.0, 52.0,
       "Over " + chart.Ground + "; " + Fixed(chart.FreqMhz, 3) + " MHz", 13, Align::Centre);

  // The elevation cut: a half circle on the ground line, forward right.
  const PolarLayout layout = GroundElevationLayout();
  const double ex = layout.CentreX;
  const double ey = layout.CentreY;
  const double outer = layout.OuterRadius;
  cairo_set_line_width(cr, 1.0);
  for (int a = 0; a <= 180; a += 15) {
    const ChartPixel o = Polar(ex, ey, outer, a * kPi / 180.0, 0.0, false, floorDb);
    SetColour(cr, kGrid);
    cairo_move_to(cr, ex, ey);
    cairo_line_to(cr, o.X, o.Y);
    cairo_stroke(cr);
    if (a % 30 == 0) {
      const ChartPixel t = Polar(ex, ey, outer + 16.0, a * kPi / 180.0, 0.0, false, floorDb);
      SetColour(cr, kInk);
      const int elevation = a <= 90 ? a : 180 - a;
      Text(cr, t.X, t.Y, std::to_string(elevation) + "\u00b0", 12, Align::Centre, true);
    }
  }
  for (const double level : rings) {
    SetColour(cr, level == 0.0 ? kInk : kRing);
    cairo_set_line_width(cr, level == -3.0 ? 1.5 : 1.0);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, ex, ey, PolarRadius(level, outer, floorDb), 0.0, -kPi);
    cairo_stroke(cr);
    // Labelled below the rear horizon, where nothing is drawn; -3 dB, next
    // to 0 dB, goes unlabelled.
    if (level != -3.0) {
      SetColour(cr, kInk);
      Text(cr, ex - PolarRadius(level, outer, floorDb) + 2.0, ey + 14.0, RingText(level, ringStep),
           10);
    }
  }
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 1.5);
  cairo_move_to(cr, ex - outer - 10.0, ey);
  cairo_line_to(cr, ex + outer + 10.0, ey);
  cairo_stroke(cr);
  SetColour(cr, kHPlaneColour);
  cairo_set_line_width(cr, 2.0);
  for (int a = 0; a <= 180; ++a) {
    const ChartPixel p = Polar(ex, ey, outer, a * kPi / 180.0,
                               chart.ElevationDb[static_cast<std::size_t>(a)], false, floorDb);
    if (a == 0) {
      cairo_move_to(cr, p.X, p.Y);
    } else {
      cairo_line_to(cr, p.X, p.Y);
    }
  }
  cairo_stroke(cr);
  // The take-off angle, dashed.
  const ChartPixel to = Polar(ex, ey, outer, chart.TakeOffDeg * kPi / 180.0, 0.0, false, floorDb);
  SetColour(cr, kBandEdge);
  const double dash[] = {5.0, 4.0};
  cairo_set_dash(cr, dash, 2, 0.0);
  cairo_set_line_width(cr, 1.0);
  cairo_move_to(cr, ex, ey);
  cairo_line_to(cr, to.X, to.Y);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0.0);
  SetColour(cr, kInk);
  Text(cr, ex, ey + 40.0, "Elevation (vertical plane through the boom); forward to the right", 12,
       Align::Centre);

  // The azimuth cut at the take-off angle, forward up.
  const double ax = 900.5;
  const double ay = 300.5;
  const double aOuter = 200.0;
  cairo_set_line_width(cr, 1.0);
  for (int a = 0; a < 360; a += 30) {
    const ChartPixel o = Polar(ax, ay, aOuter, a * kPi / 180.0, 0.0, true, floorDb);
    SetColour(cr, kGrid);
    cairo_move_to(cr, ax, ay);
    cairo_line_to(cr, o.X, o.Y);
    cairo_stroke(cr);
    const double t = a * kPi / 180.0;
    SetColour(cr, kInk);
    Text(cr, ax + (aOuter + 16.0) * std::sin(t), ay - (aOuter + 16.0) * std::cos(t),
         std::to_string(a <= 180 ? a : 360 - a) + "\u00b0", 12, Align::Centre, true);
  }
  for (const double level : rings) {
    SetColour(cr, level == 0.0 ? kInk : kRing);
    cairo_set_line_width(cr, level == -3.0 ? 1.5 : 1.0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, ax, ay, PolarRadius(level, aOuter, floorDb), 0.0, 2.0 * kPi);
    cairo_stroke(cr);
  }
  SetColour(cr, kEPlaneColour);
  cairo_set_line_width(cr, 2.0);
  for (int deg = 0; deg <= 360; ++deg) {
    const int a = deg <= 180 ? deg : 360 - deg;
    const ChartPixel p = Polar(ax, ay, aOuter, deg * kPi / 180.0,
                               chart.AzimuthDb[static_cast<std::size_t>(a)], true, floorDb);
    if (deg == 0) {
      cairo_move_to(cr, p.X, p.Y);
    } else {
      cairo_line_to(cr, p.X, p.Y);
    }
  }
  cairo_close_path(cr);
  cairo_stroke(cr);
  SetColour(cr, kInk);
  Text(cr, ax, ay + aOuter + 40.0, "Azimuth (horizontal) at the take-off angle; forward up", 12,
       Align::Centre);

  // The figures.
  double row = 545.0;
  const std::pair<std::string, std::string> figures[] = {
      {"Take-off angle", Fixed(chart.TakeOffDeg, 1) + "\u00b0"},
      {"Gain at take-off", Fixed(chart.GainDbi, 2) + " dBi"},
      {"F/B at that elevation", Fixed(chart.FrontBackDb, 2) + " dB"},
      {"-3 dB beamwidth, elevation", Degrees(chart.BeamwidthElevationDeg)},
      {"-3 dB beamwidth, azimuth", Degrees(chart.BeamwidthAzimuthDeg)},
  };
  double x = 120.0;
  for (const auto& [name, value] : figures) {
    Text(cr, x, row, name, 13);
    Text(cr, x + 200.0, row, value, 13);
    row += 17.0;
  }
  Text(cr, kGroundWidth / 2.0, kGroundHeight - 14.0,
       "Rings in dB below the take-off maximum, the centres " + RingText(floorDb, ringStep), 12,
       Align::Centre);
}

}  // namespace

std::string WriteGroundPatternChart(const GroundPatternChart& chart, const std::string& path) {
  return WriteChartFile(path, kGroundWidth, kGroundHeight,
                        [&chart](cairo_t* cr) { DrawGroundPattern(cr, chart); });
}

std::string WriteHeightsChart(const HeightsChart& chart, const std::string& path) {
  if (chart.Points.empty()) return "cannot write " + path + ": no heights to plot";
  return WriteChartFile(path, kSweepWidth, kSweepHeight,
                        [&chart](cairo_t* cr) { DrawHeights(cr, chart); });
}

double PolarRingStepDb(double floorDb) {
  const double span = std::fabs(floorDb);
  if (!(span > 0.0) || !std::isfinite(span)) return 10.0;
  constexpr double kMostSteps = 5.0;
  double magnitude = std::pow(10.0, std::floor(std::log10(span / kMostSteps)));
  for (;;) {
    for (const double f : {1.0, 2.0, 5.0}) {
      if (span / (f * magnitude) <= kMostSteps + 1e-9) return f * magnitude;
    }
    magnitude *= 10.0;
  }
}

std::vector<double> PolarRingsDb(double floorDb) {
  const double step = PolarRingStepDb(floorDb);
  std::vector<double> rings{0.0};
  if (step >= 5.0 && floorDb < -3.0) rings.push_back(-3.0);
  for (int i = 1; - i * step > floorDb + 1e-9 * step; ++i) rings.push_back(-i * step);
  return rings;
}

double PolarRadius(double levelDb, double outerRadius, double floorDb) {
  if (!std::isfinite(levelDb)) return 0.0;
  const double db = std::clamp(levelDb, floorDb, 0.0);
  return outerRadius * (db - floorDb) / -floorDb;
}

std::vector<std::string> PatternLegendNames(const PatternChart& chart, PatternView view) {
  std::vector<std::string> names;
  if (view != PatternView::RectH) names.emplace_back(kEPlaneName);
  if (view != PatternView::RectE) names.emplace_back(kHPlaneName);
  if (chart.Reference) names.push_back(ReferenceName(*chart.Reference));
  return names;
}

// The centre on a pixel centre, so that a ring crosses the axes on whole pixels.
PolarLayout PatternPolarLayout() { return PolarLayout{340.5, 370.5, 270.0}; }

ChartPixel PolarChartPoint(double angleDeg, double levelDb, double floorDb) {
  const PolarLayout l = PatternPolarLayout();
  const double r = PolarRadius(levelDb, l.OuterRadius, floorDb);
  const double t = angleDeg * kPi / 180.0;
  // Forward up: angle 0 points to the top of the picture, angles grow
  // clockwise.
  return ChartPixel{l.CentreX + r * std::sin(t), l.CentreY - r * std::cos(t)};
}

std::string WriteSweepChart(const SweepChart& chart, const std::string& path) {
  if (chart.Points.empty()) return "cannot write " + path + ": no points to plot";
  return WriteChartFile(path, kSweepWidth, kSweepHeight,
                        [&chart](cairo_t* cr) { DrawSweep(cr, chart); });
}

std::string WritePatternChart(const PatternChart& chart, PatternView view,
                              const std::string& path) {
  return WriteChartFile(path, kPatternWidth, kPatternHeight,
                        [&](cairo_t* cr) { DrawPattern(cr, chart, view); });
}

std::string SweepChartSvg(const SweepChart& chart, std::string& svg) {
  if (chart.Points.empty()) return "no points to plot";
  return RenderSvg(
      kSweepWidth, kSweepHeight, [&chart](cairo_t* cr) { DrawSweep(cr, chart); }, svg);
}

std::string PatternChartSvg(const PatternChart& chart, PatternView view, std::string& svg) {
  return RenderSvg(
      kPatternWidth, kPatternHeight, [&](cairo_t* cr) { DrawPattern(cr, chart, view); }, svg);
}

std::string GroundPatternChartSvg(const GroundPatternChart& chart, std::string& svg) {
  return RenderSvg(
      kGroundWidth, kGroundHeight, [&chart](cairo_t* cr) { DrawGroundPattern(cr, chart); }, svg);
}

std::string SweepChartPng(const SweepChart& chart, std::string& png, PngUse use) {
  if (chart.Points.empty()) return "no points to plot";
  return RenderPng(
      kSweepWidth, kSweepHeight, [&chart](cairo_t* cr) { DrawSweep(cr, chart); }, png, use);
}

std::string PatternChartPng(const PatternChart& chart, PatternView view, std::string& png,
                            PngUse use) {
  return RenderPng(
      kPatternWidth, kPatternHeight, [&](cairo_t* cr) { DrawPattern(cr, chart, view); }, png, use);
}

std::string GroundPatternChartPng(const GroundPatternChart& chart, std::string& png, PngUse use) {
  return RenderPng(
      kGroundWidth, kGroundHeight, [&chart](cairo_t* cr) { DrawGroundPattern(cr, chart); }, png,
      use);
}

PictureCacheHold::PictureCacheHold() { cacheHolders.fetch_add(1); }

PictureCacheHold::~PictureCacheHold() {
  if (cacheHolders.fetch_sub(1) == 1) ReleaseFontCaches();
}

PolarLayout GroundElevationLayout() { return {330.5, 400.5, 270.0}; }

}  // namespace yagi

// The command line's charts, drawn with Cairo straight onto a PNG image or an
// SVG document: the project already renders its screen pictures with Cairo,
// and these few plot kinds (two linear panels, one polar grid) need nothing
// a plotting library would add but a second font stack and a second set of
// output drivers. Image space is Cairo's: pixels, origin top left, y down.
//
// This is their drawing kit, shared by the sweep and height charts
// (line_charts.cpp) and the pattern charts (pattern_charts.cpp): colours,
// text, axes and panels, curves, legends, and the files or bytes a drawing
// becomes. Inside the plots library only.
#pragma once

#include <cairo.h>

#include <cmath>
#include <string>
#include <vector>

#include "plots/charts.h"
#include "plots/image_files.h"

namespace yagi::chart_kit {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr const char* kFont = "DejaVu Sans";

struct Rgb {
  double R, G, B;
};

inline constexpr Rgb kInk{0.0, 0.0, 0.0};
inline constexpr Rgb kGrid{0.85, 0.85, 0.85};
inline constexpr Rgb kRing{0.55, 0.55, 0.55};
inline constexpr Rgb kBandEdge{0.35, 0.35, 0.35};
inline constexpr Rgb kGainColour{0.00, 0.30, 0.80};
inline constexpr Rgb kFrontBackColour{0.80, 0.15, 0.10};
inline constexpr Rgb kSwrColour{0.10, 0.55, 0.15};
inline constexpr Rgb kSwrMatchedColour{0.60, 0.20, 0.70};
inline constexpr Rgb kEPlaneColour = kGainColour;
inline constexpr Rgb kHPlaneColour = kFrontBackColour;

void SetColour(cairo_t* cr, Rgb c);

enum class Align { Left, Centre, Right };

// Text with its baseline at y, or (middle) its x-height centred on y.
// Cairo takes UTF-8 only and draws nothing of a string that is not: a label
// of Latin-1 or CP437 bytes is drawn as Latin-1 reads it.
void Text(cairo_t* cr, double x, double y, const std::string& raw, double size,
          Align align = Align::Left, bool middle = false, bool bold = false);

// The model a picture's figures came from, small at its top right corner
// (`width` the picture's), clear of the title below it; nothing when empty.
void ModelCaption(cairo_t* cr, double width, const std::string& model);

// Text read bottom to top, centred on (x, y): a vertical axis's label.
void UpwardText(cairo_t* cr, double x, double y, const std::string& text, double size);

// Ticks at 1, 2, 2.5 or 5 times a power of ten, about `target` of them over
// the span, and the range widened to whole steps.
struct NiceAxis {
  double Lo = 0.0;
  double Hi = 1.0;
  double Step = 1.0;
  int Decimals = 0;
};

NiceAxis MakeNiceAxis(double lo, double hi, int target);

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

void Frame(cairo_t* cr, const Panel& p);
void VerticalGrid(cairo_t* cr, const Panel& p);
void HorizontalGrid(cairo_t* cr, const Panel& p, const NiceAxis& axis);

// Tick marks and numbers along the bottom edge.
void BottomTicks(cairo_t* cr, const Panel& p, bool numbers, const std::string& unit);

// Tick marks and numbers on the left (or right) edge for `axis`.
void SideTicks(cairo_t* cr, const Panel& p, const NiceAxis& axis, bool right, Rgb colour);

// A polyline through the finite points, clipped to the panel widened by the
// line's half width (a 0 dB level lies on the top edge and must show over
// the frame); a value that is not finite breaks the line.
void Curve(cairo_t* cr, const Panel& p, const std::vector<double>& xs,
           const std::vector<double>& ys, const NiceAxis& axis, Rgb colour, bool markers);

// A second design's curve over the first's: the same colour, dashed, no
// markers, so that the two read apart where they cross.
void DashedCurve(cairo_t* cr, const Panel& p, const std::vector<double>& xs,
                 const std::vector<double>& ys, const NiceAxis& axis, Rgb colour);

void DashedVertical(cairo_t* cr, const Panel& p, double x);

// One legend entry: a short line of the curve's colour (dashed for the band
// edges) and its name.
void LegendEntry(cairo_t* cr, double x, double y, Rgb colour, const std::string& name,
                 bool dashed = false);

struct LegendItem {
  Rgb Colour;
  std::string Name;
  bool Dashed = false;
};

// Legend entries side by side from (x, y), y their middle.
void LegendRow(cairo_t* cr, double x, double y, const std::vector<LegendItem>& items);

void White(cairo_t* cr);

// Draws into a private temporary file beside `path` (".png" or ".svg") and
// renames it over `path`, so that a failure never leaves half a picture
// under the final name; the reason it could not, or "".
std::string WriteChartFile(const std::string& path, int width, int height, const CairoDraw& draw);

// Draws an SVG picture into `svg`, for a caller that hands it on rather than
// filing it: the same drawing as the files. The caches stay while someone
// holds them (PictureCacheHold).
std::string RenderSvg(int width, int height, const CairoDraw& draw, std::string& svg);

// The same picture as PNG bytes in `png`. For a file, drawn from fresh
// caches as a file is: the pixels of text drawn from caches warmed by SVG
// pictures differ (PNG files are downloads, seldom drawn), and the caches
// let go after it. For a screen, drawn from the caches as they are, which
// stay as SVG pictures keep them.
std::string RenderPng(int width, int height, const CairoDraw& draw, std::string& png, PngUse use);

}  // namespace yagi::chart_kit

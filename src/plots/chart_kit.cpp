#include "plots/chart_kit.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "numbers/number_format.h"
#include "numbers/safe_text.h"
#include "numbers/text_case.h"

namespace yagi {

namespace {

// How many hold the font caches between pictures (PictureCacheHold).
std::atomic<int> cacheHolders{0};

enum class Format { Png, Svg, Unknown };

Format FormatOf(const std::string& path) {
  const std::string ext = LowerAscii(std::filesystem::path(path).extension().string());
  if (ext == ".png") return Format::Png;
  if (ext == ".svg") return Format::Svg;
  return Format::Unknown;
}

}  // namespace

PictureCacheHold::PictureCacheHold() { cacheHolders.fetch_add(1); }

PictureCacheHold::~PictureCacheHold() {
  if (cacheHolders.fetch_sub(1) == 1) ReleaseFontCaches();
}

namespace chart_kit {

void SetColour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.R, c.G, c.B); }

// ---------------------------------------------------------------- text

// Text with its baseline at y, or (middle) its x-height centred on y.
// Cairo takes UTF-8 only and draws nothing of a string that is not: a label
// of Latin-1 or CP437 bytes is drawn as Latin-1 reads it.
void Text(cairo_t* cr, double x, double y, const std::string& raw, double size, Align align,
          bool middle, bool bold) {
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

void ModelCaption(cairo_t* cr, double width, const std::string& model) {
  if (model.empty()) return;
  cairo_save(cr);
  SetColour(cr, kBandEdge);
  Text(cr, width - 12.0, 14.0, model, 11, Align::Right);
  cairo_restore(cr);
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
                 bool dashed) {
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

}  // namespace chart_kit

}  // namespace yagi

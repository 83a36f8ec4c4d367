#include "plots/picture_files.h"

#include <algorithm>
#include <cmath>

#include "plots/image_files.h"

namespace yagi {

namespace {

// Glyph size chosen so that ascender and descender fit the 14-pixel cell and
// the advance fits its 9-pixel width.
constexpr double kFontPixels = 13.0;
constexpr double kLineWidth = 1.0;

// Screen pixel (x, y), y upward, to Cairo's y-downward image space, kept on
// the image: x to the centre of its column; y stretched by the pixel aspect
// and put on the centre of the image row it falls in, so that the axes stay
// one crisp pixel wide.
void ToImage(PixelPoint p, double& ix, double& iy) {
  const double x = std::clamp(p.X, 0.0, kScreenWidth - 1.0);
  const double y = std::clamp(p.Y, 0.0, kScreenHeight - 1.0);
  ix = x + 0.5;
  const double row = (kScreenHeight - 1.0 - y + 0.5) * kPixelAspect;
  iy = std::min(std::floor(row), kImageHeight - 1.0) + 0.5;
}

void DrawStroke(cairo_t* cr, const Stroke& s) {
  if (s.Points.empty()) return;
  double ix = 0.0;
  double iy = 0.0;
  if (!s.Connected || s.Points.size() == 1) {
    for (const PixelPoint& p : s.Points) {
      ToImage(p, ix, iy);
      cairo_rectangle(cr, ix - 0.5, iy - 0.5, 1.0, 1.0);
    }
    cairo_fill(cr);
    return;
  }
  ToImage(s.Points.front(), ix, iy);
  cairo_move_to(cr, ix, iy);
  for (std::size_t i = 1; i < s.Points.size(); ++i) {
    ToImage(s.Points[i], ix, iy);
    cairo_line_to(cr, ix, iy);
  }
  cairo_stroke(cr);
}

void DrawText(cairo_t* cr, const TextItem& t) {
  cairo_font_extents_t font{};
  cairo_font_extents(cr, &font);
  for (std::size_t i = 0; i < t.Text.size(); ++i) {
    char c = t.Text[i];
    if (c == ' ') continue;
    // Cairo takes UTF-8; a stray byte of a file name is shown as '?'.
    if (c < 0x21 || c > 0x7E) c = '?';
    const PixelPoint cell = t.CellOf(i);
    const char glyph[2] = {c, '\0'};
    cairo_text_extents_t ext{};
    cairo_text_extents(cr, glyph, &ext);
    // The cell's bottom edge in image space; the glyph is not stretched
    // with the cell but stands in its middle, the baseline the font's
    // descent above the middle 14 rows' bottom.
    const double left = cell.X + (kCellWidth - ext.x_advance) / 2.0;
    const double bottom = (kScreenHeight - cell.Y) * kPixelAspect;
    const double margin = kCellHeight * (kPixelAspect - 1.0) / 2.0;
    cairo_move_to(cr, left, bottom - margin - font.descent);
    cairo_show_text(cr, glyph);
  }
}

}  // namespace

void DrawPicture(cairo_t* cr, const Picture& picture) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
  cairo_set_line_width(cr, kLineWidth);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const Stroke& s : picture.Strokes) DrawStroke(cr, s);
  cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, kFontPixels);
  for (const TextItem& t : picture.Texts) DrawText(cr, t);
  cairo_restore(cr);
}

std::optional<FileFault> WritePicturePng(const Picture& picture, const std::string& path) {
  auto fault = WritePngImage(path, kImageWidth, kImageHeight,
                             [&picture](cairo_t* cr) { DrawPicture(cr, picture); });
  ReleaseFontCaches();
  return fault;
}

std::optional<FileFault> WritePictureSvg(const Picture& picture, const std::string& path) {
  auto fault = WriteSvgImage(path, kImageWidth, kImageHeight,
                             [&picture](cairo_t* cr) { DrawPicture(cr, picture); });
  ReleaseFontCaches();
  return fault;
}

}  // namespace yagi

// The picture as image files: a 720 x 522 PNG, one image column per screen
// column and 1.5 image rows per screen row (the screen's pixel aspect, so
// that a circle on the screen is round in the image), and an SVG of the same
// size, both drawn by Cairo in black on a white ground (the way a plot is
// printed and pasted into a notebook). Lines are one pixel wide through
// image pixel centres; text is DejaVu Sans Mono, one upright glyph centred in
// each 9 x 21 image cell.
#pragma once

#include <cairo.h>

#include <optional>
#include <string>

#include "design/file_channel.h"
#include "plots/picture.h"

namespace yagi {

inline constexpr int kImageWidth = kScreenWidth;
inline constexpr int kImageHeight = static_cast<int>(kScreenHeight * kPixelAspect);

// Draws the picture on a cairo context whose user space is the 720 x 522
// image with y downward (Cairo's own orientation). A point on the screen's
// edge row or column (the top of a 0 dB curve lies on row 348) is drawn on
// the last pixel inside.
void DrawPicture(cairo_t* cr, const Picture& picture);

// Each writes a private temporary file beside `path` and renames it over
// `path`, so that a failed write never leaves half a picture under the final
// name (nor a temporary file). Nothing on success, else why not.
std::optional<FileFault> WritePicturePng(const Picture& picture, const std::string& path);
std::optional<FileFault> WritePictureSvg(const Picture& picture, const std::string& path);

}  // namespace yagi

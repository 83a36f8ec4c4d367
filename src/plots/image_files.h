// Cairo's PNG and SVG output through the programs' one file-writing path: the
// image is drawn, encoded into a private temporary file beside its name and
// renamed over that name only when all of it is on disk. A write that fails
// is told in the system's words ("No space left on device"), a drawing or an
// encoding that fails in Cairo's.
#pragma once

#include <cairo.h>

#include <functional>
#include <optional>
#include <string>

#include "design/file_channel.h"

namespace yagi {

// Draws on a context; a fault of Cairo's shows in the context's status.
using CairoDraw = std::function<void(cairo_t*)>;

// A width x height RGB image drawn by `draw`, written as PNG over `path`.
std::optional<FileFault> WritePngImage(const std::string& path, int width, int height,
                                       const CairoDraw& draw);
// An SVG document of width x height pixels drawn by `draw`, written over `path`.
std::optional<FileFault> WriteSvgImage(const std::string& path, int width, int height,
                                       const CairoDraw& draw);

// The same SVG document as text in `svg`, for a caller that hands it on
// rather than files it; the reason when it could not be drawn.
std::optional<std::string> DrawSvgText(int width, int height, const CairoDraw& draw,
                                       std::string& svg);

// The PNG image as bytes in `png`, the same encoding as the file's; the
// reason when it could not be drawn or encoded.
std::optional<std::string> DrawPngBytes(int width, int height, const CairoDraw& draw,
                                        std::string& png);

// Cairo and fontconfig keep their font caches for the life of the
// process; a caller lets them go when its pictures are done, so that the
// program holds nothing between them and a leak checker sees no memory that
// nobody can free. Nothing of Cairo's may be alive or drawing then.
void ReleaseFontCaches();

// The image as PNG bytes for a screen that shows it at once: the same
// pixels, encoded by libpng at its fastest (no row filters, the lightest
// compression), several times larger and many times quicker to make.
std::optional<std::string> DrawPngBytesForScreen(int width, int height, const CairoDraw& draw,
                                                 std::string& png);

}  // namespace yagi

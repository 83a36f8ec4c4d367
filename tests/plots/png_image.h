// A PNG file read back through Cairo for the tests of pictures: its size and
// the colour of each pixel (column, row from the top).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>

namespace yagi {

struct Colour {
  int R = 0, G = 0, B = 0;
};

class PngImage {
 public:
  explicit PngImage(const std::string& path)
      : surface_(cairo_image_surface_create_from_png(path.c_str())) {
    if (ok()) cairo_surface_flush(surface_);
  }
  ~PngImage() { cairo_surface_destroy(surface_); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;

  bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return ok() ? cairo_image_surface_get_width(surface_) : 0; }
  int height() const { return ok() ? cairo_image_surface_get_height(surface_) : 0; }

  Colour At(int col, int row) const {
    const std::uint32_t px = Pixel(col, row);
    return {static_cast<int>((px >> 16U) & 0xFFU), static_cast<int>((px >> 8U) & 0xFFU),
            static_cast<int>(px & 0xFFU)};
  }
  // Luminance 0 (black) .. 255 (white).
  int Grey(int col, int row) const {
    const Colour c = At(col, row);
    return (c.R + c.G + c.B) / 3;
  }
  // How many different pixel values the picture holds.
  std::size_t Colours() const {
    std::set<std::uint32_t> seen;
    for (int r = 0; r < height(); ++r) {
      for (int c = 0; c < width(); ++c) seen.insert(Pixel(c, r));
    }
    return seen.size();
  }

 private:
  std::uint32_t Pixel(int col, int row) const {
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::uint32_t px = 0;
    std::memcpy(&px, data + row * stride + col * 4, 4);
    return px;
  }

  cairo_surface_t* surface_;
};

}  // namespace yagi

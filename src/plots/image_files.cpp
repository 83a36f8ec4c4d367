#include "plots/image_files.h"

#include <cairo-svg.h>
#include <fontconfig/fontconfig.h>
#include <png.h>

#include <csetjmp>
#include <string_view>
#include <vector>

namespace yagi {

namespace {

// Cairo writes the encoded image here; the file keeps the system's reason
// when a write fails, and Cairo is told to stop.
cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  auto* file = static_cast<OutputFile*>(closure);
  file->stream().write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
  return file->good() ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

std::optional<std::string> Drawn(cairo_surface_t* surface, const CairoDraw& draw) {
  cairo_t* cr = cairo_create(surface);
  draw(cr);
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status != CAIRO_STATUS_SUCCESS) return cairo_status_to_string(status);
  return std::nullopt;
}

}  // namespace

std::optional<FileFault> WritePngImage(const std::string& path, int width, int height,
                                       const CairoDraw& draw) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  // Drawn before the file is made, so that a drawing fault touches no file.
  std::optional<std::string> why = Drawn(surface, draw);
  std::optional<FileFault> fault;
  if (why) {
    fault = FileFault{path, 0, *why};
  } else {
    fault = ReplaceFileAtomically(path, [surface](OutputFile& file) -> std::optional<std::string> {
      const cairo_status_t status = cairo_surface_write_to_png_stream(surface, WriteToFile, &file);
      // A failed write is the file's own fault, told with the system's words.
      if (status != CAIRO_STATUS_SUCCESS && file.good()) return cairo_status_to_string(status);
      return std::nullopt;
    });
  }
  cairo_surface_destroy(surface);
  return fault;
}

std::optional<FileFault> WriteSvgImage(const std::string& path, int width, int height,
                                       const CairoDraw& draw) {
  return ReplaceFileAtomically(path, [&](OutputFile& file) -> std::optional<std::string> {
    cairo_surface_t* surface =
        cairo_svg_surface_create_for_stream(WriteToFile, &file, width, height);
    // Pixels, not points, so that a browser shows the SVG at the PNG's size.
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    std::optional<std::string> why = Drawn(surface, draw);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (why) return why;
    if (status != CAIRO_STATUS_SUCCESS && file.good()) return cairo_status_to_string(status);
    return std::nullopt;
  });
}

std::optional<std::string> DrawSvgText(int width, int height, const CairoDraw& draw,
                                       std::string& svg) {
  svg.clear();
  cairo_surface_t* surface = cairo_svg_surface_create_for_stream(
      [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &svg, width, height);
  // As the file: pixels, not points.
  cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
  std::optional<std::string> why = Drawn(surface, draw);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (!why && status != CAIRO_STATUS_SUCCESS) why = cairo_status_to_string(status);
  if (why) svg.clear();
  return why;
}

std::optional<std::string> DrawPngBytes(int width, int height, const CairoDraw& draw,
                                        std::string& png) {
  png.clear();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  std::optional<std::string> why = Drawn(surface, draw);
  if (!why) {
    const cairo_status_t status = cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
          static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
          return CAIRO_STATUS_SUCCESS;
        },
        &png);
    if (status != CAIRO_STATUS_SUCCESS) why = cairo_status_to_string(status);
  }
  cairo_surface_destroy(surface);
  if (why) png.clear();
  return why;
}

void ReleaseFontCaches() {
  cairo_debug_reset_static_data();
  FcFini();
}

std::optional<std::string> DrawPngBytesForScreen(int width, int height, const CairoDraw& draw,
                                                 std::string& png) {
  png.clear();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  std::optional<std::string> why = Drawn(surface, draw);
  if (!why) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<png_const_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) rows[static_cast<std::size_t>(y)] = data + y * stride;
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = writer != nullptr ? png_create_info_struct(writer) : nullptr;
    if (info == nullptr) {
      why = "out of memory for the PNG encoder";
    } else if (setjmp(png_jmpbuf(writer)) != 0) {
      why = "the PNG encoder failed";
    } else {
      png_set_write_fn(
          writer, &png,
          [](png_structp w, png_bytep bytes, png_size_t length) {
            static_cast<std::string*>(png_get_io_ptr(w))
                ->append(reinterpret_cast<const char*>(bytes), length);
          },
          nullptr);
      png_set_IHDR(writer, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                   8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                   PNG_FILTER_TYPE_DEFAULT);
      png_set_filter(writer, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
      png_set_compression_level(writer, 1);
      png_write_info(writer, info);
      // Cairo's RGB24 is a 32-bit word a pixel, its highest byte unused:
      // libpng is told to drop that filler and to take the bytes in the
      // machine's order of the word.
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
      png_set_filler(writer, 0, PNG_FILLER_AFTER);
      png_set_bgr(writer);
#else
      png_set_filler(writer, 0, PNG_FILLER_BEFORE);
#endif
      png_write_rows(writer, const_cast<png_bytepp>(rows.data()), static_cast<png_uint_32>(height));
      png_write_end(writer, info);
    }
    png_destroy_write_struct(&writer, info != nullptr ? &info : nullptr);
  }
  cairo_surface_destroy(surface);
  if (why) png.clear();
  return why;
}

}  // namespace yagi

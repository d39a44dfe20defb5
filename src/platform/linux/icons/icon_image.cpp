// Decoding icon files: PNG with libpng, SVG with librsvg over cairo (loaded
// when the first SVG is drawn).
#include <png.h>

#include <strings.h>

#include <cstring>

#include "platform/icon_theme.h"

#include "platform/linux/icons/svg_drawing.h"
#ifdef VANTORO_HAVE_RSVG
#include "platform/linux/icons/svg_library.h"
#endif

namespace platform {
namespace {

// Largest side accepted from a PNG or asked of librsvg, so one image is at most 4096 x 4096 x 4
// bytes.
constexpr uint32_t kMaxSide = 4096;

// Compared without case, so "ICON.PNG" matches ".png"; the size test comes before the pointer is
// offset.
bool ends_with(const std::string& text, const char* suffix) {
  const size_t n = strlen(suffix);
  return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, suffix) == 0;
}

std::optional<RgbaImage> load_png(const std::string& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // Only the header is read here, so the dimensions are checked before any pixel memory is
  // allocated.
  if (!png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    return std::nullopt;
  }
  // Set after the header read, so libpng converts any source layout to 8-bit RGBA.
  image.format = PNG_FORMAT_RGBA;
  RgbaImage out;
  out.width = static_cast<int32_t>(image.width);
  out.height = static_cast<int32_t>(image.height);
  // Sized after the format is set, so it is width * height * 4.
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  // A stride of 0 lets libpng derive the row length from the width and format.
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return out;
}

#ifdef VANTORO_HAVE_RSVG
std::optional<RgbaImage> load_svg(const std::string& file, int size) {
  // Checked before the SVG library is touched or loaded.
  if (size <= 0 || size > static_cast<int>(kMaxSide)) return std::nullopt;
  const SvgLibrary* svg = svg_library();
  // Without the library no SVG can be drawn, and the caller gets no image.
  if (!svg) return std::nullopt;
  GError* error = nullptr;
  RsvgHandle* handle = svg->handle_new_from_file(file.c_str(), &error);
  if (!handle) {
    if (error) g_error_free(error);
    return std::nullopt;
  }
  cairo_surface_t* surface = svg->image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = svg->create(surface);
  // The viewport covers the whole surface, so the document is fitted into size x size.
  const RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
  const bool drawn = svg->render_document(handle, cr, &viewport, &error);
  if (error) g_error_free(error);
  // Flushed before the pixel memory is read directly below.
  svg->surface_flush(surface);
  std::optional<RgbaImage> out;
  // A failed draw still falls through to the cleanup, returning an empty optional.
  if (drawn && svg->surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    out.emplace();
    out->width = out->height = size;
    out->pixels.resize(static_cast<size_t>(size) * size * 4);
    const unsigned char* data = svg->image_surface_get_data(surface);
    const int stride = svg->image_surface_get_stride(surface);
    for (int y = 0; y < size; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
      uint8_t* dst = out->pixels.data() + static_cast<size_t>(y) * size * 4;
      for (int x = 0; x < size; ++x, dst += 4) {
        // Cairo pixels are native-endian pre-multiplied ARGB.
        const uint32_t p = row[x];
        const uint32_t a = p >> 24;
        // Undoes the pre-multiplying: a 128 with a stored 64 gives (16320 + 64) / 128 = 128; fully
        // transparent pixels stay 0.
        const auto straight = [a](uint32_t c) { return static_cast<uint8_t>(a ? (c * 255 + a / 2) / a : 0); };
        dst[0] = straight((p >> 16) & 0xFF);
        dst[1] = straight((p >> 8) & 0xFF);
        dst[2] = straight(p & 0xFF);
        dst[3] = static_cast<uint8_t>(a);
      }
    }
  }
  // The context is destroyed before the surface it draws on.
  svg->destroy(cr);
  svg->surface_destroy(surface);
  g_object_unref(handle);
  return out;
}
#endif

}  // namespace

// Chosen by extension: PNGs come at their own size and ignore `size`, while SVG and SVGZ go
// through draw_svg. Any other extension gives nothing.
std::optional<RgbaImage> load_icon_image(const std::string& file, int size) {
  if (ends_with(file, ".png")) return load_png(file);
  if (ends_with(file, ".svg") || ends_with(file, ".svgz")) return draw_svg(file, size);
  return std::nullopt;
}

// Without librsvg there is no drawing here, so every SVG comes back empty.
std::optional<RgbaImage> render_svg_here(const std::string& file, int size) {
#ifdef VANTORO_HAVE_RSVG
  return load_svg(file, size);
#else
  (void)file;
  (void)size;
  return std::nullopt;
#endif
}

}  // namespace platform

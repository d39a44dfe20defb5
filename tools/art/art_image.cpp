/*
 * Loads a skin picture from an .svg or .png path as straight RGBA pixels, along with any coding
 * settings an SVG asks for on its root element. load_art_image chooses the reader by the path's
 * suffix. For SVG, load_svg reads the whole file as text and read_svg_settings checks the root
 * attributes through root_attribute, parse_share and parse_colour. Only then does render_svg draw
 * the picture with librsvg onto a Cairo surface and undo the pre-multiplication. Every failure
 * puts a readable reason in the caller's problem string and returns no value.
 */
#include "art_image.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

#ifdef VANTORO_HAVE_RSVG
#include <cairo.h>
#include <librsvg/rsvg.h>
#endif

std::optional<int32_t> parse_share(std::string_view text) {
  int32_t value = -1;
  // The whole text must be a decimal number: "25%" leaves end short of the text's end and is
  // refused, as is an empty text.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value != 0 && value != 25 && value != 50 && value != 75) return std::nullopt;
  return value;
}

std::optional<uint32_t> parse_colour(std::string_view text) {
  // Exactly '#' plus six characters, all of which must be hex digits, so "#00ff80" gives 0x00FF80.
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  uint32_t value = 0;
  auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

namespace {

bool ends_with(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The value of attribute `name` inside the root element's start tag.
std::optional<std::string_view> root_attribute(std::string_view svg, std::string_view name) {
  // Only the first "<svg" in the text is taken as the root tag, which runs to the next '>' or to
  // the end of the text.
  const size_t start = svg.find("<svg");
  if (start == std::string_view::npos) return std::nullopt;
  const size_t end = svg.find('>', start);
  const std::string_view tag = svg.substr(start, end == std::string_view::npos ? svg.npos : end - start);
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    // A match counts only when whitespace comes before it, so "data-matte" is not found inside
    // "x-data-matte".
    const bool word_start = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' || tag[at - 1] == '\n' || tag[at - 1] == '\r');
    size_t pos = at + name.size();
    while (pos < tag.size() && tag[pos] == ' ') ++pos;
    // A name with no '=' after it (spaces allowed between) is a mention elsewhere in the tag, so
    // the search goes on from the next character.
    if (!word_start || pos >= tag.size() || tag[pos] != '=') continue;
    ++pos;
    while (pos < tag.size() && tag[pos] == ' ') ++pos;
    // Once the attribute is found, an unquoted or unterminated value gives an empty view rather
    // than no value, so the caller's parser sees it present and refuses it.
    if (pos >= tag.size() || (tag[pos] != '"' && tag[pos] != '\'')) return std::string_view();
    const size_t close = tag.find(tag[pos], pos + 1);
    if (close == std::string_view::npos) return std::string_view();
    // The closing quote must match the opening one: data-matte = '#102030' yields #102030 without
    // its quotes.
    return tag.substr(pos + 1, close - pos - 1);
  }
  return std::nullopt;
}

#ifdef VANTORO_HAVE_RSVG
std::optional<platform::RgbaImage> render_svg(const std::string& svg, std::string& problem) {
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (!handle) {
    problem = error ? error->message : "not an SVG picture";
    if (error) g_error_free(error);
    return std::nullopt;
  }
  double width = 0;
  double height = 0;
  const bool sized = rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height);
  // Fractional sizes round up: a width of 10.2 gives an 11-pixel-wide image, so the drawing is not
  // clipped.
  const auto side = [](double v) { return static_cast<int32_t>(std::ceil(v)); };
  if (!sized || side(width) < 1 || side(height) < 1 || side(width) > kMaxArtSide || side(height) > kMaxArtSide) {
    problem = "the SVG root needs a width and a height in pixels, 1 to " + std::to_string(kMaxArtSide);
    g_object_unref(handle);
    return std::nullopt;
  }
  platform::RgbaImage out;
  out.width = side(width);
  out.height = side(height);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, out.width, out.height);
  cairo_t* cr = cairo_create(surface);
  // The viewport keeps the unrounded size, so the drawing is not stretched over the extra fraction
  // of a pixel.
  const RsvgRectangle viewport{0, 0, width, height};
  const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
  // The library's message becomes the reason; the else branch below adds a generic one only when
  // none was set.
  if (error) {
    problem = error->message;
    g_error_free(error);
  }
  // Pending drawing must reach memory before the raw data is read.
  cairo_surface_flush(surface);
  if (drawn && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    uint8_t* dst = out.pixels.data();
    for (int32_t y = 0; y < out.height; ++y) {
      // Rows are stride bytes apart, which can be more than width*4, so each row is addressed from
      // the stride.
      const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
      for (int32_t x = 0; x < out.width; ++x, dst += 4) {
        // Cairo pixels are native-endian pre-multiplied ARGB.
        const uint32_t p = row[x];
        const uint32_t a = p >> 24;
        // Undoing the pre-multiplication rounds to nearest: alpha 128 with a stored 64 gives
        // (64*255+64)/128 = 128. Zero alpha gives black.
        const auto straight = [a](uint32_t c) { return static_cast<uint8_t>(a ? (c * 255 + a / 2) / a : 0); };
        dst[0] = straight((p >> 16) & 0xFF);
        dst[1] = straight((p >> 8) & 0xFF);
        dst[2] = straight(p & 0xFF);
        dst[3] = static_cast<uint8_t>(a);
      }
    }
  } else if (problem.empty()) {
    problem = "the SVG picture could not be drawn";
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  // When drawing fails, pixels stay empty, so no value is returned and problem holds the reason.
  if (out.pixels.empty()) return std::nullopt;
  return out;
}
#endif

// Settings from the root element of SVG text.
bool read_svg_settings(const std::string& svg, ArtImage& out, std::string& problem) {
  // A present but invalid attribute refuses the whole file; an absent one leaves the optional
  // empty, so options or defaults decide.
  if (auto share = root_attribute(svg, "data-translucent")) {
    std::optional<int32_t> value = parse_share(*share);
    if (!value) {
      problem = "data-translucent must be 0, 25, 50 or 75";
      return false;
    }
    out.background_share = value;
  }
  if (auto matte = root_attribute(svg, "data-matte")) {
    std::optional<uint32_t> value = parse_colour(*matte);
    if (!value) {
      problem = "data-matte must be a colour #RRGGBB";
      return false;
    }
    out.matte = value;
  }
  return true;
}

std::optional<ArtImage> load_svg(const std::string& path, std::string& problem) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problem = "cannot read " + path;
    return std::nullopt;
  }
  const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ArtImage art;
  // Settings are checked before drawing, so a bad attribute is reported even in builds without
  // librsvg.
  if (!read_svg_settings(svg, art, problem)) return std::nullopt;
#ifdef VANTORO_HAVE_RSVG
  auto image = render_svg(svg, problem);
  if (!image) return std::nullopt;
  art.image = std::move(*image);
  return art;
#else
  problem = "this build reads no SVG pictures (librsvg was not found)";
  return std::nullopt;
#endif
}

}  // namespace

std::optional<ArtImage> load_art_image(const std::string& path, std::string& problem) {
  // The suffix match is case-sensitive, so "PIC.SVG" falls through to the refusal below.
  if (ends_with(path, ".svg")) return load_svg(path, problem);
  if (ends_with(path, ".png")) {
    auto image = platform::load_icon_image(path, 0);
    // A PNG larger than kMaxArtSide on either side gets the same message as an unreadable one.
    if (!image || image->width > kMaxArtSide || image->height > kMaxArtSide) {
      problem = "cannot read the PNG picture " + path;
      return std::nullopt;
    }
    // A PNG carries no coding settings, so both stay empty.
    return ArtImage{std::move(*image), std::nullopt, std::nullopt};
  }
  problem = "the picture must be an .svg or a .png file: " + path;
  return std::nullopt;
}

// Reading the source pictures of skin art: SVG drawn at its own size, or PNG.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "pixel_coding.h"
#include "platform/icon_theme.h"

struct ArtImage {
  platform::RgbaImage image;
  // Coding settings the file asks for itself (SVG only, attributes of its
  // root element: data-translucent="25|50|75|0" and data-matte="#RRGGBB").
  std::optional<int32_t> background_share;
  std::optional<uint32_t> matte;
};

// Pictures larger than this a side are refused.
constexpr int32_t kMaxArtSide = 4096;

// The picture of an .svg or .png file; no value, and `problem` says why,
// when it cannot be read.
std::optional<ArtImage> load_art_image(const std::string& path, std::string& problem);

// A share of the background as written in options and attributes: "0",
// "25", "50" or "75"; no value for anything else.
std::optional<int32_t> parse_share(std::string_view text);
// A colour "#RRGGBB" as 0xRRGGBB; no value for anything else.
std::optional<uint32_t> parse_colour(std::string_view text);

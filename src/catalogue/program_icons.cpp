/*
 * Finds a named icon in the configured theme, else its "-symbolic" variant, loads it at the icon
 * size, recolours symbolic files and turns the image into a pixel buffer. Each result, a miss
 * included, is kept by name in drawn_ until forget_decoded() clears it, so a name is decoded only
 * once per scan.
 */
#include "catalogue/program_icons.h"

#include <filesystem>

#include "base/utf.h"
#include "catalogue/icon_picture.h"
#include "platform/registry.h"

std::string configured_icon_theme() {
  std::u16string name;
  read_string(u"HKEY_CURRENT_USER\\Software\\ORBA\\Vantoro", u"IconTheme", name);
  return platform::choose_icon_theme(to_utf8(name));
}

void tint_image(platform::RgbaImage& image, uint32_t rgb) {
  // Splits 0xRRGGBB into its bytes (0x112233 gives 0x11, 0x22, 0x33); the loop writes them to
  // bytes 0 to 2 of each four-byte pixel and never touches byte 3, the alpha.
  const uint8_t color[3] = {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)};
  for (size_t i = 0; i + 3 < image.pixels.size(); i += 4)
    for (int c = 0; c < 3; ++c) image.pixels[i + c] = color[c];
}

bool is_symbolic_icon_file(const std::string& file) {
  std::string stem = std::filesystem::path(file).stem().string();
  // "name-symbolic.symbolic.png" carries two extensions.
  if (stem.ends_with(".symbolic")) return true;
  return stem.ends_with("-symbolic");
}

ProgramIcons::ProgramIcons(int32_t size, uint32_t symbolic_color)
    : size_(size), symbolic_color_(symbolic_color), theme_(configured_icon_theme()) {}

std::unique_ptr<PixelBuffer> ProgramIcons::extract(const std::string& icon_name) {
  if (icon_name.empty()) return nullptr;
  auto known = drawn_.find(icon_name);
  // A miss is stored too, as null, so a name without an icon is not looked up again.
  if (known == drawn_.end()) known = drawn_.emplace(icon_name, draw(icon_name)).first;
  // The caller gets its own copy, and the cached buffer stays for the next program with the same
  // icon.
  return known->second ? known->second->copy() : nullptr;
}

std::unique_ptr<PixelBuffer> ProgramIcons::draw(const std::string& icon_name) {
  const std::optional<platform::RgbaImage> image = decode(icon_name);
  return image ? icon_pixels(&*image, size_) : nullptr;
}

void ProgramIcons::forget_decoded() {
  drawn_.clear();
  platform::end_svg_drawing();
}

std::optional<platform::RgbaImage> ProgramIcons::decode(const std::string& icon_name) {
  std::string file = theme_.find(icon_name, size_);
  // Only names without a slash try the symbolic variant.
  if (file.empty() && icon_name.find('/') == std::string::npos) file = theme_.find(icon_name + "-symbolic", size_);
  if (file.empty()) return std::nullopt;
  std::optional<platform::RgbaImage> image = platform::load_icon_image(file, size_);
  if (image && is_symbolic_icon_file(file)) tint_image(*image, symbolic_color_);
  return image;
}

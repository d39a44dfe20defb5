// The icons the catalogue extracts: looked up in the desktop's icon theme
// (chosen by $VANTORO_ICON_THEME, the registry value "IconTheme" under
// HKEY_CURRENT_USER\Software\ORBA\Vantoro, or the desktop's setting) and
// drawn at the icon size over white.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "gfx/pixel_buffer.h"
#include "platform/icon_theme.h"

// The icon theme to use: $VANTORO_ICON_THEME, the registry value, the
// desktop's setting, else hicolor.
std::string configured_icon_theme();

// The colour a symbolic (one-colour) icon is drawn in: 0xRRGGBB.
constexpr uint32_t kDefaultSymbolicColor = 0x2E3436;

class ProgramIcons {
 public:
  explicit ProgramIcons(int32_t size, uint32_t symbolic_color = kDefaultSymbolicColor);

  // The named icon (a theme name or a file), else its "-symbolic" variant
  // drawn in the symbolic colour; null when the program has neither, so
  // that the screen shows the skin's default picture for it.
  // Each name is looked up, decoded and drawn at the icon size once until
  // forget_decoded(): many programs share an icon.
  std::unique_ptr<PixelBuffer> extract(const std::string& icon_name);
  // Frees the drawn pictures (a scan keeps them only while it runs) and
  // ends the program that drew the SVG ones.
  void forget_decoded();

 private:
  std::unique_ptr<PixelBuffer> draw(const std::string& icon_name);
  std::optional<platform::RgbaImage> decode(const std::string& icon_name);

  int32_t size_;
  uint32_t symbolic_color_;
  platform::IconTheme theme_;
  std::map<std::string, std::unique_ptr<PixelBuffer>> drawn_;  // by icon name; null: none
};

// Symbolic icons are drawn in one colour whatever their file says: every
// pixel takes `rgb` and keeps its alpha.
void tint_image(platform::RgbaImage& image, uint32_t rgb);
// The file is a symbolic icon ("name-symbolic.svg", "name-symbolic.png" ...).
bool is_symbolic_icon_file(const std::string& file);

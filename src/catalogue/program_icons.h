// The icons the catalogue extracts: looked up in the desktop's icon theme
// (chosen by $VANTORO_ICON_THEME, the registry value "IconTheme" under
// HKEY_CURRENT_USER\Software\ORBA\Vantoro, or the desktop's setting) and
// drawn at the icon size over white.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/pixel_buffer.h"
#include "platform/icon_theme.h"

// The icon theme to use: $VANTORO_ICON_THEME, the registry value, the
// desktop's setting, else hicolor.
std::string configured_icon_theme();

class ProgramIcons {
 public:
  explicit ProgramIcons(int32_t size);

  // The named icon (a theme name or a file), else the theme's generic
  // program icon, else a plain white square.
  std::unique_ptr<PixelBuffer> extract(const std::string& icon_name);

 private:
  int32_t size_;
  platform::IconTheme theme_;
};

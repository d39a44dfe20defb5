#include "catalogue/program_icons.h"

#include "catalogue/icon_picture.h"
#include "platform/registry.h"
#include "base/utf.h"

std::string configured_icon_theme() {
  std::u16string name;
  read_string(u"HKEY_CURRENT_USER\\Software\\ORBA\\Vantoro", u"IconTheme", name);
  return platform::choose_icon_theme(to_utf8(name));
}

ProgramIcons::ProgramIcons(int32_t size) : size_(size), theme_(configured_icon_theme()) {}

std::unique_ptr<PixelBuffer> ProgramIcons::extract(const std::string& icon_name) {
  for (const std::string& name : {icon_name, std::string("application-x-executable")}) {
    const std::string file = theme_.find(name, size_);
    if (file.empty()) continue;
    if (std::optional<platform::RgbaImage> image = platform::load_icon_image(file, size_))
      return icon_pixels(&*image, size_);
  }
  return icon_pixels(nullptr, size_);
}

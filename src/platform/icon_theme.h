// Program icons from the desktop's icon theme (the Icon Theme lookup: the
// chosen theme, the themes it inherits, hicolor, then the plain pixmaps
// folders) and the decoding of PNG and SVG icon files.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace platform {

// Straight (not pre-multiplied) RGBA bytes, rows top-down, 4 bytes a pixel.
struct RgbaImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;
};

// The theme to use, as the desktop has it: $VANTORO_ICON_THEME, else
// `configured` (the launcher's registry setting), else GNOME's setting
// (org.gnome.desktop.interface icon-theme, when the schema is installed),
// else [Icons] Theme of KDE's kdeglobals, else gtk-icon-theme-name of GTK's
// settings.ini (4.0, then 3.0), else "hicolor". A name that is not a plain
// folder name (holds "/" or is "." or "..") is passed over.
std::string choose_icon_theme(const std::string& configured);

class IconTheme {
 public:
  // Reads the theme's index.theme and those of the themes it inherits, and
  // orders them for look-ups; the icon folders are listed on the first
  // look-up that needs them.
  explicit IconTheme(const std::string& theme_name);
  ~IconTheme();
  IconTheme(const IconTheme&) = delete;
  IconTheme& operator=(const IconTheme&) = delete;

  // The file of an icon at `size` pixels: an absolute name is taken as it is
  // when the file exists; otherwise the look-up in the chosen theme and the
  // themes it inherits, then Adwaita and breeze where installed, hicolor,
  // and the pixmaps folders. The exact size first, else the nearest larger,
  // else the largest smaller. Empty when none.
  std::string find(std::string_view icon_name, int size);
  // Every folder that may hold an icon find() gives, whether it exists yet
  // or not: each theme it searches (the chosen one, those it inherits, the
  // fallbacks, hicolor) below every icon base folder, then the pixmaps
  // folders. The places to watch for icons that come and go.
  std::vector<std::string> folders() const;

  // The themes a look-up searches, in order: the chosen one and the themes
  // it inherits (depth first), Adwaita and breeze with theirs where
  // installed, each once, hicolor last.
  std::vector<std::string> search_order() const;

 private:
  struct Theme;
  Theme* load(const std::string& name);
  void add_with_parents(Theme* theme, int depth, std::unordered_set<Theme*>& seen);
  std::string find_in(Theme& theme, std::string_view name, int size);

  std::vector<std::string> base_folders_;
  std::map<std::string, std::unique_ptr<Theme>> themes_;
  Theme* hicolor_ = nullptr;
  std::vector<Theme*> search_order_;
};

// Decodes a PNG icon, or renders an SVG one at `size` × `size` pixels. No
// value for an unreadable or damaged file, or one of more than 4096 pixels
// a side. SVG icons are drawn by the SVG program when one is set, else here.
std::optional<RgbaImage> load_icon_image(const std::string& file, int size);

// Renders an SVG icon in this process (librsvg, loaded with the first one).
std::optional<RgbaImage> render_svg_here(const std::string& file, int size);

// From now on SVG icons are drawn by `program` (svg_drawing.h), so that the
// SVG libraries and what they allocate never enter this process; empty:
// here again.
void draw_svg_in_program(const std::string& program);
// Ends the SVG program until the next SVG icon (after a scan of the icons).
void end_svg_drawing();
// The SVG program's own loop: answers the requests read from `in` on `out`
// until `in` ends (0) or a request is damaged (2).
int serve_svg_requests(int in, int out);

}  // namespace platform

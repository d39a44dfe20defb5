/*
 * Tests icon lookup and icon loading. IconTheme::find picks a size directory for the requested
 * size and follows inheritance without looping. It falls back to common desktop themes, then
 * hicolor, then pixmaps. choose_icon_theme picks a theme from the environment, the caller's name
 * and desktop settings, and load_icon_image decodes PNG and SVG files. The fixture builds a
 * Fixture theme in the data home that inherits Parent, which inherits Fixture back. It also places
 * hicolor and pixmaps in the second system data folder. The theme files are empty because lookup
 * only checks that files exist; real images for decoding come from kIcons.
 */
#include <gtest/gtest.h>

#include "platform/icon_theme.h"
#include "support/hang_guard.h"
#include "support/xdg_fixture.h"

namespace platform {
namespace {

const std::filesystem::path kIcons = std::filesystem::path(VANTORO_TEST_DIR) / "fixtures/icons";

// Writes index.theme with one section for each comma-separated directory. The size is the text
// before 'x', so "48x48/apps" gives Size=48, and a "scalable" directory is declared Scalable for
// sizes 8 to 512. Each item ends at a comma or at the end of dirs, and an empty dirs string writes
// no sections.
void write_theme(const std::filesystem::path& folder, const std::string& inherits, const std::string& dirs) {
  std::string text = "[Icon Theme]\nName=x\nInherits=" + inherits + "\nDirectories=" + dirs + "\n";
  size_t start = 0;
  while (start < dirs.size()) {
    size_t comma = dirs.find(',', start);
    if (comma == std::string::npos) comma = dirs.size();
    const std::string dir = dirs.substr(start, comma - start);
    const std::string size = dir.substr(0, dir.find('x'));
    text += "[" + dir + "]\n" + (size == "scalable" ? "Size=48\nType=Scalable\nMinSize=8\nMaxSize=512\n" : "Size=" + size + "\n");
    start = comma + 1;
  }
  write_bytes(folder / "index.theme", text);
}

class IconThemeTest : public ::testing::Test {
 protected:
  IconThemeTest() {
    const auto fixture = xdg_.data_home() / "icons/Fixture";
    write_theme(fixture, "Parent", "16x16/apps,48x48/apps,scalable/apps");
    write_bytes(fixture / "16x16/apps/app.png", "");
    write_bytes(fixture / "48x48/apps/app.png", "");
    write_bytes(fixture / "scalable/apps/vector.svg", "");
    const auto parent = xdg_.system_data(0) / "icons/Parent";
    write_theme(parent, "Fixture", "32x32/apps");  // inherits back: a loop
    write_bytes(parent / "32x32/apps/parent-only.png", "");
    const auto hicolor = xdg_.system_data(1) / "icons/hicolor";
    write_theme(hicolor, "", "48x48/apps");
    write_bytes(hicolor / "48x48/apps/hi-only.png", "");
    write_bytes(hicolor / "48x48/apps/app.png", "");
    write_bytes(xdg_.system_data(1) / "pixmaps/pix.png", "");
  }
  XdgFixture xdg_;
};

// The cases show several rules. Size 17 still takes the 16 icon. 40 takes 48. A ".png" suffix on
// the name is ignored. The scalable SVG serves 96 because 96 lies within 8 to 512. Inherited,
// hicolor and pixmaps icons are found in that order of fallback. Names with "../" and empty names
// find nothing.
TEST_F(IconThemeTest, LooksUpBySizeThroughInheritanceAndFallbacks) {
  IconTheme theme("Fixture");
  const auto fixture = (xdg_.data_home() / "icons/Fixture").string();
  const struct {
    const char* name;
    int size;
    std::string expected;
  } cases[] = {
      {"app", 48, fixture + "/48x48/apps/app.png"},
      {"app", 16, fixture + "/16x16/apps/app.png"},
      {"app", 17, fixture + "/16x16/apps/app.png"},  // within the threshold
      {"app", 40, fixture + "/48x48/apps/app.png"},  // nearest
      {"app.png", 48, fixture + "/48x48/apps/app.png"},
      {"vector", 96, fixture + "/scalable/apps/vector.svg"},
      {"parent-only", 48, (xdg_.system_data(0) / "icons/Parent/32x32/apps/parent-only.png").string()},
      {"hi-only", 48, (xdg_.system_data(1) / "icons/hicolor/48x48/apps/hi-only.png").string()},
      {"pix", 48, (xdg_.system_data(1) / "pixmaps/pix.png").string()},
      {"missing", 48, ""},
      {"../escape", 48, ""},
      {"", 48, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(theme.find(c.name, c.size), c.expected) << c.name << " " << c.size;
  // An absolute path is returned as it is if the file exists, and gives "" if it does not.
  const std::string absolute = (kIcons / "red16.png").string();
  EXPECT_EQ(theme.find(absolute, 48), absolute);
  EXPECT_EQ(theme.find("/nonexistent/icon.png", 48), "");
}

TEST_F(IconThemeTest, PrefersTheNearestLargerSizeSoIconsStayCrisp) {
  const auto sizes = xdg_.data_home() / "icons/Sizes";
  write_theme(sizes, "", "16x16/apps,48x48/apps,256x256/apps");
  for (const char* dir : {"16x16", "48x48", "256x256"}) write_bytes(sizes / dir / "apps/app.png", "");
  IconTheme theme("Sizes");
  const struct {
    int size;
    const char* folder;
  } cases[] = {{32, "48x48"}, {40, "48x48"}, {96, "256x256"}, {300, "256x256"}, {8, "16x16"}};
  for (const auto& c : cases)
    EXPECT_EQ(theme.find("app", c.size), (sizes / c.folder / "apps/app.png").string()) << c.size;
}

TEST_F(IconThemeTest, FallsBackThroughTheFullDesktopThemesBeforeHicolor) {
  const auto adwaita = xdg_.system_data(1) / "icons/Adwaita";
  write_theme(adwaita, "hicolor", "48x48/apps");
  write_bytes(adwaita / "48x48/apps/hi-only.png", "");
  write_bytes(adwaita / "48x48/apps/adwaita-only.png", "");
  const auto breeze = xdg_.system_data(1) / "icons/breeze";
  write_theme(breeze, "", "48x48/apps");
  write_bytes(breeze / "48x48/apps/adwaita-only.png", "");
  write_bytes(breeze / "48x48/apps/breeze-only.png", "");
  // Fixture and Parent never name Adwaita or breeze, yet both are searched. adwaita-only, present
  // in both, comes from Adwaita, so Adwaita precedes breeze. hi-only comes from Adwaita before
  // hicolor, while app still comes from Fixture.
  IconTheme theme("Fixture");
  EXPECT_EQ(theme.find("adwaita-only", 48), (adwaita / "48x48/apps/adwaita-only.png").string());
  EXPECT_EQ(theme.find("breeze-only", 48), (breeze / "48x48/apps/breeze-only.png").string());
  EXPECT_EQ(theme.find("hi-only", 48), (adwaita / "48x48/apps/hi-only.png").string());
  EXPECT_EQ(theme.find("app", 48), (xdg_.data_home() / "icons/Fixture/48x48/apps/app.png").string());
}

TEST_F(IconThemeTest, UnknownThemeFallsBackToHicolor) {
  IconTheme theme("NoSuchTheme");
  EXPECT_EQ(theme.find("app", 48), (xdg_.system_data(1) / "icons/hicolor/48x48/apps/app.png").string());
}

// Each theme is searched once, however often and in however many loops the
// themes name it: a missing icon costs one search per theme.
TEST_F(IconThemeTest, InheritanceIsSearchedOnceInOrder) {
  // A loop whose members repeat each other thirteen times must still list each theme once.
  const std::string thirteen_b = "B,B,B,B,B,B,B,B,B,B,B,B,B", thirteen_a = "A,A,A,A,A,A,A,A,A,A,A,A,A";
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> themes;  // name, Inherits
    std::vector<std::string> order;
  } cases[] = {
      {"two themes naming each other many times", {{"A", thirteen_b}, {"B", thirteen_a}}, {"A", "B", "hicolor"}},
      {"a theme naming itself", {{"A", "A,A"}}, {"A", "hicolor"}},
      {"a diamond", {{"A", "B,C"}, {"B", "D"}, {"C", "D"}, {"D", ""}}, {"A", "B", "D", "C", "hicolor"}},
      {"hicolor named among the parents", {{"A", "hicolor,B"}, {"B", ""}}, {"A", "B", "hicolor"}},
      {"a missing parent", {{"A", "Gone,B"}, {"B", ""}}, {"A", "B", "hicolor"}},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh fixture, so themes from one case never leak into the next. HangGuard
    // fails a case that runs past ten seconds.
    XdgFixture desktop;
    write_theme(desktop.system_data(1) / "icons/hicolor", "", "48x48/apps");
    for (const auto& [name, inherits] : c.themes) write_theme(desktop.data_home() / "icons" / name, inherits, "48x48/apps");
    HangGuard guard(c.what, std::chrono::seconds(10));
    IconTheme theme("A");
    EXPECT_EQ(theme.search_order(), c.order) << c.what;
    EXPECT_EQ(theme.find("missing", 48), "") << c.what;
  }
}

TEST_F(IconThemeTest, ThemeChoice) {
  EXPECT_EQ(choose_icon_theme(""), "hicolor");
  EXPECT_EQ(choose_icon_theme("Configured"), "Configured");
  write_bytes(xdg_.home() / ".config/gtk-3.0/settings.ini", "[Settings]\ngtk-icon-theme-name = Desktop\n");
  EXPECT_EQ(choose_icon_theme(""), "Desktop");
  EXPECT_EQ(choose_icon_theme("../up"), "Desktop");
  write_bytes(xdg_.home() / ".config/gtk-4.0/settings.ini", "[Settings]\ngtk-icon-theme-name=Gtk4\n");
  EXPECT_EQ(choose_icon_theme(""), "Gtk4");
  write_bytes(xdg_.root() / "etc-xdg/kdeglobals", "[General]\nTheme=no\n[Icons]\nTheme=SystemKde\n");
  EXPECT_EQ(choose_icon_theme(""), "SystemKde");
  write_bytes(xdg_.home() / ".config/kdeglobals", "[Icons]\nTheme=UserKde\n");
  EXPECT_EQ(choose_icon_theme(""), "UserKde");
  xdg_.set_env("VANTORO_ICON_THEME", "FromEnv");
  EXPECT_EQ(choose_icon_theme("Configured"), "FromEnv");
}

// GNOME (and Phosh) keep the theme in GSettings; its schema comes with the
// desktop's schemas package, the value from the keyfile back end here.
TEST_F(IconThemeTest, ThemeChoiceReadsTheGnomeSettingBeforeKdeAndGtk) {
  // The schemas come from the system folder, and the keyfile back end reads the value from the
  // user's glib-2.0 settings keyfile. The GNOME value wins over the user kdeglobals, but not over
  // a name given by the caller.
  xdg_.set_env("GSETTINGS_SCHEMA_DIR", "/usr/share/glib-2.0/schemas");
  xdg_.set_env("GSETTINGS_BACKEND", "keyfile");
  write_bytes(xdg_.home() / ".config/kdeglobals", "[Icons]\nTheme=UserKde\n");
  write_bytes(xdg_.home() / ".config/glib-2.0/settings/keyfile",
              "[org/gnome/desktop/interface]\nicon-theme='GnomeTheme'\n");
  EXPECT_EQ(choose_icon_theme(""), "GnomeTheme");
  EXPECT_EQ(choose_icon_theme("Configured"), "Configured");
}

TEST(IconImage, DecodesPngAndSvg) {
  // A PNG keeps its own 16x16 size even when 48 is asked for. The first pixel is opaque red in
  // RGBA order.
  const std::optional<RgbaImage> red = load_icon_image((kIcons / "red16.png").string(), 48);
  ASSERT_TRUE(red);
  EXPECT_EQ(red->width, 16);
  EXPECT_EQ(red->height, 16);
  EXPECT_EQ(std::vector<uint8_t>(red->pixels.begin(), red->pixels.begin() + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
  const std::optional<RgbaImage> blue = load_icon_image((kIcons / "blue_half.png").string(), 48);
  ASSERT_TRUE(blue);
  EXPECT_EQ(blue->width, 4);
  // Half alpha (128) is kept as it is in the alpha byte.
  EXPECT_EQ(blue->pixels[3], 128);
#ifdef VANTORO_HAVE_RSVG
  const std::optional<RgbaImage> green = load_icon_image((kIcons / "green.svg").string(), 24);
  ASSERT_TRUE(green);
  EXPECT_EQ(green->width, 24);
  // The SVG is drawn at the requested 24 pixels. Pixel 100 is row 4, column 4, since 100 = 4 × 24
  // + 4.
  EXPECT_EQ(std::vector<uint8_t>(green->pixels.begin() + 4 * 100, green->pixels.begin() + 4 * 101),
            (std::vector<uint8_t>{0, 255, 0, 255}));
#endif
  TempDir dir;
  // A PNG header followed by broken data, a truncated SVG and a missing XPM file each give no
  // image.
  write_bytes(dir / "bad.png", "\x89PNG\r\n\x1a\nbroken");
  write_bytes(dir / "bad.svg", "<svg");
  EXPECT_FALSE(load_icon_image((dir / "bad.png").string(), 48));
  EXPECT_FALSE(load_icon_image((dir / "bad.svg").string(), 48));
  EXPECT_FALSE(load_icon_image((dir / "icon.xpm").string(), 48));
}

}  // namespace
}  // namespace platform

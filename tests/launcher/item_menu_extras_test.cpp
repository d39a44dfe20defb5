// The item menu beyond run, favourites, close and uninstall: a program's own
// desktop actions below Run, hiding a program from the list and showing it
// again from the settings, and moving a favourite left and right.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/file.h"
#include "base/utf.h"
#include "support/eventually.h"
#include "screen_fixture.h"

namespace {

namespace fs = std::filesystem;

using Keys = std::vector<std::u16string>;

class ItemMenuExtrasTest : public ScreenFixture {
 protected:
  fs::path marker(const std::string& name) { return catalogue_.xdg().root() / name; }
};

TEST_F(ItemMenuExtrasTest, DesktopActionsComeBelowRunAndRunTheirOwnExec) {
  catalogue_.xdg().add_application(
      catalogue_.xdg().user_applications(), "browser.desktop", "Browser", "touch " + marker("browser").string(),
      "Actions=window;private;\n\n[Desktop Action window]\nName=New Window\nExec=touch " + marker("window").string() +
          "\n\n[Desktop Action private]\nName=New Private Window\nExec=touch " + marker("private").string() + "\n");
  MainScreen& screen = start();
  hold(u"Browser");
  EXPECT_EQ(menu_keys(), (Keys{u"AppRun", u"AppAction#window", u"AppAction#private", u"AppFavoritesAdd", u"Cancel"}));
  tap(u"New Private Window");
  EXPECT_EQ(top(), &screen);
  const fs::path started = marker("private");
  EXPECT_TRUE(eventually_within([&] { return fs::exists(started); }));
  EXPECT_FALSE(fs::exists(marker("browser")));
  EXPECT_FALSE(fs::exists(marker("window")));
}

}  // namespace

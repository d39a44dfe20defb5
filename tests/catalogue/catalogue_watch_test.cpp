#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "catalogue/catalogue_watch.h"
#include "support/catalogue_fixture.h"

namespace {

using namespace std::chrono_literals;

TEST(CatalogueWatch, ABurstOfChangesGivesOneRescanOnceQuiet) {
  CatalogueFixture f;
  std::filesystem::create_directories(f.xdg().applications(1) / "kde");
  CatalogueWatch watch(u"%start_menu%");
  auto now = CatalogueWatch::Clock::now();
  EXPECT_FALSE(watch.due(now));
  f.xdg().add_application(f.xdg().applications(0), "new.desktop", "New", "new");
  EXPECT_FALSE(watch.due(now));  // seen, not yet quiet
  f.xdg().add_application(f.xdg().applications(1) / "kde", "sub.desktop", "Sub", "sub");
  EXPECT_FALSE(watch.due(now += 300ms));  // another change: the quiet time starts again
  EXPECT_FALSE(watch.due(now += 300ms));
  EXPECT_TRUE(watch.due(now += 200ms));
  EXPECT_FALSE(watch.due(now += 1s));  // nothing new
  std::filesystem::remove(f.xdg().applications(0) / "new.desktop");
  EXPECT_FALSE(watch.due(now));
  EXPECT_TRUE(watch.due(now + CatalogueWatch::kQuiet));
}

// ~/.local/share/applications made after the start (a first program the
// user installs): watched from where it appears, its entries too; other
// files made on the way there are no reason to rescan.
TEST(CatalogueWatch, AFolderMadeAfterTheStartIsWatchedOnceItAppears) {
  CatalogueFixture f;
  XdgFixture& xdg = f.xdg();
  std::filesystem::remove_all(xdg.data_home());
  CatalogueWatch watch(u"%start_menu%");
  auto now = CatalogueWatch::Clock::now();
  write_bytes(xdg.home() / "notes.txt", "not a program");
  std::filesystem::create_directories(xdg.data_home() / "recently-used");
  EXPECT_FALSE(watch.due(now += 1s)) << "a folder on the way, but not the one waited for";
  std::filesystem::create_directories(xdg.user_applications());
  EXPECT_FALSE(watch.due(now));
  EXPECT_TRUE(watch.due(now += CatalogueWatch::kQuiet));
  xdg.add_application(xdg.user_applications(), "first.desktop", "First", "first");
  EXPECT_FALSE(watch.due(now));
  EXPECT_TRUE(watch.due(now += CatalogueWatch::kQuiet));
}

// The folders of the user's icon theme count, those of other themes do not;
// the theme's folder in the user's own icons is watched once it appears.
TEST(CatalogueWatch, TheIconThemesOwnFoldersAreWatched) {
  CatalogueFixture f;
  XdgFixture& xdg = f.xdg();
  const auto system_icons = xdg.system_data(0) / "icons";
  write_bytes(system_icons / "Mine/index.theme",
              "[Icon Theme]\nName=Mine\nInherits=hicolor\nDirectories=48x48/apps\n[48x48/apps]\nSize=48\n");
  std::filesystem::create_directories(system_icons / "Mine/48x48/apps");
  xdg.set_env("VANTORO_ICON_THEME", "Mine");
  CatalogueWatch watch(u"%start_menu%");
  auto now = CatalogueWatch::Clock::now();
  const struct {
    const char* what;
    std::filesystem::path file;
    bool counts;
  } cases[] = {
      {"the chosen theme's icon", system_icons / "Mine/48x48/apps/new.png", true},
      {"another theme's icon", system_icons / "Other/48x48/apps/new.png", false},
      {"the chosen theme among the user's icons, made later", xdg.data_home() / "icons/Mine/48x48/apps/new.png", true},
      {"and an icon added there", xdg.data_home() / "icons/Mine/48x48/apps/more.png", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_bytes(c.file, "png");
    watch.due(now);
    EXPECT_EQ(watch.due(now += CatalogueWatch::kQuiet), c.counts);
  }
}

// The launcher sleeps until it is told: news comes from the watch's own
// thread, once until the watch has been asked, and not at all while nothing
// changes.
TEST(CatalogueWatch, TellsOnItsOwnThreadOnceUntilAsked) {
  CatalogueFixture f;
  CatalogueWatch watch(u"%start_menu%");
  std::mutex mutex;
  std::condition_variable told_cv;
  int told = 0;
  std::thread::id teller;
  watch.notify([&] {
    std::lock_guard lock(mutex);
    ++told;
    teller = std::this_thread::get_id();
    told_cv.notify_all();
  });
  const auto told_within = [&](std::chrono::milliseconds span, int count) {
    std::unique_lock lock(mutex);
    return told_cv.wait_for(lock, span, [&] { return told >= count; });
  };
  EXPECT_FALSE(told_within(200ms, 1)) << "told with nothing changed";
  f.xdg().add_application(f.xdg().applications(0), "one.desktop", "One", "one");
  ASSERT_TRUE(told_within(5s, 1));
  EXPECT_NE(teller, std::this_thread::get_id());
  f.xdg().add_application(f.xdg().applications(0), "two.desktop", "Two", "two");
  EXPECT_FALSE(told_within(200ms, 2)) << "told again before the news was read";
  auto now = CatalogueWatch::Clock::now();
  EXPECT_FALSE(watch.due(now));
  EXPECT_TRUE(watch.pending());
  EXPECT_TRUE(watch.due(now + CatalogueWatch::kQuiet));
  f.xdg().add_application(f.xdg().applications(0), "three.desktop", "Three", "three");
  EXPECT_TRUE(told_within(5s, 2)) << "news after the reading is told";
}

}  // namespace

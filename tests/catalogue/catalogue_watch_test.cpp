#include <gtest/gtest.h>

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

}  // namespace

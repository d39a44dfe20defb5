// Favourites in an order of the user's own: moved left and right, kept in
// the favourites file, still readable as a plain favourites file.
#include <gtest/gtest.h>

#include "base/file.h"
#include "catalogue/favorites_file.h"
#include "support/catalogue_fixture.h"
#include "support/file_size_limit.h"

namespace {

using Names = std::vector<std::u16string>;

// The fixture fills the catalogue with desktop entries, makes every program a favourite and reads
// back the stored tasks.ini bytes.
class FavoritesOrderTest : public ::testing::Test {
 protected:
  // Programs "P00" to "P<count - 1>", every one a favourite.
  std::unique_ptr<Catalogue> with_favourites(int count) {
    for (int i = 0; i < count; ++i) {
      // Numbers below 10 are padded, so the names sort as P00 … P09, P10, P11 rather than P1, P10,
      // P11, P2.
      const std::string name = (i < 10 ? "P0" : "P") + std::to_string(i);
      fixture_.xdg().add_application(fixture_.xdg().user_applications(), name + ".desktop", name, "true");
    }
    auto tasks = fixture_.build();
    // The loop walks a copy, because add_favorite replaces the list it would otherwise walk.
    const std::vector<CatalogueItem> programs = tasks->applications_list();  // adding refills the lists
    for (const CatalogueItem& item : programs) tasks->add_favorite(item.path);
    return tasks;
  }
  std::string tasks_ini() const { return read_bytes(fixture_.app() / "tasks.ini"); }

  CatalogueFixture fixture_;
};

TEST_F(FavoritesOrderTest, MovesKeepTheUsersOrderAcrossStarts) {
  auto tasks = with_favourites(3);
  ASSERT_EQ(names_of(tasks->favorites_list()), (Names{u"P00", u"P01", u"P02"}));
  const std::u16string last = tasks->favorites_list()[2].path;
  // Moving the last entry right or the first entry left has nowhere to go, so it reports unchanged
  // and sets no user order.
  EXPECT_EQ(tasks->move_favorite(last, 1), FavoriteChange::unchanged) << "nowhere to go";
  EXPECT_EQ(tasks->move_favorite(tasks->favorites_list()[0].path, -1), FavoriteChange::unchanged);
  EXPECT_FALSE(tasks->favorites_ordered());
  {
    // While full_disk lives, the save fails: the move reports not_saved and the list returns to
    // its old order, as the next checks show.
    FileSizeLimit full_disk(0);
    EXPECT_EQ(tasks->move_favorite(last, -1), FavoriteChange::not_saved);
  }
  EXPECT_EQ(names_of(tasks->favorites_list()), (Names{u"P00", u"P01", u"P02"})) << "undone";
  EXPECT_FALSE(tasks->favorites_ordered());
  EXPECT_EQ(tasks->move_favorite(last, -1), FavoriteChange::done);
  EXPECT_EQ(names_of(tasks->favorites_list()), (Names{u"P00", u"P02", u"P01"}));
  // A new catalogue built from the same folder must read the moved order back from the file.
  EXPECT_TRUE(fixture_.build()->favorites_ordered());
  EXPECT_EQ(names_of(fixture_.build()->favorites_list()), (Names{u"P00", u"P02", u"P01"}));
  // A reader of plain favourites files finds the same favourites in it.
  const FavoritesRead read = read_favorites(tasks_ini());
  EXPECT_FALSE(read.damaged);
  EXPECT_TRUE(read.ordered);
  EXPECT_EQ(read.names, tasks->favorite_names());
}

// Eleven left moves take P11 from last to first. The rebuilt list must match, which shows stored
// positions are compared as numbers; text order would put 10 and 11 before 2.
TEST_F(FavoritesOrderTest, OrderOfMoreThanTenFavouritesFollowsTheirNumbers) {
  auto tasks = with_favourites(12);
  const std::u16string last = tasks->favorites_list().back().path;
  for (int i = 0; i < 11; ++i) ASSERT_EQ(tasks->move_favorite(last, -1), FavoriteChange::done);
  const Names moved = names_of(tasks->favorites_list());
  EXPECT_EQ(moved.front(), u"P11");
  EXPECT_EQ(names_of(fixture_.build()->favorites_list()), moved);
}

}  // namespace

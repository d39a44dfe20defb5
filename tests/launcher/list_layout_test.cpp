// The list's arithmetic: icons per row, what each row holds, the list
// buttons' jumps and the row changes of a refill.
#include "launcher/list_layout.h"

#include <gtest/gtest.h>

namespace {

// Builds a ListSections from row counts per section, not item counts.
ListSections sections(int32_t favorites, int32_t applications, int32_t settings) {
  ListSections s;
  s[ListSection::favorites] = favorites;
  s[ListSection::applications] = applications;
  s[ListSection::settings] = settings;
  return s;
}

TEST(ListLayout, IconsPerRowFollowTheScreenWidth) {
  struct Case {
    int32_t width;
    bool high_density;
    int32_t per_row;
  };
  // A high-density 480 gets the same count as 240; counts stop at 6, and a width too small for one
  // icon, even 0, still gives 1.
  const Case cases[] = {
      {240, false, 4}, {320, false, 5}, {480, true, 4}, {480, false, 6},
      {800, false, 6},  // capped
      {40, false, 1},   // narrower than one icon: still one per row
      {0, false, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(items_per_row(c.width, c.high_density), c.per_row) << c.width << (c.high_density ? " hd" : "");
  }
}

TEST(ListLayout, RowsRoundUp) {
  EXPECT_EQ(rows_for(0, 4), 0);
  EXPECT_EQ(rows_for(1, 4), 1);
  EXPECT_EQ(rows_for(4, 4), 1);
  // rows_for rounds up: 5 items at 4 a row need 2 rows.
  EXPECT_EQ(rows_for(5, 4), 2);
}

TEST(ListLayout, RowsHoldTheSectionsInOrder) {
  const ListSections s = sections(2, 3, 1);
  // 11 = the buttons row + three separators + 2 + 3 + 1 icon rows + the about row.
  EXPECT_EQ(s.row_count(), 11);
  const RowKind expected[] = {RowKind::buttons, RowKind::separator_favorites, RowKind::icons, RowKind::icons,
                              RowKind::separator_applications, RowKind::icons, RowKind::icons, RowKind::icons,
                              RowKind::separator_settings, RowKind::icons, RowKind::about};
  for (int32_t row = 0; row < s.row_count(); ++row) EXPECT_EQ(place_of_row(s, row).kind, expected[row]) << row;
  EXPECT_EQ(place_of_row(s, 3).section, ListSection::favorites);
  EXPECT_EQ(place_of_row(s, 3).row_in_section, 1);
  EXPECT_EQ(place_of_row(s, 7).section, ListSection::applications);
  EXPECT_EQ(place_of_row(s, 7).row_in_section, 2);
  EXPECT_EQ(place_of_row(s, 9).section, ListSection::settings);
  EXPECT_EQ(place_of_row(s, 9).row_in_section, 0);
}

// An empty section keeps its separator, so the favourites and settings separators remain with no
// rows between them.
TEST(ListLayout, WithoutFavouritesTheApplicationsSeparatorFollowsTheFirst) {
  const ListSections s = sections(0, 1, 0);
  EXPECT_EQ(place_of_row(s, 1).kind, RowKind::separator_favorites);
  EXPECT_EQ(place_of_row(s, 2).kind, RowKind::separator_applications);
  EXPECT_EQ(place_of_row(s, 3).kind, RowKind::icons);
  EXPECT_EQ(place_of_row(s, 4).kind, RowKind::separator_settings);
  EXPECT_EQ(place_of_row(s, 5).kind, RowKind::about);
  EXPECT_EQ(s.row_count(), 6);
}

TEST(ListLayout, ListButtonsJumpBySections) {
  // A = 4 (applications separator), S = 8 (settings separator), B = 10 (menu row).
  const ListSections s = sections(2, 3, 1);
  struct Case {
    int32_t t;
    int32_t up;
    std::optional<int32_t> down;
  };
  // Traced: row 3, in favourites, goes up to 0 and down to the applications separator 4. From 4,
  // up goes to 0 and down to 8. From 9, down goes to the about row 10, which has nothing below it.
  // A row past the end, 11, goes up to 10.
  const Case cases[] = {
      {0, 0, 4}, {3, 0, 4}, {4, 0, 8}, {5, 4, 8}, {8, 4, 10}, {9, 8, 10}, {10, 8, std::nullopt}, {11, 10, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(list_up_target(s, c.t), c.up) << c.t;
    EXPECT_EQ(list_down_target(s, c.t), c.down) << c.t;
  }
}

TEST(ListLayout, RefillInsertsAndRemovesAtTheSectionEnds) {
  using C = ListChange;
  // Favourites grow 1 -> 2 (insert at 2 + 1), applications shrink 3 -> 1 at
  // their new start 5 (remove twice at 6), settings stay (now at 7).
  const std::vector<ListChange> changes = list_changes(sections(1, 3, 1), sections(2, 1, 1));
  // Within each section the inserts or removes at its end come first, then a refresh of its first
  // icon row at its new place.
  const std::vector<ListChange> expected = {
      {C::insert, 3}, {C::refresh, 2},                   // favourites
      {C::remove, 6}, {C::remove, 6}, {C::refresh, 5},   // applications
      {C::refresh, 7},                                   // settings
  };
  EXPECT_EQ(changes, expected);
  // Equal sections, even all empty, give no changes.
  EXPECT_TRUE(list_changes(sections(0, 0, 0), sections(0, 0, 0)).empty());
}

}  // namespace

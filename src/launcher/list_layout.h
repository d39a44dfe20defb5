// The arithmetic of the application list: icons per row from the screen
// width, the rows of the three sections (favourites, applications,
// settings) between the quick buttons, the separators and the menu row, the
// jumps of the list buttons, and the row changes that take the list from
// one set of section sizes to the next.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Icons per row: (width, halved on a high-density screen, minus 8) / 58,
// from 1 to 6.
int32_t items_per_row(int32_t screen_width, bool high_density);
// ceiling(items / per_row); 0 for none.
int32_t rows_for(size_t items, int32_t per_row);

enum class ListSection { favorites = 0, applications = 1, settings = 2 };

// Row counts of the three sections. The list is, in order: the quick
// buttons (row 0), the favourites separator (row 1), the favourites, the
// applications separator, the applications, the settings separator, the
// settings and the row with the menu button.
struct ListSections {
  int32_t rows[3] = {0, 0, 0};

  int32_t& operator[](ListSection s) { return rows[static_cast<int>(s)]; }
  int32_t operator[](ListSection s) const { return rows[static_cast<int>(s)]; }
  // The first row of a section's icons.
  int32_t start(ListSection s) const;
  int32_t about_row() const { return rows[0] + rows[1] + rows[2] + 4; }
  int32_t row_count() const { return about_row() + 1; }
};

// `search`: the row that shows the text typed to find, above the results
// (which are icons rows).
enum class RowKind { buttons, separator_favorites, separator_applications, separator_settings, icons, about, search };

struct RowPlace {
  RowKind kind = RowKind::buttons;
  ListSection section = ListSection::favorites;  // icons rows
  int32_t row_in_section = 0;            // icons rows
};
// What row `row` (0 .. row_count() - 1) of the list holds.
RowPlace place_of_row(const ListSections& sections, int32_t row);

// The list buttons, with t = the index of the first materialised row.
int32_t list_up_target(const ListSections& sections, int32_t t);
std::optional<int32_t> list_down_target(const ListSections& sections, int32_t t);

// One step of bringing the list from old to new section sizes: each
// section's rows that appeared are inserted after its old rows, those that
// went are removed from its end, and the rows kept are refreshed.
struct ListChange {
  enum Kind { insert, remove, refresh };
  Kind kind;
  int32_t index;
  friend bool operator==(const ListChange&, const ListChange&) = default;
};
std::vector<ListChange> list_changes(const ListSections& old_sections, const ListSections& new_sections);

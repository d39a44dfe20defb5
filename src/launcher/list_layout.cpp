/*
 * Pure arithmetic with no state. Row counts per section come from the icons per row. The fixed
 * rows before and between the sections give each section's start. From those starts, a row index
 * maps back to its kind, the list buttons find their jump targets, and a change of section sizes
 * becomes a series of insert, remove and refresh steps.
 */
#include "launcher/list_layout.h"

#include <algorithm>

namespace {

constexpr int32_t kIconPitch = 58;  // pixels per icon column
constexpr int32_t kListMargin = 8;
constexpr int32_t kMaxPerRow = 6;

constexpr ListSection kSections[] = {ListSection::favorites, ListSection::applications, ListSection::settings};

}  // namespace

int32_t items_per_row(int32_t screen_width, bool high_density) {
  // Example: 480 pixels at high density gives 240, and (240 - 8) / 58 = 4 per row; at normal
  // density (480 - 8) / 58 = 8 is clamped to 6.
  const int32_t width = high_density ? screen_width / 2 : screen_width;
  // A screen narrower than one icon still shows one per row rather than
  // dividing by zero.
  return std::clamp((width - kListMargin) / kIconPitch, 1, kMaxPerRow);
}

int32_t rows_for(size_t items, int32_t per_row) {
  // A per_row below 1 counts as 1, so the ceiling division never divides by zero; 7 items at 3 per
  // row give (7 + 2) / 3 = 3 rows.
  if (per_row < 1) per_row = 1;
  return static_cast<int32_t>((items + static_cast<size_t>(per_row) - 1) / static_cast<size_t>(per_row));
}

int32_t ListSections::start(ListSection s) const {
  switch (s) {
    case ListSection::favorites: return 2;
    // Each earlier section adds its rows plus one separator. With 2 favourite rows, the favourites
    // take rows 2 and 3, the applications separator is row 4, and the applications start at 2 + 3
    // = 5.
    case ListSection::applications: return rows[0] + 3;
    case ListSection::settings: return rows[0] + rows[1] + 4;
  }
  return 2;
}

RowPlace place_of_row(const ListSections& sections, int32_t row) {
  if (row <= 0) return {RowKind::buttons};
  if (row == 1) return {RowKind::separator_favorites};
  if (row == sections.start(ListSection::applications) - 1) return {RowKind::separator_applications};
  if (row == sections.start(ListSection::settings) - 1) return {RowKind::separator_settings};
  if (row >= sections.about_row()) return {RowKind::about};
  ListSection section = ListSection::favorites;
  if (row >= sections.start(ListSection::settings)) {
    section = ListSection::settings;
  } else if (row >= sections.start(ListSection::applications)) {
    section = ListSection::applications;
  }
  return {RowKind::icons, section, row - sections.start(section)};
}

int32_t list_up_target(const ListSections& sections, int32_t t) {
  const int32_t a = sections.start(ListSection::applications) - 1;
  const int32_t s = sections.start(ListSection::settings) - 1;
  const int32_t b = sections.about_row();
  // Goes to the nearest separator or menu row strictly above t, else to row 0. With sections 2, 3,
  // 1 those rows are 4, 8 and 10, so t = 6 goes to 4 and t = 4 goes to 0.
  if (t > b) return b;
  if (t > s) return s;
  if (t > a) return a;
  return 0;
}

std::optional<int32_t> list_down_target(const ListSections& sections, int32_t t) {
  const int32_t a = sections.start(ListSection::applications) - 1;
  const int32_t s = sections.start(ListSection::settings) - 1;
  const int32_t b = sections.about_row();
  // Goes to the first of those rows strictly below t; at or past the menu row there is nowhere to
  // go.
  if (t < a) return a;
  if (t < s) return s;
  if (t < b) return b;
  return std::nullopt;
}

std::vector<ListChange> list_changes(const ListSections& old_sections, const ListSections& new_sections) {
  std::vector<ListChange> changes;
  for (ListSection section : kSections) {
    const int32_t start = new_sections.start(section);
    const int32_t old_rows = old_sections[section];
    const int32_t new_rows = new_sections[section];
    // Each insert or remove shifts the following rows by one, so every step of a section uses the
    // same index. start comes from the new sizes, which is right because earlier sections in
    // kSections are already changed. Example: 2 rows growing to 4 from start 5 give two inserts at
    // 7, then refreshes of 5 and 6.
    for (int32_t i = old_rows; i < new_rows; ++i) changes.push_back({ListChange::insert, start + old_rows});
    for (int32_t i = new_rows; i < old_rows; ++i) changes.push_back({ListChange::remove, start + new_rows});
    for (int32_t i = 0; i < std::min(old_rows, new_rows); ++i) changes.push_back({ListChange::refresh, start + i});
  }
  return changes;
}

// The favourites file ("tasks.ini"): its text as the catalogue writes it, and
// reading it back, also when it is damaged. One "favorite_name<n>" entry per
// favourite, UTF-16LE after FF FE; any key/value text with such keys reads.
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct FavoritesRead {
  std::vector<std::u16string> names;  // in the order of their numbers
  // The file held more than its favourites can explain: cut UTF-16, bytes
  // that are no text, lines that are no favourite, or nothing readable at
  // all. Its favourites were then recovered entry by entry.
  bool damaged = false;
  // The user put the favourites in an order of their own: the file's order
  // (the line "favorite_order", TAB, "user"; readers that only look for the
  // "favorite_name" keys pass over it).
  bool ordered = false;
};

// Reads the favourites from the file's bytes. An empty file, or one holding
// only the byte-order mark and blanks, has none and is not damaged.
FavoritesRead read_favorites(std::string_view bytes);

// The file's text: "favorite_name<i>", TAB, the key and LF per favourite;
// with `ordered`, the order line after them.
std::u16string favorites_text(const std::vector<std::u16string>& names, bool ordered = false);

// "<key><i>", TAB, the value and LF per value, numbered from 0: the lines of
// the favourites file and of the other lists the catalogue keeps.
std::u16string numbered_lines(std::u16string_view key, const std::vector<std::u16string>& values);

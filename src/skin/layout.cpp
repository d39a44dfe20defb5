/*
 * Maps an anchor word to its mode by its index in this list, so the list order must match the
 * anchor constants.
 */
#include "skin/layout.h"

#include <array>

int32_t parse_anchor(std::u16string_view word) {
  static constexpr std::array<std::u16string_view, 7> words = {
      u"MIN_SIDE", u"BOTH_SIDE", u"MAX_SIDE", u"RATIO", u"CENTER", u"MIN_SIDE_NO_SIZE", u"MAX_SIDE_NO_SIZE"};
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] == word) return static_cast<int32_t>(i);
  }
  return anchor::both_side;
}

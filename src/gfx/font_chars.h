// Reading code points out of UTF-16 text: a surrogate pair is one character,
// a lone surrogate stands for U+FFFD.
#pragma once
#include <string_view>

struct CodePoint {
  char32_t value;
  size_t units;  // 1 or 2 code units
};

inline bool is_high_surrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool is_low_surrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The character starting at index i (i < text.size()).
inline CodePoint code_point_at(std::u16string_view text, size_t i) {
  const char16_t c = text[i];
  if (is_high_surrogate(c) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
    return {0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00), 2};
  }
  if (is_high_surrogate(c) || is_low_surrogate(c)) return {0xFFFD, 1};
  return {c, 1};
}

// True when index i lies inside a surrogate pair (between its two halves),
// where text must not be cut.
inline bool splits_pair(std::u16string_view text, size_t i) {
  return i > 0 && i < text.size() && is_low_surrogate(text[i]) && is_high_surrogate(text[i - 1]);
}

// Font descriptions of skin files: "size bold italic underline face", for
// example "12 1 0 0 Tahoma" for 12-point bold Tahoma.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct FontDescription {
  int32_t size = 12;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  std::u16string face = u"Tahoma";
  friend bool operator==(const FontDescription&, const FontDescription&) = default;
};

struct ParsedFontDescription {
  FontDescription font;
  // All five fields were given (the face may still be empty).
  bool complete = false;
};

// Parses as far as the text allows: fields before the first failure keep
// their parsed values, the rest keep those of `defaults`. A first token
// without digits (but not empty) sets the size to 0; four numbers and nothing
// else give an empty face name.
ParsedFontDescription parse_font_description(std::u16string_view text, const FontDescription& defaults = {});

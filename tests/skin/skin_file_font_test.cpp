/*
 * Checks parse_font_description, which reads a size, three flags and a face name from text and
 * reports whether every field parsed. Fields are read in order, parsing stops at the first field
 * that fails, and each field not reached keeps its default.
 */
#include "skin/skin_file_font.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  std::u16string text;
  FontDescription font;
  bool complete;
};

TEST(FontDescriptionParse, FieldsBeforeTheFirstFailureCount) {
  // Tabs, no-break and ideographic spaces separate fields, and a sign may lead a number. Any
  // non-zero flag is true, so -1 and 7 count. The face keeps inner and trailing spaces and may
  // follow the last flag with no space, and an empty face is still complete. Sizes beyond 32 bits
  // clamp to the int32 limits.
  const Case cases[] = {
      {u"12 1 0 0 Tahoma", {12, true, false, false, u"Tahoma"}, true},
      {u"10 0 1 0 Bitstream  Vera ", {10, false, true, false, u"Bitstream  Vera "}, true},
      {u"\t+9\u00A0-1 0 7\u3000Face", {9, true, false, true, u"Face"}, true},
      {u"-3 0 0 0 x", {-3, false, false, false, u"x"}, true},
      {u"14 1 0 0", {14, true, false, false, u""}, true},
      {u"14 1 0 0   ", {14, true, false, false, u""}, true},
      {u"12 1 0 0Arial", {12, true, false, false, u"Arial"}, true},
      {u"x", {0, false, false, false, u"Tahoma"}, false},
      {u"+ 1 1 1 F", {0, false, false, false, u"Tahoma"}, false},
      {u"", {12, false, false, false, u"Tahoma"}, false},
      {u"   ", {12, false, false, false, u"Tahoma"}, false},
      {u"16", {16, false, false, false, u"Tahoma"}, false},
      {u"16 1 bold 1 Arial", {16, true, false, false, u"Tahoma"}, false},
      {u"16abc 1 1 1 Arial", {16, false, false, false, u"Tahoma"}, false},
      {u"99999999999 0 0 0 F", {2147483647, false, false, false, u"F"}, true},
      {u"-99999999999 0 0 0 F", {-2147483647 - 1, false, false, false, u"F"}, true},
  };
  for (const Case& c : cases) {
    ParsedFontDescription parsed = parse_font_description(c.text);
    EXPECT_EQ(parsed.font, c.font) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(parsed.complete, c.complete) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(FontDescriptionParse, UnparsedFieldsKeepTheCallersDefaults) {
  FontDescription defaults{20, true, true, true, u"Serif"};
  // "8 0" sets only the size and the first flag; the last two flags and the face come from
  // defaults.
  EXPECT_EQ(parse_font_description(u"8 0", defaults).font, (FontDescription{8, false, true, true, u"Serif"}));
}

}  // namespace

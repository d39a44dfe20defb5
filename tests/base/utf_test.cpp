/*
 * Tests conversion between UTF-8 and UTF-16: round trips through 1-, 2-, 3- and 4-byte UTF-8
 * forms, and U+FFFD in place of ill-formed input in either direction.
 */
#include "base/utf.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf, RoundTripsEveryPlane) {
  const std::u16string text = u"Ab \u00e9\u0416\u4e2d \U0001F600 end";
  EXPECT_EQ(from_utf8(to_utf8(text)), text);
  EXPECT_EQ(to_utf8(u"\u0416\U0001F600"), "\xD0\x96\xF0\x9F\x98\x80");
}

TEST(Utf, IllFormedInputBecomesReplacement) {
  struct Case { std::string in; std::u16string out; };
  const Case cases[] = {
      {"\xC0\xAF", u"\uFFFD"},          // overlong '/'
      {"a\xE2\x82", u"a\uFFFD"},        // truncated at the end
      {"\xED\xA0\x80x", u"\uFFFDx"},    // encoded surrogate
      {"\xFF", u"\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(from_utf8(c.in), c.out) << c.in;
  // A lone high surrogate becomes the three-byte UTF-8 form of U+FFFD.
  EXPECT_EQ(to_utf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace

/*
 * Tests build_text_words, which splits UTF-16 text into word records. Each record carries the
 * counts of blanks and line feeds after its word and sizes measured in the given font; the result
 * also holds the text_width a layout needs. The fixed test font makes every measurement a multiple
 * of its known advances. A final true argument keeps blanks that are otherwise dropped, as an edit
 * field needs.
 */
#include "gfx/text_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utf.h"
#include "support/text_test_support.h"

namespace {

// Each word as word[spaces,newlines].
std::vector<std::string> describe(const std::vector<TextWord>& words) {
  std::vector<std::string> out;
  for (const TextWord& w : words) {
    out.push_back(to_utf8(w.word) + "[" + std::to_string(w.spaces) + "," + std::to_string(w.newlines) + "]");
  }
  return out;
}

using TextWordsTest = TextTest;

TEST_F(TextWordsTest, BlanksTabsAndLineFeedsSeparateWords) {
  struct Case {
    std::u16string text;
    bool wrap;
    std::vector<std::string> words;
  } cases[] = {
      {u"a\tb", false, {"a[4,0]", "b[0,0]"}},
      {u"one\ntwo", false, {"one[1,0]", "two[0,0]"}},
      {u"one\ntwo", true, {"one[0,1]", "two[0,0]"}},
      {u"\n\nab", true, {"[0,2]", "ab[0,0]"}},
      // Blanks opening a line go, unless a line feed follows them.
      {u"  lead  \n  \nx ", true, {"lead[2,1]", "[2,1]", "x[1,0]"}},
      {u"  lead  \n  \nx ", false, {"lead[6,0]", "x[1,0]"}},
      {u"a \r\n b", true, {"a[2,1]", "b[0,0]"}},
      {u"a\u3000b", false, {"a[1,0]", "b[0,0]"}},
      {u"a\u00A0b", false, {"a\u00A0b[0,0]"}},  // a no-break space holds the word together
      {u"   ", false, {}},
      {u"", true, {}},
  };
  for (const Case& c : cases) {
    // With wrap off a line feed counts as a blank, so "one\ntwo" gives one[1,0]; with wrap on it
    // counts as a line feed, one[0,1].
    const TextWords built = build_text_words(c.text, font_, Color(), c.wrap);
    EXPECT_EQ(describe(built.words), c.words) << to_utf8(c.text) << " wrap " << c.wrap;
  }
  // An edit field keeps every blank: its records hold all it was given.
  const Case kept[] = {
      {u"  lead  \n  \nx ", true, {"[2,0]", "lead[2,1]", "[2,1]", "x[1,0]"}},
      {u"   ", false, {"[3,0]"}},
      {u" a", false, {"[1,0]", "a[0,0]"}},
  };
  for (const Case& c : kept) {
    // The extra true keeps the blanks that open a line, which come out as records with an empty
    // word.
    const TextWords built = build_text_words(c.text, font_, Color(), c.wrap, true);
    EXPECT_EQ(describe(built.words), c.words) << to_utf8(c.text) << " wrap " << c.wrap;
  }
}

TEST_F(TextWordsTest, RecordsAreMeasuredInTheirFont) {
  const TextWords built = build_text_words(u"\nab  \n", font_, Color(1, 2, 3), true);
  ASSERT_EQ(built.words.size(), 2u);
  const TextWord& empty = built.words[0];
  EXPECT_EQ(empty.size, Point(0, FixedFontEngine::height));  // as high as a blank
  // chars counts the line feed that the empty record stands for.
  EXPECT_EQ(empty.chars, 1);
  const TextWord& ab = built.words[1];
  EXPECT_EQ(ab.size, Point(2 * FixedFontEngine::other, FixedFontEngine::height));
  EXPECT_EQ(ab.space_width, FixedFontEngine::blank);
  EXPECT_EQ(ab.space_total, 2 * FixedFontEngine::blank);
  EXPECT_EQ(ab.descent, FixedFontEngine::descent);
  // Five characters: a, b, the two blanks and the closing line feed.
  EXPECT_EQ(ab.chars, 5);
  EXPECT_EQ(ab.color, Color(1, 2, 3));
  EXPECT_EQ(ab.font, font_);
}

TEST_F(TextWordsTest, NeededWidthIsTheWidestLineOrTheWholeRun) {
  // "ab cd" is 12 + 3 + 12, "abcdef" 36; unwrapped the line feed is a blank.
  EXPECT_EQ(build_text_words(u"ab cd\nabcdef", font_, Color(), true).text_width, 36);
  EXPECT_EQ(build_text_words(u"abcdef\nab cd", font_, Color(), true).text_width, 36);
  // Unwrapped, everything is one run: 27 for "ab cd", 3 for the line feed as a blank and 36 for
  // "abcdef", 66 in all.
  EXPECT_EQ(build_text_words(u"ab cd\nabcdef", font_, Color(), false).text_width, 27 + 3 + 36);
}

}  // namespace

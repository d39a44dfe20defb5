// Words on lines: wrapping, splitting, the right-aligned ellipsis, and where
// alignment and justification put the segments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utf.h"
#include "support/hang_guard.h"
#include "support/text_test_support.h"

namespace {

// Advances of the fixed font: "ab" is 12 wide, a blank 3, "…" 5.
using Lines = std::vector<std::string>;

struct LayoutCase {
  std::u16string text;
  int32_t width;
  Lines lines;
};

using TextLayoutTest = TextTest;

TEST_F(TextLayoutTest, WrappedWordsFillLinesAndLineFeedsBreakThem) {
  const LayoutCase cases[] = {
      // A line's width counts the blanks after its last word.
      {u"aa bb cc", 40, {"aa|bb/30x10", "cc/12x10"}},
      {u"a b\n\nc", 40, {"a|b/15x10", "/0x10", "c/6x10"}},
      // Leading line feeds give empty lines as high as a blank; a final one
      // gives the position after it a line.
      {u"\n\nab", 40, {"/0x10", "/0x10", "ab/12x10"}},
      {u"ab\n", 40, {"ab/12x10", "/0x10"}},
      // Words wider than a line are split by characters.
      {u"abcdefghij", 25, {"abcd/25x10", "efgh/25x10", "ij/8x10"}},  // "i" is 2 wide
      {u"ab abcdefghij", 25, {"ab|a/25x10", "bcde/25x10", "fghi/25x10", "j/6x10"}},
      // No character fits after "abc ": the long word starts the next line
      // instead of being dropped.
      {u"abc abcdefgh", 21, {"abc/21x10", "abc/21x10", "def/21x10", "gh/12x10"}},
      // Not one character fits a whole line.
      {u"abc", 5, {}},
      {u"", 40, {}},
  };
  for (const LayoutCase& c : cases) {
    Text& text = make_text(c.text, {c.width, 100}, true);
    EXPECT_EQ(describe_lines(text), c.lines) << to_utf8(c.text) << " in " << c.width;
    EXPECT_EQ(text.text_height(), 10 * int32_t(c.lines.size())) << to_utf8(c.text);
    delete &text;
  }
}

// Words far wider than a line are split in time linear in their length:
// each character is measured once, not once per line it is still left for.
TEST_F(TextLayoutTest, HugeWordsWrapWithoutMeasuringTheirRestPerLine) {
  const std::u16string pair = u"\U0001F600";
  struct Case {
    const char* what;
    std::u16string word;  // every character 6 wide: nine fit a line of 56
    size_t characters;
  } cases[] = {
      {"a word of 1,000,000 letters", std::u16string(1000000, u'a'), 1000000},
      {"a word of 500,000 surrogate pairs", [&] {
         std::u16string word;
         for (int i = 0; i < 500000; ++i) word += pair;
         return word;
       }(), 500000},
  };
  for (const Case& c : cases) {
    HangGuard guard(c.what, std::chrono::seconds(20));
    Text& text = make_text(c.word, {56, 26}, true);
    const size_t lines = (c.characters + 8) / 9;
    ASSERT_EQ(text.lines().size(), lines) << c.what;
    const TextSegment& last = text.segments().back();
    EXPECT_EQ(size_t(last.first + last.count), c.word.size()) << c.what;
    EXPECT_EQ(text.lines().back().width, 6 * int32_t(c.characters - 9 * (lines - 1))) << c.what;
    delete &text;
  }
}

TEST_F(TextLayoutTest, OneLineEndsWithTheWordReachingTheWidth) {
  const LayoutCase cases[] = {
      {u"aa bb cc", 20, {"aa|bb/20x10"}},
      {u"aa bb", 100, {"aa|bb/27x10"}},
      {u"one\ntwo", 100, {"one|two/39x10"}},
      {u"abcdefghij", 25, {"abcdefghij/25x10"}},
  };
  for (const LayoutCase& c : cases) {
    Text& text = make_text(c.text, {c.width, 30});
    EXPECT_EQ(describe_lines(text), c.lines) << to_utf8(c.text);
    delete &text;
  }
  // A long word is cut by its box (and the drawing's own ellipsis).
  Text& text = make_text(u"abcdefghij", {25, 30});
  ASSERT_EQ(text.visible_segments({0, 0}).size(), 1u);
  EXPECT_EQ(text.visible_segments({0, 0})[0].box, Point(25, 10));
}

// Labels: what does not fit ends in "…" after the last whole word that
// leaves room for it, inside a word only when the line's first word does not.
TEST_F(TextLayoutTest, LabelsEndInAnEllipsisAfterAWholeWord) {
  const struct {
    std::u16string text;
    bool wrap;
    Point size;
    Lines lines;
  } cases[] = {
      {u"aa bb cc", false, {30, 10}, {"aa|\u2026/17x10"}},  // "aa bb" is 27 wide, no room for "…" after it
      {u"aa bb", false, {30, 10}, {"aa|bb/27x10"}},
      {u"aa bb ", false, {30, 10}, {"aa|bb/30x10"}},  // only its last blank is too wide
      {u"abcdefghij xy", false, {25, 10}, {"abc|\u2026/23x10"}},
      {u"aa bb cc dd ee", true, {30, 20}, {"aa|bb/30x10", "cc|\u2026/17x10"}},
      {u"aa bb cc dd", true, {30, 20}, {"aa|bb/30x10", "cc|dd/27x10"}},
      {u"abcdefghijkl", true, {25, 20}, {"abcd/25x10", "efg|\u2026/23x10"}},  // one word wider than the line
      {u"aa bbbb cc", true, {30, 10}, {"aa|\u2026/17x10"}},
      {u"aa\n", true, {30, 10}, {"aa/12x10"}},  // only an empty line is left out
      {u"aa bb cc dd ee", true, {30, 5}, {"aa|\u2026/17x10"}},  // the first line stays however low the element
  };
  for (const auto& c : cases) {
    Text& text = make_text(c.text, c.size, c.wrap);
    text.set_ellipsis(true);
    EXPECT_EQ(describe_lines(text), c.lines) << to_utf8(c.text) << " in " << c.size.x << "x" << c.size.y;
    delete &text;
  }
  // "…" follows its word without a blank between them.
  Text& label = make_text(u"aa bb cc", {30, 10});
  label.set_ellipsis(true);
  EXPECT_EQ(segment_positions(label), (std::vector<Point>{{0, 0}, {12, 0}}));
  delete &label;
  // Cut to the height it has: a taller element shows every line again, and
  // a growing text is as tall as all of them.
  Text& text = make_text(u"aa bb cc dd ee", {30, 20}, true);
  text.set_ellipsis(true);
  place({30, 30});
  EXPECT_EQ(describe_lines(text), (Lines{"aa|bb/30x10", "cc|dd/30x10", "ee/12x10"}));
  place({30, 20});
  EXPECT_EQ(text.lines().size(), 2u);
  text.set_grow(true);
  place({30, 20});
  EXPECT_EQ(text.lines().size(), 3u);
}

TEST_F(TextLayoutTest, RightAlignedOverflowStartsWithAnEllipsis) {
  const LayoutCase cases[] = {
      // Every word fits: no ellipsis.
      {u"aa bb cc", 50, {"aa|bb|cc/42x10"}},
      // "aa" does not fit and the ellipsis not in the 3 pixels it leaves:
      // "bb " is given up too and keeps the tail "b" with its blank.
      {u"aa bb cc", 30, {"\u2026|b|cc/30x10"}},
      {u"abcdefgh", 20, {"\u2026|gh/20x10"}},
      // The blanks of the cut word fill the room: nothing of it stays.
      {u"ab    cd", 20, {"\u2026|cd/20x10"}},
      // Not even the ellipsis fits: no line.
      {u"aa", 4, {}},
  };
  for (const LayoutCase& c : cases) {
    Text& text = make_text(c.text, {c.width, 10}, false, HAlign::right);
    EXPECT_EQ(describe_lines(text), c.lines) << to_utf8(c.text) << " in " << c.width;
    delete &text;
  }
  Text& cut = make_text(u"aa bb cc", {30, 10}, false, HAlign::right);
  EXPECT_EQ(segment_positions(cut), (std::vector<Point>{{0, 0}, {5, 0}, {14, 0}}));
  Text& whole = make_text(u"aa bb cc", {50, 10}, false, HAlign::right);
  EXPECT_EQ(segment_positions(whole), (std::vector<Point>{{8, 0}, {23, 0}, {38, 0}}));
}

TEST_F(TextLayoutTest, JustifySpreadsTheSpareWidthOverTheGaps) {
  // 42 of 49 pixels used: 7 spare over two gaps, 3 then 4.
  Text& three = make_text(u"aa bb cc", {49, 10}, false, HAlign::justify);
  EXPECT_EQ(segment_positions(three), (std::vector<Point>{{0, 0}, {15 + 3, 0}, {30 + 7, 0}}));
  Text& one = make_text(u"aa", {49, 10}, false, HAlign::justify);
  EXPECT_EQ(segment_positions(one), (std::vector<Point>{{0, 0}}));
  // Wrapped: each line is spread to the full width.
  Text& wrapped = make_text(u"aa bb cc dd", {40, 30}, true, HAlign::justify);
  EXPECT_EQ(segment_positions(wrapped), (std::vector<Point>{{0, 0}, {25, 0}, {0, 10}, {28, 10}}));
}

TEST_F(TextLayoutTest, AlignmentPlacesTheLinesInTheElement) {
  struct Case {
    HAlign halign;
    VAlign valign;
    Point at;
  } cases[] = {
      // "ab" is 12 x 10 in 40 x 15: 28 and 5 spare.
      {HAlign::left, VAlign::top, {0, 0}},
      {HAlign::center, VAlign::vcenter, {14, 3}},
      {HAlign::right, VAlign::bottom, {28, 5}},
      {HAlign::justify, VAlign::bottom, {0, 5}},
  };
  for (const Case& c : cases) {
    Text& text = make_text(u"ab", {40, 15}, false, c.halign, c.valign);
    EXPECT_EQ(segment_positions(text), std::vector<Point>{c.at}) << int(c.halign) << " " << int(c.valign);
    delete &text;
  }
  // Lines that do not all fit are not aligned vertically; the one cut by the
  // bottom edge is still drawn.
  Text& tall = make_text(u"a\nb\nc", {40, 15}, true, HAlign::left, VAlign::bottom);
  EXPECT_EQ(segment_positions(tall), (std::vector<Point>{{0, 0}, {0, 10}}));
}

}  // namespace

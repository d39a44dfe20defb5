#include "gfx/font_layout.h"

#include <gtest/gtest.h>

#include "font_test_support.h"
#include "gfx/font.h"
#include "base/utf.h"

namespace {

// A monospaced face: every character has the same advance, so boxes can be
// given in characters.
class FontLayout : public FontTest {
 protected:
  FontLayout() {
    FontDesc desc;
    desc.face = u"DejaVu Sans Mono";
    font = Font::create(desc);
    cell = font.measure(u"m").x;
    ellipsis = font.measure(u"\u2026").x;
  }

  // The lines as drawn: their characters and the ellipsis.
  std::vector<std::u16string> lines(std::u16string_view text, Point box, uint32_t format) {
    layout_text(font, text, box, format, layout);
    std::vector<std::u16string> result;
    for (const LayoutLine& line : layout.lines) {
      std::u16string drawn(text.substr(line.begin, line.end - line.begin));
      if (line.ellipsis) drawn += kEllipsis;
      result.push_back(drawn);
      EXPECT_EQ(line.width, layout.width(line.begin, line.end) + (line.ellipsis ? layout.ellipsis_width : 0));
    }
    return result;
  }

  Font font;
  int32_t cell = 0;
  int32_t ellipsis = 0;
  TextLayout layout;
};

using Lines = std::vector<std::u16string>;

TEST_F(FontLayout, WrapsAtWordsToTheBoxWidth) {
  using namespace text_format;
  ASSERT_GT(cell, 0);
  const uint32_t wrap = word_break | end_ellipsis | word_ellipsis;
  struct Case {
    std::u16string text;
    int32_t columns;
    Lines expected;
  } cases[] = {
      {u"aa bb cc", 5, {u"aa bb", u"cc"}},
      {u"aa bb cc", 4, {u"aa", u"bb", u"cc"}},
      {u"aa bb cc", 8, {u"aa bb cc"}},
      {u"aa   bb", 3, {u"aa", u"bb"}},             // the blanks at the break go
      {u"  aa bb", 4, {u"  aa", u"bb"}},           // an indent stays
      {u"aa\nbb cc", 10, {u"aa", u"bb cc"}},       // line breaks, any of three kinds
      {u"aa\r\nbb\rcc", 10, {u"aa", u"bb", u"cc"}},
      {u"aa\n\nbb", 10, {u"aa", u"", u"bb"}},
      {u"abcdefgh xy", 5, {u"abcd\u2026", u"xy"}},  // a word wider than the box is cut
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lines(c.text, {c.columns * cell, 1000}, wrap), c.expected) << to_utf8(c.text);
  }
  // Ideographs break anywhere.
  const int32_t two = font.measure(u"\u4e00\u4e01").x;
  EXPECT_EQ(lines(u"\u4e00\u4e01\u4e02\u4e03", {two, 1000}, wrap), (Lines{u"\u4e00\u4e01", u"\u4e02\u4e03"}));
}

TEST_F(FontLayout, SingleLineEndsInEllipsisWhenTooWide) {
  using namespace text_format;
  const uint32_t one = single_line | end_ellipsis | word_ellipsis;
  ASSERT_EQ(ellipsis, cell);
  struct Case {
    std::u16string text;
    int32_t columns;
    Lines expected;
  } cases[] = {
      {u"abcdef", 6, {u"abcdef"}},
      {u"abcdefg", 6, {u"abcde\u2026"}},
      {u"abc defg", 5, {u"abc\u2026"}},  // no blank before the ellipsis
      {u"ab\ncd", 5, {u"ab\ncd"}},       // line breaks are characters
      {u"abcd", 0, {u"\u2026"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lines(c.text, {c.columns * cell, 10}, one), c.expected) << to_utf8(c.text);
  }
  // Without an ellipsis flag, a long line is kept whole (and clipped when drawn).
  EXPECT_EQ(lines(u"abcdefg", {2 * cell, 10}, single_line), Lines{u"abcdefg"});
}

TEST_F(FontLayout, EllipsisNeverSplitsASurrogatePair) {
  using namespace text_format;
  const std::u16string text = u"ab\U0001D11E\U0001D11E";
  layout_text(font, text, {1000, 100}, single_line, layout);
  const int32_t pair = layout.width(2, 4);
  ASSERT_GT(pair, 0);
  // Room for "ab", half a pair and the ellipsis: the pair goes whole.
  const Lines got = lines(text, {2 * cell + pair / 2 + ellipsis, 100}, single_line | end_ellipsis);
  EXPECT_EQ(got, Lines{u"ab\u2026"});
}

TEST_F(FontLayout, LinesBeyondTheBoxHeightAreDroppedWithAnEllipsis) {
  using namespace text_format;
  const int32_t h = font.height();
  const uint32_t wrap = word_break | end_ellipsis | word_ellipsis;
  EXPECT_EQ(lines(u"aa bb cc d ee", {5 * cell, 2 * h + h / 2}, wrap), (Lines{u"aa bb", u"cc d\u2026"}));
  EXPECT_EQ(lines(u"aa bb cc dd ee", {5 * cell, 2 * h + h / 2}, wrap), (Lines{u"aa bb", u"cc d\u2026"}));
  EXPECT_EQ(lines(u"aa bb cc", {5 * cell, h / 2}, wrap), (Lines{u"aa b\u2026"}));  // at least one line
  EXPECT_EQ(lines(u"aa bb cc", {5 * cell, 2 * h}, wrap), (Lines{u"aa bb", u"cc"}));
  // Without the end ellipsis every line is kept.
  EXPECT_EQ(lines(u"aa bb cc dd ee", {5 * cell, h}, word_break).size(), 3u);
}

TEST_F(FontLayout, AlignsTheLinesInTheBox) {
  using namespace text_format;
  const int32_t h = font.height();
  const Point box{100, 50};
  struct Case {
    uint32_t format;
    Point first, second;  // origins of "ab" and "abcd"
  } cases[] = {
      {left | top, {0, 0}, {0, h}},
      {center | top, {(100 - 2 * cell) / 2, 0}, {(100 - 4 * cell) / 2, h}},
      {right | bottom, {100 - 2 * cell, 50 - 2 * h}, {100 - 4 * cell, 50 - h}},
      {left | vcenter, {0, (50 - 2 * h) / 2}, {0, (50 - 2 * h) / 2 + h}},
  };
  for (const Case& c : cases) {
    layout_text(font, u"ab\nabcd", box, c.format, layout);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].origin, c.first) << c.format;
    EXPECT_EQ(layout.lines[1].origin, c.second) << c.format;
    EXPECT_EQ(layout.size, Point(4 * cell, 2 * h));
  }
}

}  // namespace

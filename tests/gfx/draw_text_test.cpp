#include "gfx/draw_text.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "font_test_support.h"
#include "gfx/font.h"
#include "gfx/pixel_buffer.h"
#include "gfx/render_surface.h"

namespace {

constexpr uint16_t kBackground = 0x0000;  // black, bit 5 clear
const Color kWhite{255, 255, 255};

struct Box {
  Point min{INT32_MAX, INT32_MAX};
  Point max{INT32_MIN, INT32_MIN};  // exclusive
  bool empty() const { return max.x <= min.x; }
};

class DrawText : public FontTest {
 protected:
  DrawText() : surface({200, 60}) {
    FontDesc desc;
    desc.face = u"DejaVu Sans";
    font = Font::create(desc);
    surface.fill({0, 0}, surface.size(), Color{0, 0, 0});
  }

  uint16_t pixel(int32_t x, int32_t y) const { return surface.buffer()->row(y)[x]; }

  // Bounding box of the pixels that differ from the background.
  Box changed() const {
    Box box;
    for (int32_t y = 0; y < surface.size().y; ++y) {
      for (int32_t x = 0; x < surface.size().x; ++x) {
        if (pixel(x, y) == kBackground) continue;
        box.min = component_min(box.min, {x, y});
        box.max = component_max(box.max, {x + 1, y + 1});
      }
    }
    return box;
  }

  void draw(std::u16string_view text, Point pos, Point size, HAlign h = HAlign::left, VAlign v = VAlign::top,
            bool wrap = false, Point clip_pos = kVisiblePart, Point clip_size = kVisiblePart) {
    draw_text(font, surface, kWhite, text, pos, size, h, v, wrap, clip_pos, clip_size);
  }

  Font font;
  RenderSurface surface;
};

TEST_F(DrawText, NothingToDraw) {
  draw(u"", {10, 10}, {100, 30});
  draw(u"abc", {10, 10}, {0, 30});
  draw(u"abc", {300, 10}, {100, 30});  // wholly outside the surface
  draw_text(Font(), surface, kWhite, u"abc", {10, 10}, {100, 30}, HAlign::left, VAlign::top, false);
  EXPECT_TRUE(changed().empty());
  RenderSurface none;
  draw_text(font, none, kWhite, u"abc", {0, 0}, {100, 30}, HAlign::left, VAlign::top, false);
}

TEST_F(DrawText, TextLandsWhereItIsAligned) {
  const Point pos{10, 5}, size{180, 50};
  const int32_t w = font.measure(u"Hi").x, h = font.height();
  struct Case {
    HAlign halign;
    VAlign valign;
    Point text_at;  // top-left of the text's cell
  } cases[] = {
      {HAlign::left, VAlign::top, {10, 5}},
      {HAlign::justify, VAlign::top, {10, 5}},
      {HAlign::center, VAlign::vcenter, {10 + (180 - w) / 2, 5 + (50 - h) / 2}},
      {HAlign::right, VAlign::bottom, {190 - w, 55 - h}},
      {static_cast<HAlign>(7), static_cast<VAlign>(9), {10, 5}},  // unknown values: left, top
  };
  for (const Case& c : cases) {
    surface.fill({0, 0}, surface.size(), Color{0, 0, 0});
    draw(u"Hi", pos, size, c.halign, c.valign);
    const Box ink = changed();
    ASSERT_FALSE(ink.empty());
    // The glyphs lie in the text's cell (one pixel of slack for bearings).
    EXPECT_GE(ink.min.x, c.text_at.x - 1);
    EXPECT_LE(ink.max.x, c.text_at.x + w + 1);
    EXPECT_GE(ink.min.y, c.text_at.y);
    EXPECT_LE(ink.max.y, c.text_at.y + h);
    EXPECT_LT(ink.min.x, c.text_at.x + w / 4);  // and start near its left edge
  }
}

TEST_F(DrawText, ChangedPixelsBecomeOpaqueOthersStay) {
  // A background with bit 5 clear everywhere, and one pixel equal to the ink.
  draw(u"W", {0, 0}, {60, 30});
  for (int32_t y = 0; y < 60; ++y) {
    for (int32_t x = 0; x < 200; ++x) {
      const uint16_t p = pixel(x, y);
      if (p != kBackground) EXPECT_TRUE(p & 0x0020) << x << "," << y;
    }
  }
  EXPECT_LE(changed().max.x, 60);
  EXPECT_LE(changed().max.y, 30);
}

TEST_F(DrawText, OnlyTheClipRectangleChanges) {
  draw(u"WWWWWWWW", {0, 0}, {200, 30}, HAlign::left, VAlign::top, false, {20, 0}, {30, 60});
  const Box ink = changed();
  ASSERT_FALSE(ink.empty());
  EXPECT_GE(ink.min.x, 20);
  EXPECT_LE(ink.max.x, 50);
}

TEST_F(DrawText, BoxPartlyOutsideTheSurface) {
  const int32_t w = font.measure(u"Hello").x;
  draw(u"Hello", {-w / 2, -4}, {w, font.height()});
  const Box ink = changed();
  ASSERT_FALSE(ink.empty());
  EXPECT_EQ(ink.min.x, 0);
  EXPECT_LE(ink.max.x, w / 2 + 1);
  draw(u"Hello", {200 - w / 2, 50}, {w, 30});  // off the right and bottom edges
}

TEST_F(DrawText, WrappedTextTakesSeveralLines) {
  const int32_t h = font.height();
  draw(u"one two three four", {0, 0}, {font.measure(u"three").x + 2, 60}, HAlign::left, VAlign::top, true);
  const Box ink = changed();
  EXPECT_GT(ink.max.y, 2 * h);  // at least three lines
  EXPECT_LE(ink.max.x, font.measure(u"three").x + 2);

  surface.fill({0, 0}, surface.size(), Color{0, 0, 0});
  draw(u"one two three four", {0, 0}, {font.measure(u"three").x + 2, 60}, HAlign::left, VAlign::top, false);
  EXPECT_LE(changed().max.y, h);  // one line
}

TEST_F(DrawText, UnderlineRunsUnderTheText) {
  FontDesc desc = font.desc();
  desc.underline = 1;
  font = Font::create(desc);
  const int32_t w = font.measure(u"a a").x;
  draw(u"a a", {10, 0}, {150, 40});
  // Some row below the baseline is inked across the whole text.
  bool full_row = false;
  for (int32_t y = font.height() - font.descent(); y < font.height(); ++y) {
    int32_t run = 0;
    for (int32_t x = 10; x < 10 + w; ++x) run += pixel(x, y) != kBackground;
    full_row = full_row || run == w;
  }
  EXPECT_TRUE(full_row);
}

TEST_F(DrawText, GlyphsAreRasterisedOnce) {
  CountingFontEngine engine;
  FontDesc desc = font.desc();
  font = Font::create(desc);
  draw(u"Launcher \U0001D11E", {0, 0}, {200, 30});
  EXPECT_EQ(engine.counts.rasterised, 10);  // L a u n c h e r, blank, clef: one each
  const int advance_calls = engine.counts.advance_calls;
  draw(u"Launcher \U0001D11E", {0, 20}, {200, 30}, HAlign::center);
  draw(u"Lunch", {0, 20}, {200, 30}, HAlign::right);
  EXPECT_EQ(engine.counts.rasterised, 10);
  EXPECT_EQ(engine.counts.advance_calls, advance_calls);
}

TEST_F(DrawText, ScratchGrowsOnlyForLargerBoxes) {
  draw(u"a", {0, 0}, {300, 70});  // larger than anything before in this process
  EXPECT_EQ(draw_text_scratch_size(), Point(300, 70));
  draw(u"a", {0, 0}, {100, 20});
  EXPECT_EQ(draw_text_scratch_size(), Point(300, 70));
  draw(u"a", {0, 0}, {100, 80});
  EXPECT_EQ(draw_text_scratch_size(), Point(100, 80));
}

// Whether any pixel of the box is neither black nor a grey of the white
// text: drawn in a colour of its own.
bool has_colour(const RenderSurface& surface, Point pos, Point size) {
  for (int32_t y = pos.y; y < pos.y + size.y; ++y)
    for (int32_t x = pos.x; x < pos.x + size.x; ++x) {
      const uint16_t p = surface.buffer()->row(y)[x];
      const int32_t r = p >> 11, g = (p >> 6) & 0x1F, b = p & 0x1F;  // 5 bits each
      if (std::abs(r - g) > 4 || std::abs(g - b) > 4) return true;
    }
  return false;
}

// An emoji in a name draws in its colours at the size of the line's text;
// a character that no font has is a box, never nothing.
TEST_F(DrawText, EmojiDrawInColourAndMissingCharactersAsABox) {
  const int32_t line = font.height();
  const int32_t emoji = font.measure(u"\U0001F600").x;
  EXPECT_GE(emoji, line / 2);
  EXPECT_LE(emoji, 2 * line) << "a colour strike is scaled to the line";
  draw(u"\U0001F600", {10, 10}, {100, 30});
  const Box drawn = changed();
  ASSERT_FALSE(drawn.empty());
  EXPECT_LE(drawn.max.y - drawn.min.y, line + 2);
  EXPECT_TRUE(has_colour(surface, {10, 10}, {100, 30}));
  // A private character of the last plane: no font has it.
  surface.fill({0, 0}, surface.size(), Color{0, 0, 0});
  ASSERT_GT(font.measure(u"\U0010FFFD").x, 0);
  draw(u"\U0010FFFD", {10, 10}, {100, 30});
  EXPECT_FALSE(changed().empty());
  EXPECT_FALSE(has_colour(surface, {10, 10}, {100, 30}));
  // Joiners and variation selectors between emoji take no room of their own.
  EXPECT_EQ(font.measure(u"\U0001F600\u200D\uFE0F").x, emoji);
}

}  // namespace

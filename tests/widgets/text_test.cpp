// The text element as a whole: measures, text changes, drag scrolling,
// loading from a skin with decorations, and what it draws.
#include "widgets/text/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/render_surface.h"
#include "base/utf.h"
#include "widgets/builtin_kinds.h"
#include "skin/properties.h"
#include "skin/compiler/skin_source_compiler.h"
#include "support/test_paths.h"
#include "support/text_test_support.h"

namespace {

PointerEvent press(int32_t x, int32_t y, uint32_t time = 0) { return {x, y, time, 1, 0}; }
PointerEvent move(int32_t x, int32_t y, uint32_t time = 0) { return {x, y, time, 0, 0}; }

struct Measures {
  int32_t preferred_x, minimum_x, preferred_y, minimum_y;
  friend bool operator==(const Measures&, const Measures&) = default;
};

Measures measures(Text& text) {
  Measures m{};
  text.cached_measure(Axis::x, m.preferred_x, m.minimum_x);
  text.cached_measure(Axis::y, m.preferred_y, m.minimum_y);
  return m;
}

TEST_F(TextTest, GrowAsksForTheSizeOfTheText) {
  // "aa bb cc" is 42 wide; wrapped at 20 it takes three lines of 10.
  struct Case {
    bool wrap, grow, grow_min;
    Measures expected;
  } cases[] = {
      {true, true, false, {42, 0, 30, 20}},
      {true, false, true, {42, 42, 30, 30}},
      {false, true, false, {42, 0, 10, 10}},
      {true, false, false, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Text& text = make_text(u"aa bb cc", {20, 50}, c.wrap);
    text.set_grow(c.grow, c.grow_min);
    place({20, 50});
    EXPECT_EQ(measures(text), c.expected) << c.wrap << c.grow << c.grow_min;
    delete &text;
  }
  // A wider element holds the wrapped text in fewer lines and asks for less.
  Text& text = make_text(u"aa bb cc", {20, 50}, true);
  text.set_grow(true);
  place({20, 50});
  EXPECT_EQ(measures(text).preferred_y, 30);
  place({100, 50});
  EXPECT_EQ(measures(text).preferred_y, 10);
}

TEST_F(TextTest, AssigningTheSameTextChangesNothing) {
  Text& text = make_text(u"ab", {40, 20});
  text.set_name(u"label");
  RenderSurface surface({40, 20});
  form_.paint(surface, {0, 0});
  ASSERT_FALSE(form_.dirty());

  text.assign_text(u"ab");
  EXPECT_FALSE(form_.dirty());
  EXPECT_FALSE(form_.layout_pending());

  // Through the broadcast, by name.
  form_.set_text(u"label", u"abc");
  EXPECT_EQ(text.text(), u"abc");
  EXPECT_EQ(describe_lines(text), std::vector<std::string>{"abc/18x10"});
  EXPECT_TRUE(form_.dirty());
  EXPECT_FALSE(form_.layout_pending());

  // A growing text asks for a new layout instead.
  text.set_grow(true);
  place({40, 20});
  text.assign_text(u"abcd");
  EXPECT_TRUE(form_.layout_pending());
  int32_t preferred = 0, minimum = 0;
  text.cached_measure(Axis::x, preferred, minimum);
  EXPECT_EQ(preferred, 24);
}

TEST_F(TextTest, DraggingScrollsWithinTheText) {
  // Five lines of 10 in an element 20 high: scroll_y runs from 0 to 30.
  Text& text = make_text(u"a\nb\nc\nd\ne", {20, 20}, true);
  ASSERT_EQ(text.text_height(), 50);
  EXPECT_TRUE(text.on_pointer_button(press(5, 5)));
  text.on_pointer_move(move(5, 1));  // inside the dead zone
  EXPECT_EQ(text.scroll_y(), 0);
  text.on_pointer_move(move(5, -10));
  EXPECT_EQ(text.scroll_y(), 15);
  // Lines "b" to "d" are drawn, "d" cut by the bottom edge.
  EXPECT_EQ(segment_positions(text), (std::vector<Point>{{0, -5}, {0, 5}, {0, 15}}));
  text.on_pointer_move(move(5, -40));
  EXPECT_EQ(text.scroll_y(), 30);
  text.on_pointer_move(move(5, 100));
  EXPECT_EQ(text.scroll_y(), 0);
  text.on_pointer_move(move(-20, 80));
  EXPECT_EQ(text.scroll_y(), 20);
  EXPECT_EQ(text.scroll_x(), 0);  // wrapped texts do not scroll sideways
  text.on_pointer_button(move(-20, 80));
  text.on_pointer_move(move(-20, 0));
  EXPECT_EQ(text.scroll_y(), 20);  // released: moves do nothing

  // One line, left-aligned: scroll_x stays within -text_width .. 0.
  Text& line = make_text(u"abcdef", {20, 10});
  line.on_pointer_button(press(0, 0));
  line.on_pointer_move(move(-50, 0));
  EXPECT_EQ(line.scroll_x(), -36);
  line.on_pointer_move(move(10, 0));
  EXPECT_EQ(line.scroll_x(), 0);
}

TEST_F(TextTest, ShorterTextDoesNotStayScrolledPastItsEnd) {
  Text& text = make_text(u"a\nb\nc\nd\ne", {20, 20}, true);
  text.on_pointer_button(press(5, 5));
  text.on_pointer_move(move(5, -100));
  ASSERT_EQ(text.scroll_y(), 30);
  text.assign_text(u"a\nb\nc");
  EXPECT_EQ(text.scroll_y(), 10);
}

TEST_F(TextTest, IsMeasuredAgainWhenCacheHoldersAreReset) {
  Text& text = make_text(u"ab", {40, 20});
  engine_.extra = 1;  // the screen turned: the font's widths changed
  reset_cache_holders();
  EXPECT_EQ(text.text_width(), 14);
  EXPECT_EQ(describe_lines(text), std::vector<std::string>{"ab/14x10"});
}

// Bounding box of the pixels that are no longer black.
struct Ink {
  Point min{INT32_MAX, INT32_MAX};
  Point max{INT32_MIN, INT32_MIN};  // exclusive
  friend bool operator==(const Ink&, const Ink&) = default;
};

Ink ink(const RenderSurface& surface) {
  Ink box;
  for (int32_t y = 0; y < surface.size().y; ++y) {
    for (int32_t x = 0; x < surface.size().x; ++x) {
      if (surface.buffer()->row(y)[x] == 0) continue;
      box.min = component_min(box.min, {x, y});
      box.max = component_max(box.max, {x + 1, y + 1});
    }
  }
  return box;
}

TEST_F(TextTest, DrawsItsSegmentsInsideItsRectangle) {
  RenderSurface surface({60, 40});
  struct Case {
    std::u16string text;
    bool wrap;
    VAlign valign;
    Ink expected;
  } cases[] = {
      // In 40 x 17 at (5, 5): "ab" centred down by (7 + 1) / 2; glyphs are
      // blocks one pixel narrower than their advance, from the cell top to
      // the baseline.
      {u"ab", false, VAlign::vcenter, {{5, 9}, {16, 17}}},
      // The second line is cut at the element's bottom edge (y = 22).
      {u"a b c d e f", true, VAlign::top, {{5, 5}, {37, 22}}},
      // A long unwrapped word is cut with an ellipsis inside the element:
      // "abcde…" is 35 wide.
      {u"abcdefghijklmnop", false, VAlign::top, {{5, 5}, {39, 13}}},
  };
  for (const Case& c : cases) {
    surface.fill({0, 0}, surface.size(), Color(0, 0, 0));
    Text& text = make_text(c.text, {50, 30}, c.wrap, HAlign::left, c.valign);
    text.set_color(Color(255, 255, 255));
    text.set_borders({5, 5}, {5, 8});
    place({50, 30});
    form_.paint(surface, {0, 0});
    EXPECT_EQ(ink(surface), c.expected) << to_utf8(c.text);
    delete &text;
  }
}

class TextSkinTest : public TextTest {
 protected:
  void build(std::string_view source, std::u16string_view node) {
    const SkinCompileResult compiled = compile_skin_source(source, "text.skinsrc");
    ASSERT_TRUE(compiled.error.empty()) << compiled.error;
    write_bytes(dir_ / "text.skin", std::string(compiled.bytes.begin(), compiled.bytes.end()));
    ASSERT_TRUE(skin_.load_skin(from_utf8((dir_ / "text.skin").string()), DisplayInfo()));
    ASSERT_TRUE(form_.load_from_skin(skin_, node));
  }

  TempDir dir_;
  ScopedNodeKinds kinds_;
  Properties skin_;
};

const char text_skin[] = R"(
node Screen {
  child text label {
    font = font "12 0 0 0 Fixed"
    text = string "Hello"
    color = color #FF0000
    halign = string "right"
    valign = string "TOP"
    grow_min = integer 1
    ellipsis = integer 1
  }
  child text note {
    font = font "12 0 0 0 Fixed"
    text = string "aa bb cc dd ee"
    wrap = integer 1
    halign = string "LEFT"
    valign = string "TOP"
    child color "#left" { design_size = point 12 15 }
  }
  child text plain { }
}
node Crowded {
  child text both {
    font = font "12 0 0 0 Fixed"
    text = string "ab"
    wrap = integer 1
    halign = string "LEFT"
    valign = string "TOP"
    child color "#left" { design_size = point 30 15 }
    child color "#right" { design_size = point 30 25 }
  }
}
)";

TEST_F(TextSkinTest, LoadsItsAttributesAndTranslatesItsText) {
  write_bytes(dir_ / "fr.lng", "Hello=Bonjour\n");
  ASSERT_TRUE(skin_.reload_language(from_utf8((dir_ / "fr.lng").string())));
  build(text_skin, u"Screen");
  Text& label = form_.child_as<Text>(u"label");
  EXPECT_EQ(label.text(), u"Bonjour");
  EXPECT_EQ(label.color(), Color(255, 0, 0));
  EXPECT_EQ(label.halign(), HAlign::center);  // words match exactly
  EXPECT_EQ(label.valign(), VAlign::top);
  EXPECT_TRUE(label.grow());  // grow_min implies grow
  EXPECT_FALSE(label.wrap());
  EXPECT_TRUE(label.ellipsis());
  Text& plain = form_.child_as<Text>(u"plain");
  EXPECT_EQ(plain.font(), Font::default_font());
  EXPECT_EQ(plain.color(), Color(0, 0, 0, 255));
  EXPECT_EQ(plain.halign(), HAlign::center);
  EXPECT_EQ(plain.valign(), VAlign::vcenter);
  EXPECT_FALSE(plain.grow());
  EXPECT_FALSE(plain.ellipsis());
}

TEST_F(TextSkinTest, TextFlowsBesideADecoration) {
  build(text_skin, u"Screen");
  place({50, 60});
  Text& note = form_.child_as<Text>(u"note");
  ASSERT_NE(note.left_decoration(), nullptr);
  EXPECT_EQ(note.right_decoration(), nullptr);
  EXPECT_EQ(note.left_decoration()->size(), Point(12, 15));
  EXPECT_EQ(describe_lines(note), (std::vector<std::string>{"aa|bb/30x10", "cc|dd/30x10", "ee/12x10"}));
  EXPECT_EQ(segment_positions(note),
            (std::vector<Point>{{12, 0}, {27, 0}, {12, 10}, {27, 10}, {0, 20}}));
}

TEST_F(TextSkinTest, CrowdingDecorationsShareTheWidthAndTheTextGoesBelow) {
  build(text_skin, u"Crowded");
  place({50, 60});
  Text& both = form_.child_as<Text>(u"both");
  EXPECT_EQ(both.left_decoration()->position(), Point(0, 0));
  EXPECT_EQ(both.left_decoration()->size(), Point(25, 15));
  EXPECT_EQ(both.right_decoration()->position(), Point(25, 0));
  EXPECT_EQ(both.right_decoration()->size(), Point(25, 25));
  // An empty line as high as the lower decoration, then the text beside the
  // higher one.
  EXPECT_EQ(describe_lines(both), (std::vector<std::string>{"/0x15", "ab/12x10"}));
  EXPECT_EQ(segment_positions(both), (std::vector<Point>{{0, 15}}));
}

}  // namespace

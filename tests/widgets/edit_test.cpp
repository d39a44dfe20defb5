// The edit field with fixed glyph widths (blank 3, "i" 2, "W" 10, others 6;
// cell height 10): focus through the window host, typing, deleting, caret
// moves, scrolling, blinking and the hint label.
#include "widgets/edit/edit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "input/key_names.h"
#include "widgets/label_edit/label_edit.h"
#include "support/text_test_support.h"
#include "base/utf.h"
#include "skin/properties.h"
#include "skin/compiler/skin_source_compiler.h"
#include "support/fake_display.h"
#include "support/scoped_registry.h"
#include "support/test_paths.h"

namespace {

struct ChangeCounter : TextChangeListener {
  void on_text_changed(Edit& edit) override { texts.push_back(edit.text()); }
  std::vector<std::u16string> texts;
};

class EditTest : public ::testing::Test {
 protected:
  EditTest() {
    auto owned = std::make_unique<FakeDisplay>();
    owned->screen = DisplayInfo{240, 320, 0, 0, 240, 320, 0, 96};
    app_ = std::make_unique<Application>(u"Vantoro", std::move(owned));
    FontDesc desc;
    desc.face = u"Fixed";
    font_ = Font::create(desc);
    form_.set_host(app_.get());  // as when the application shows the form
  }

  Edit& make(Point size, bool wrap = false, HAlign halign = HAlign::left, VAlign valign = VAlign::top) {
    edit_ = new Edit(&form_);
    edit_->set_font(font_);
    edit_->set_wrap(wrap);
    edit_->set_halign(halign);
    edit_->set_valign(valign);
    edit_->set_listener(&changes_);
    form_.set_visible(true);
    form_.set_x(0, size.x);
    form_.set_y(0, size.y);
    return *edit_;
  }

  void tap(int32_t x, int32_t y) {
    PointerEvent e;
    e.x = x;
    e.y = y;
    e.pressed = 1;
    form_.on_pointer_button(e);
    e.pressed = 0;
    form_.on_pointer_button(e);
  }

  bool key(uint32_t code) {
    KeyEvent e;
    e.key = code;
    e.pressed = 1;
    return form_.on_key(e);
  }

  void type(std::u16string_view text) { form_.on_char(text); }

  std::pair<int32_t, int32_t> caret() const { return {edit_->caret_place().word, edit_->caret_place().index}; }

  ScopedRegistry registry_;
  FixedFontEngine engine_;
  std::unique_ptr<Application> app_;
  Font font_;
  ChangeCounter changes_;
  Form form_;
  Edit* edit_ = nullptr;
};

TEST_F(EditTest, TapFocusesThroughTheWindowHostAndTypingFillsTheField) {
  Edit& edit = make(Point(200, 20));
  EXPECT_FALSE(edit.focused());
  EXPECT_TRUE(edit.on_char(u"x"));  // taken but ignored while not focused
  EXPECT_FALSE(key(key::backspace));
  EXPECT_EQ(edit.text(), u"");

  tap(5, 5);
  EXPECT_TRUE(edit.focused());
  EXPECT_EQ(app_->text_input(), &edit);
  EXPECT_EQ(edit.caret_size(), Point(1, 10));  // a quarter blank, rounded
  type(u"ab");
  EXPECT_EQ(edit.text(), u"ab");
  EXPECT_EQ(caret(), std::make_pair(0, 1));
  type(u" cd");
  EXPECT_EQ(edit.text(), u"ab cd");
  EXPECT_EQ(caret(), std::make_pair(1, 1));
  EXPECT_EQ(changes_.texts, (std::vector<std::u16string>{u"ab", u"ab cd"}));

  // Hiding the field ends the editing.
  edit.set_visible(false);
  EXPECT_EQ(app_->text_input(), nullptr);
}

TEST_F(EditTest, InsertsAndDeletesAtTheCaret) {
  Edit& edit = make(Point(200, 20));
  tap(5, 5);
  type(u"ac");
  key(key::left);
  type(u"b");
  EXPECT_EQ(edit.text(), u"abc");
  EXPECT_EQ(caret(), std::make_pair(0, 1));
  key(key::backspace);
  EXPECT_EQ(edit.text(), u"ac");
  EXPECT_EQ(caret(), std::make_pair(0, 0));
  key(key::backspace);
  EXPECT_EQ(caret(), std::make_pair(0, -1));
  EXPECT_TRUE(key(key::backspace));  // nothing before the caret
  EXPECT_EQ(edit.text(), u"c");
  type(u"x ");
  EXPECT_EQ(edit.text(), u"x c");
  EXPECT_EQ(caret(), std::make_pair(0, 1));  // after the blank
  key(key::right);
  key(key::backspace);
  key(key::backspace);
  key(key::backspace);
  EXPECT_EQ(edit.text(), u"");
  EXPECT_FALSE(key(key::backspace));  // empty: not handled
}

// Blanks are characters like any other, also where a line starts: the caret
// stands after them, Backspace removes them and typing goes in after them.
TEST_F(EditTest, BlanksOpeningTheTextAreEditedLikeOtherCharacters) {
  Edit& edit = make(Point(200, 20));
  tap(5, 5);
  const Point empty_caret = edit.caret_rect(Point()).first;
  type(u" ");
  EXPECT_EQ(edit.text(), u" ");
  EXPECT_EQ(edit.caret_rect(Point()).first.x, empty_caret.x + 3) << "after one blank";
  EXPECT_TRUE(key(key::backspace));
  EXPECT_EQ(edit.text(), u"");
  type(u" ");
  type(u"a");
  EXPECT_EQ(edit.text(), u" a");
  key(key::left);
  key(key::left);
  type(u"b");
  EXPECT_EQ(edit.text(), u"b a");
  EXPECT_EQ(changes_.texts, (std::vector<std::u16string>{u" ", u"", u" ", u" a", u"b a"}));

  delete &edit;
  Edit& wrapped = make(Point(200, 40), true);
  tap(5, 5);
  type(u"a\n  b");
  EXPECT_EQ(wrapped.text(), u"a\n  b");
  key(key::left);
  key(key::backspace);
  EXPECT_EQ(wrapped.text(), u"a\n b");
}

TEST_F(EditTest, ArrowKeysStopAtTheEndsAndUpDownNeedWrap) {
  Edit& edit = make(Point(200, 20));
  tap(5, 5);
  type(u"ab cd");
  struct Step {
    uint32_t key;
    bool handled;
    std::pair<int32_t, int32_t> caret;
  };
  const Step steps[] = {
      {key::right, true, {1, 1}},  {key::left, true, {1, 0}},  {key::left, true, {0, 2}},
      {key::left, true, {0, 1}},   {key::left, true, {0, 0}},  {key::left, true, {0, -1}},
      {key::left, true, {0, -1}},  {key::right, true, {0, 0}}, {key::up, false, {0, 0}},
      {key::down, false, {0, 0}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key);
    EXPECT_EQ(key(step.key), step.handled);
    EXPECT_EQ(caret(), step.caret);
  }
  EXPECT_TRUE(edit.moved_by_key());
}

TEST_F(EditTest, SingleLineScrollsToKeepTheCaretInView) {
  Edit& edit = make(Point(60, 20));
  edit.set_color(Color(255, 255, 255));
  tap(5, 5);
  type(u"aaaaaaaaaa");  // 60 pixels: still fits
  EXPECT_EQ(edit.scroll_x(), 0);
  type(u"aaa");  // 78 pixels
  EXPECT_EQ(edit.scroll_x(), -18);
  for (int i = 0; i < 12; ++i) key(key::left);  // after the first "a", at 6
  EXPECT_EQ(edit.scroll_x(), -6);
  key(key::left);
  EXPECT_EQ(edit.scroll_x(), 0);
  key(key::right);
  EXPECT_EQ(edit.scroll_x(), 0);

  // Drawn shifted: the last glyph ends at the right edge once scrolled.
  for (int i = 0; i < 13; ++i) key(key::right);
  RenderSurface surface(Point(60, 20));
  form_.paint(surface, Point());
  const uint16_t* row = surface.buffer()->row(5);
  const uint16_t white = Color(255, 255, 255).to_pixel();
  EXPECT_EQ(row[53], 0);  // the gap before the last glyph
  EXPECT_EQ(row[54], white);  // the last glyph: 5 of its 6 pixels
  EXPECT_EQ(row[58], white);
  EXPECT_EQ(row[59], 0);  // the caret, black, at the right edge
}

TEST_F(EditTest, TapPlacesTheCaretBetweenCharacters) {
  Edit& edit = make(Point(200, 20));
  tap(5, 5);
  type(u"abc");
  struct Case {
    int32_t x;
    int32_t index;
  };
  // Middles of the characters: 3.5, 9.5, 15.5 (rounded down to 3, 9, 15).
  for (const Case c : {Case{0, -1}, Case{2, -1}, Case{3, 0}, Case{8, 0}, Case{9, 1}, Case{16, 2}, Case{150, 2}}) {
    SCOPED_TRACE(c.x);
    tap(c.x, 5);
    EXPECT_EQ(caret(), std::make_pair(0, c.index));
  }
  EXPECT_EQ(edit.blink_timer(), 0);
}

TEST_F(EditTest, CaretBlinksAndKeysShowItAgain) {
  Edit& edit = make(Point(200, 20));
  edit.life_cycle(0.1);
  EXPECT_EQ(edit.blink_timer(), 1.0);
  EXPECT_FALSE(edit.caret_visible());
  EXPECT_EQ(edit.quiet_time(), kNoChangeDue);
  tap(5, 5);
  EXPECT_EQ(edit.quiet_time(), kChangesEveryFrame) << "the caret blinks on frame time";
  type(u"ab");
  struct Phase {
    double dt;
    bool visible;
  };
  for (const Phase p : {Phase{0.25, true}, Phase{0.2, true}, Phase{0.1, false}, Phase{0.4, false},
                        Phase{0.1, true}, Phase{0.3, true}, Phase{0.3, false}}) {
    form_.paint(*std::make_unique<RenderSurface>(Point(200, 20)), Point());  // clears the dirty marks
    const bool was_visible = edit.caret_visible();
    edit.life_cycle(p.dt);
    EXPECT_EQ(edit.caret_visible(), p.visible) << edit.blink_timer();
    EXPECT_EQ(form_.dirty(), was_visible != p.visible);
  }
  key(key::shift);  // any key, handled or not
  EXPECT_TRUE(edit.caret_visible());
  EXPECT_EQ(edit.blink_timer(), 0);
}

TEST_F(EditTest, CaretIsDrawnAfterItsCharacterOnTheLine) {
  Edit& edit = make(Point(100, 20), false, HAlign::left, VAlign::bottom);
  edit.set_color(Color(255, 255, 255));
  tap(5, 5);
  type(u"ab");
  key(key::left);
  const auto [pos, size] = edit.caret_rect(edit.position());
  EXPECT_EQ(pos, Point(6, 10));  // after "a", standing on the bottom line
  EXPECT_EQ(size, Point(1, 10));

  // The caret (black: a field made by program has no colour from a skin)
  // covers the first column of "b", and only while the blink shows it.
  const uint16_t white = Color(255, 255, 255).to_pixel();
  RenderSurface surface(Point(100, 20));
  form_.paint(surface, Point());
  EXPECT_EQ(surface.buffer()->row(15)[6], 0);
  EXPECT_EQ(surface.buffer()->row(15)[7], white);
  edit.life_cycle(0.6);
  form_.paint(surface, Point());
  EXPECT_EQ(surface.buffer()->row(15)[6], white);

  // An empty field draws only its caret, at the left edge.
  key(key::right);
  key(key::backspace);
  key(key::backspace);
  const auto [empty_pos, empty_size] = edit.caret_rect(edit.position());
  EXPECT_EQ(empty_pos, Point(0, 10));
  EXPECT_EQ(empty_size, Point(1, 10));
}

TEST_F(EditTest, SurrogatePairsStayTogether) {
  Edit& edit = make(Point(200, 20));
  tap(5, 5);
  const std::u16string face = u"\U0001F600";
  type(u"a" + face + u"b");
  ASSERT_EQ(edit.text().size(), 4u);
  EXPECT_EQ(caret(), std::make_pair(0, 3));
  key(key::left);
  EXPECT_EQ(caret(), std::make_pair(0, 2));  // after the pair
  key(key::left);
  EXPECT_EQ(caret(), std::make_pair(0, 0));  // never between its halves
  key(key::right);
  EXPECT_EQ(caret(), std::make_pair(0, 2));
  type(face);
  EXPECT_EQ(edit.text(), u"a" + face + face + u"b");
  EXPECT_EQ(caret(), std::make_pair(0, 4));
  key(key::backspace);
  key(key::backspace);
  EXPECT_EQ(edit.text(), u"ab");
  EXPECT_EQ(caret(), std::make_pair(0, 0));

  // A tap never lands inside a pair either.
  type(face);
  for (int32_t x = 0; x < 30; ++x) {
    tap(x, 5);
    EXPECT_NE(caret(), std::make_pair(0, 1)) << x;
  }
}

TEST_F(EditTest, EnterBreaksLinesAndUpDownMoveBetweenThem) {
  Edit& edit = make(Point(100, 60), true);
  tap(5, 5);
  type(u"abc");
  EXPECT_TRUE(key(key::enter));
  EXPECT_FALSE(edit.moved_by_key());
  type(u"de");
  EXPECT_EQ(edit.text(), u"abc\nde");
  ASSERT_EQ(edit.lines().size(), 2u);
  EXPECT_EQ(caret(), std::make_pair(1, 1));
  EXPECT_TRUE(key(key::up));
  EXPECT_EQ(caret(), std::make_pair(0, 1));  // after "ab", at x 12
  EXPECT_TRUE(key(key::down));
  EXPECT_EQ(caret(), std::make_pair(1, 1));
  EXPECT_TRUE(key(key::down));  // no line below: stays
  EXPECT_EQ(caret(), std::make_pair(1, 1));

  // The caret after the line feed stands at the start of the second line.
  edit.life_cycle(0);
  key(key::up);
  key(key::right);
  key(key::right);
  EXPECT_EQ(caret(), std::make_pair(0, 3));
  const auto [pos, size] = edit.caret_rect(edit.position());
  EXPECT_EQ(pos.y, 10);
  EXPECT_EQ(pos.x, 0);
}

TEST_F(EditTest, DestroyingTheFocusedFieldReleasesTheTextInput) {
  Edit& edit = make(Point(100, 20));
  tap(5, 5);
  ASSERT_EQ(app_->text_input(), &edit);
  delete edit_;
  EXPECT_EQ(app_->text_input(), nullptr);
  EXPECT_TRUE(form_.interactive().empty());
}

const char label_edit_skin[] = R"(
node Screen {
    child label_edit name {
        child edit "#edit" { halign = string "LEFT" }
        child text "#text" { text = string "Your name" }
    }
}
node Broken {
    child label_edit name {
        child edit "#edit" { }
    }
}
)";

TEST_F(EditTest, LabelEditShowsItsHintWhileEmpty) {
  TempDir dir;
  const SkinCompileResult compiled = compile_skin_source(label_edit_skin, "label_edit.skinsrc");
  ASSERT_TRUE(compiled.ok()) << compiled.error;
  write_bytes(dir / "test.skin", std::string(compiled.bytes.begin(), compiled.bytes.end()));
  {
    Properties skin;
    ASSERT_TRUE(skin.load_skin(from_utf8((dir / "test.skin").string()), app_->client_info()));
    ASSERT_TRUE(form_.load_from_skin(skin, u"Screen"));
    LabelEdit& field = form_.child_as<LabelEdit>(u"name");
    field.set_listener(&changes_);
    form_.set_visible(true);
    form_.set_x(0, 200);
    form_.set_y(0, 20);
    EXPECT_TRUE(field.label().visible());
    tap(5, 5);
    ASSERT_TRUE(field.edit().focused());
    type(u"J");
    EXPECT_FALSE(field.label().visible());
    key(key::backspace);
    EXPECT_TRUE(field.label().visible());
    type(u" ");  // a blank is text: the hint goes
    EXPECT_FALSE(field.label().visible());
    key(key::backspace);
    EXPECT_TRUE(field.label().visible());
    EXPECT_EQ(changes_.texts, (std::vector<std::u16string>{u"J", u"", u" ", u""}));

    Form broken;
    EXPECT_THROW(broken.load_from_skin(skin, u"Broken"), skin::NodeNotFound);
    form_.clear_children();
  }
}

}  // namespace

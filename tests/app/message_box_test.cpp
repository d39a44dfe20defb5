// The message box drawn in the window: its text wrapped inside the box, its
// answers, and the window host's modal loop around it.
#include "app/message_box.h"

#include <gtest/gtest.h>

#include "app/window_host.h"
#include "gfx/font_layout.h"
#include "gfx/pixel_buffer.h"
#include "gfx/render_surface.h"
#include "platform/virtual_keys.h"
#include "support/fake_display.h"
#include "support/scoped_registry.h"
#include "recording_client.h"

namespace {

using platform::Event;
using platform::EventType;

// Three lines, one of them Cyrillic and one long enough to wrap at phone widths; the text ends
// with a newline that the unwrapped measure leaves out.
const std::u16string kLongText =
    u"No languages, please reinstall\nНе найдены языковые файлы, нужна переустановка\n"
    u"A line far longer than any phone screen is wide, so that it has to wrap at its words.\n";

// Sets only type, position and key; every other field keeps its default.
Event event_of(EventType type, int32_t x = 0, int32_t y = 0, uint32_t virtual_key = 0) {
  Event event;
  event.type = type;
  event.x = x;
  event.y = y;
  event.virtual_key = virtual_key;
  return event;
}

// Halves with integer division: pos (10, 10) and size (61, 30) give (40, 25).
Point centre(Point pos, Point size) { return pos + Point(size.x / 2, size.y / 2); }

// Reads the 16-bit pixel through the buffer's rows without a bounds check, so x and y must lie
// inside the surface.
uint16_t pixel(const RenderSurface& surface, int32_t x, int32_t y) {
  return surface.buffer()->row(y)[x];
}

TEST(MessageBox, TextWrapsInsideTheBoxAndNothingIsDrawnBeyondIt) {
  const Font font = Font::create(FontDesc{10, 1, 0, 0, 0, u"Tahoma"});
  // The text measured as one unwrapped block is the yardstick: wrapping must make the box's text
  // narrower and taller than this.
  const Point unwrapped = text_extent(font, kLongText.substr(0, kLongText.size() - 1));
  // From a small portrait phone to a landscape screen; the box must fit inside each.
  for (const Point client : {Point(240, 320), Point(480, 800), Point(1280, 720)}) {
    SCOPED_TRACE(std::to_string(client.x) + "x" + std::to_string(client.y));
    MessageBox box(u"Vantoro", kLongText, 96);
    box.layout(client);
    RenderSurface surface(client);
    box.draw(surface);
    const Point pos = box.box_pos();
    const Point end = pos + box.box_size();
    EXPECT_GE(pos.x, 0);
    EXPECT_GE(pos.y, 0);
    EXPECT_LE(end.x, client.x);
    EXPECT_LE(end.y, client.y);
    EXPECT_LT(box.text_size().x, unwrapped.x);
    EXPECT_GT(box.text_size().y, unwrapped.y) << "the long line wraps";
    // Right of the text only the panel, where a cut line would run on.
    const uint16_t panel = pixel(surface, end.x - 1, box.text_pos().y);
    // Every pixel between the text's right edge and the box's right edge, on the text's rows, must
    // be panel; ASSERT stops at the first one that is not, so a failure reports once.
    for (int32_t y = box.text_pos().y; y < box.text_pos().y + box.text_size().y; ++y) {
      for (int32_t x = box.text_pos().x + box.text_size().x; x < end.x; ++x) ASSERT_EQ(pixel(surface, x, y), panel);
    }
    // Ink on the last line too: the wrapped end is drawn.
    int32_t ink = 0;
    // The last line starts one font height above the bottom of the text block.
    const int32_t last_line = box.text_pos().y + box.text_size().y - font.height();
    for (int32_t y = last_line; y < last_line + font.height(); ++y)
      for (int32_t x = box.text_pos().x; x < box.text_pos().x + box.text_size().x; ++x) ink += pixel(surface, x, y) != panel;
    EXPECT_GT(ink, 20);
    // Around the box, one dark colour.
    EXPECT_EQ(pixel(surface, 0, 0), pixel(surface, client.x - 1, client.y - 1));
    EXPECT_NE(pixel(surface, 0, 0), panel);
  }
}

TEST(MessageBox, AnsweredByAPressReleasedOnOkOrByTheUsualKeys) {
  MessageBox box(u"Vantoro", u"Text", 96);
  box.layout(Point(240, 320));
  // OK's centre, and a point two pixels inside the box's corner that is on the box but off the
  // button.
  const Point ok = centre(box.button_pos(), box.button_size());
  const Point outside = box.box_pos() + Point(2, 2);
  struct Case {
    const char* what;
    std::vector<Event> events;
    bool answered;
  };
  const Case cases[] = {
      {"tap on OK", {event_of(EventType::pointer_down, ok.x, ok.y), event_of(EventType::pointer_up, ok.x, ok.y)}, true},
      {"press on OK, released elsewhere",
       {event_of(EventType::pointer_down, ok.x, ok.y), event_of(EventType::pointer_up, outside.x, outside.y)}, false},
      {"press elsewhere, released on OK",
       {event_of(EventType::pointer_down, outside.x, outside.y), event_of(EventType::pointer_up, ok.x, ok.y)}, false},
      {"Enter", {event_of(EventType::key_down, 0, 0, vk::enter)}, true},
      {"Escape", {event_of(EventType::key_down, 0, 0, vk::escape)}, true},
      {"Space", {event_of(EventType::key_down, 0, 0, vk::space)}, true},
      {"a soft key", {event_of(EventType::key_down, 0, 0, vk::f1)}, true},
      {"a letter", {event_of(EventType::key_down, 0, 0, 'A')}, false},
      {"Enter released", {event_of(EventType::key_up, 0, 0, vk::enter)}, false},
  };
  // Each case gets a fresh box, so a press left over from one case cannot complete a tap in the
  // next.
  for (const Case& c : cases) {
    MessageBox fresh(u"Vantoro", u"Text", 96);
    fresh.layout(Point(240, 320));
    bool answered = false;
    // Only the answer to the last event is kept, so a tap counts only when its release answers.
    for (const Event& event : c.events) answered = fresh.answers(event);
    EXPECT_EQ(answered, c.answered) << c.what;
  }
}

TEST(MessageBox, HighDensityScreensGetTwiceTheSize) {
  MessageBox normal(u"Vantoro", u"Text", 96);
  MessageBox dense(u"Vantoro", u"Text", 192);
  normal.layout(Point(480, 800));
  dense.layout(Point(960, 1600));
  // On a screen twice as large at 192 dpi, the button is exactly twice as wide, and more than 1.5
  // times as tall because its font doubles.
  EXPECT_EQ(dense.button_size().x, 2 * normal.button_size().x);
  EXPECT_GT(dense.button_size().y, normal.button_size().y * 3 / 2) << "a font of twice the size";
}

class HostMessageBoxTest : public ::testing::Test {
 protected:
  HostMessageBoxTest() {
    auto owned = std::make_unique<FakeDisplay>();
    // The host takes ownership of the display; this raw pointer stays for pushing events and
    // reading the fake's counters.
    display = owned.get();
    display->screen = DisplayInfo{240, 320, 0, 0, 240, 320, 0, 96};
    display->seen = true;
    host = std::make_unique<WindowHost>(u"Vantoro", client, std::move(owned));
  }
  // Where OK is on the box the host draws.
  Point ok() {
    // Lays out a separate box at the host's client size to find OK; this matches only while the
    // host lays out its box with the same 96 dpi.
    MessageBox box(u"Vantoro", u"Text", 96);
    const DisplayInfo info = host->client_info();
    box.layout(Point(info.client_width, info.client_height));
    return centre(box.button_pos(), box.button_size());
  }
  void tap_ok() {
    // Each call to ok() lays out a fresh box and yields the same point.
    display->push(event_of(EventType::pointer_down, ok().x, ok().y));
    display->push(event_of(EventType::pointer_up, ok().x, ok().y));
  }

  ScopedRegistry registry;
  RecordingClient client;
  FakeDisplay* display = nullptr;
  std::unique_ptr<WindowHost> host;
};

TEST_F(HostMessageBoxTest, StaysUntilAnsweredWhileOtherEventsWaitTheirTurn) {
  host->post_command_line(u"later");  // a wake-up that waits for the answer
  // The letter does not answer the box, so the box stays up through it until the tap.
  display->push(event_of(EventType::key_down, 0, 0, 'A'));
  tap_ok();
  // Returns only once the queued tap has answered the box.
  host->message_box(u"Text");
  EXPECT_GE(display->frames, 3) << "drawn at once and after each input";
  EXPECT_EQ(display->last_frame_size.width, host->client_info().client_width);
  EXPECT_EQ(display->messages, std::vector<std::u16string>{u"Vantoro: Text"}) << "written outside the window too";
  // Pointer events taken by the box never reach the client.
  EXPECT_TRUE(client.pointer_buttons.empty()) << "the taps were the box's";
  // The command line posted before the box reaches the client only after the box is answered.
  EXPECT_EQ(client.command_lines, std::vector<std::u16string>{u"later"});
}

TEST_F(HostMessageBoxTest, QuitEndsTheBoxAndThenTheLoop) {
  // The quit comes before the box, yet the test expects message_box to return with the quit event
  // still there for the main loop to poll.
  host->quit();
  host->message_box(u"Text");
  Event event;
  ASSERT_TRUE(display->poll(event));
  EXPECT_EQ(event.type, EventType::quit);
}

TEST_F(HostMessageBoxTest, WithoutAScreenTheMessageIsOnlyWrittenOut) {
  // With no screen seen, nothing is drawn, but the message is still written out once.
  display->seen = false;
  host->message_box(u"Text");
  EXPECT_EQ(display->frames, 0);
  EXPECT_EQ(display->messages.size(), 1u);
}

}  // namespace

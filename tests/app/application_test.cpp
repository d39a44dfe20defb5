/*
 * Tests the application on a fake display in direct mode. They cover the form stack, the dimmed
 * still picture behind overlays and the animated changes between screens. Further tests check when
 * frames are drawn or rest, how keys, pointer events and text reach the listener and the top form,
 * and the notices of hand-overs, focus and closing. The last two cover the frame statistics box
 * shown while the log is on and its text and colour. Each test renders through life_cycle then
 * render into its own target surface.
 */
#include "app/application.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/application_statistics.h"
#include "app/framework_error.h"
#include "input/key_names.h"
#include "gfx/darken_fill.h"
#include "platform/registry.h"
#include "platform/virtual_keys.h"
#include "skin/form.h"
#include "skin/node_registry.h"
#include "support/fake_display.h"
#include "support/scoped_registry.h"

namespace {

using platform::Event;
using platform::EventType;

// Colours in RGB565 form: kWhite sets every bit, kBlue the low five bits and kGreen the middle
// six.
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kBlue = 0x001F;
constexpr uint16_t kGreen = 0x07E0;

// A form that fills its area with one colour (or only a corner of it, as a
// menu does) and records what reaches it.
class TestForm : public Form {
 public:
  // The default painted point of (-1, -1) makes draw fill the form's whole size.
  explicit TestForm(uint16_t colour, Point painted = Point(-1, -1)) : colour_(colour), painted_(painted) {}

  void draw(RenderSurface& surface, Point offset) override {
    ++draws;
    Point extent = painted_.x < 0 ? size() : painted_;
    // Spreads the 565 fields back to 8-bit channels; white, for example, becomes (248, 252, 248).
    Color c((colour_ >> 8) & 0xF8, (colour_ >> 3) & 0xFC, (colour_ << 3) & 0xF8);
    surface.fill(offset, extent, c);
  }
  void life_cycle(double dt) override {
    ++updates;
    Form::life_cycle(dt);
  }
  void on_pointer_move(const PointerEvent&) override { events.push_back("move"); }
  bool on_pointer_button(const PointerEvent& event) override {
    // Returning true claims the event, so nothing else receives it.
    events.push_back(event.pressed ? "down" : "up");
    return true;
  }
  bool on_key(const KeyEvent& event) override {
    events.push_back("key " + std::to_string(event.key));
    return true;
  }
  bool on_char(std::u16string_view text) override {
    events.push_back("char " + std::string(text.begin(), text.end()));
    return true;
  }
  // Marks the form dirty, so the next frame counts as a change and redraws.
  void touch() { set_dirty(true); }

  int draws = 0;
  int updates = 0;
  std::vector<std::string> events;

 private:
  uint16_t colour_;
  Point painted_;
};

struct RecordingListener : ApplicationListener {
  std::vector<std::string> calls;
  std::vector<std::u16string> command_lines;
  bool takes_keys = false;
  size_t stack_size_when_removed = 0;

  void on_command_line(const std::u16string& text) override { command_lines.push_back(text); }
  void form_pushed(Node&) override { calls.push_back("form_pushed"); }
  void form_removed(Node&, int32_t reason) override {
    calls.push_back("form_removed " + std::to_string(reason));
    // The stack size seen at this moment shows whether the listener hears before or after the form
    // leaves the stack.
    stack_size_when_removed = Application::instance().forms().size();
  }
  bool on_key(const KeyEvent& event) override {
    calls.push_back("on_key " + std::to_string(event.key));
    // takes_keys decides whether the listener consumes a key or lets it go on to the top form.
    return takes_keys;
  }
};

// Reads the raw 16-bit value, which the tests compare with the constants above.
uint16_t pixel(const RenderSurface& surface, int32_t x, int32_t y) { return surface.buffer()->row(y)[x]; }

// What the darkening of the screen behind an overlay makes of one pixel.
uint16_t darkened(uint16_t value, int32_t brightness) {
  // The expected value comes from running the same darkening fill on a one-pixel surface, rather
  // than being computed by hand.
  RenderSurface one(Point(1, 1));
  one.buffer()->row(0)[0] = value;
  DarkenFill fill(brightness);
  one.fill(Point(), Point(1, 1), fill);
  return pixel(one, 0, 0);
}

class ApplicationTest : public ::testing::Test {
 protected:
  ApplicationTest() {
    auto owned = std::make_unique<FakeDisplay>();
    owned->screen = DisplayInfo{200, 100, 0, 0, 200, 100, 0, 96};
    display = owned.get();
    app = std::make_unique<Application>(u"Vantoro", std::move(owned));
    app->set_listener(&listener);
    // The start-up sequence enters direct mode: the client area is the whole screen.
    app->use_window_mode(false);
    app->use_direct_mode(0);
  }

  // Renders one frame into the test's own target.
  void frame(double dt = 0.04) {
    // The default step is 0.04 s; the transition tests pass their own.
    app->life_cycle(dt);
    app->render(target);
  }

  ScopedRegistry registry;  // the log stays off unless a test turns it on
  FakeDisplay* display = nullptr;
  RecordingListener listener;
  std::unique_ptr<Application> app;
  RenderSurface target{Point(200, 100)};
};

// Application is a singleton: a second one throws and leaves the first in place. The built-in node
// kinds are registered only while an application exists.
TEST_F(ApplicationTest, IsTheOneApplicationAndRegistersTheBuiltInKindsForItsLife) {
  EXPECT_EQ(&Application::instance(), app.get());
  try {
    Application second(u"Vantoro", std::make_unique<FakeDisplay>());
    FAIL() << "a second application was made";
  } catch (const FrameworkError& error) {
    EXPECT_EQ(error.message(), u"Singleton is already instantiated");
    EXPECT_EQ(error.place(), u"Singleton::Singleton()");
  }
  EXPECT_EQ(&Application::instance(), app.get());

  Node root(nullptr);
  EXPECT_NE(skin::create_node(u"button", &root), nullptr);
  app.reset();
  EXPECT_FALSE(Application::exists());
  EXPECT_THROW(skin::create_node(u"button", &root), skin::NodeNotRegistered);
  // The kinds and the registration are free again.
  Application again(u"Vantoro", std::make_unique<FakeDisplay>());
  EXPECT_NE(skin::create_node(u"node", &root), nullptr);
}

TEST_F(ApplicationTest, EmptyStackClearsToBlackAndTakesInput) {
  target.fill(Point(), target.size(), Color(255, 255, 255));
  frame();
  // With no forms, the frame is cleared to 0, input is consumed and the listener hears nothing.
  EXPECT_EQ(pixel(target, 5, 5), 0);
  EXPECT_TRUE(app->on_pointer_button(PointerEvent{1, 1, 0, 1, 0}));
  EXPECT_TRUE(app->on_key(KeyEvent{key::enter, 1, 1}));
  EXPECT_TRUE(app->on_char(u"a"));
  EXPECT_FALSE(app->remove_form(*std::make_unique<TestForm>(kWhite)));
  EXPECT_TRUE(listener.calls.empty());
}

TEST_F(ApplicationTest, OverlayDimsAStillPictureInEightFramesAndBrightensBackInEight) {
  TestForm main(kWhite);
  TestForm menu(kBlue, Point(10, 10));
  app->push_form(main, false);
  frame();
  frame();
  main.draws = 0;

  app->push_form(menu, true);
  // Pushing an overlay draws the screen below once into the picture and hides it; later frames
  // only darken that picture.
  EXPECT_EQ(main.draws, 1) << "the screen below is captured once";
  EXPECT_FALSE(main.visible());
  EXPECT_TRUE(menu.visible());
  EXPECT_EQ(app->picture().size(), Point(200, 100));

  // Frame k shows the picture at 256 - 16 k, down to 128; the menu over it.
  std::vector<int32_t> shown;
  for (int k = 0; k < 10; ++k) {
    // The brightness is read before the frame, because each frame shows the value it started with.
    // The nine values from 256 down to 128 take eight steps of 16.
    int32_t brightness = app->brightness();
    frame();
    EXPECT_EQ(pixel(target, 50, 50), darkened(kWhite, brightness)) << "frame " << k;
    EXPECT_EQ(pixel(target, 2, 2), kBlue);
    shown.push_back(brightness);
    // Once at 128 nothing changes any more, so no redraw is needed.
    EXPECT_EQ(app->needs_redraw(false), brightness != 128) << "frame " << k;
  }
  EXPECT_EQ(shown, (std::vector<int32_t>{256, 240, 224, 208, 192, 176, 160, 144, 128, 128}));
  EXPECT_EQ(main.draws, 1) << "the menu's frames do not draw the screen below";
  // The two updates are the two frames before the overlay was pushed.
  EXPECT_EQ(main.updates, 2) << "forms below the top are not updated";

  ASSERT_TRUE(app->remove_form(menu));
  EXPECT_EQ(app->picture().size(), Point(0, 0));
  EXPECT_TRUE(main.visible());
  EXPECT_FALSE(menu.visible());
  shown.clear();
  for (int k = 0; k < 10; ++k) {
    int32_t brightness = app->brightness();
    frame();
    EXPECT_EQ(pixel(target, 50, 50), darkened(kWhite, brightness)) << "frame " << k;
    shown.push_back(brightness);
  }
  // Removing the overlay brightens back with the same eight steps of 16; the listener was told
  // with reason 1.
  EXPECT_EQ(shown, (std::vector<int32_t>{128, 144, 160, 176, 192, 208, 224, 240, 256, 256}));
  EXPECT_EQ(pixel(target, 50, 50), kWhite);
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"form_pushed", "form_pushed", "form_removed 1"}));
}

TEST_F(ApplicationTest, FirstOverlayIsDrawnOverTheScreenCapturedWhenDirectModeBegan) {
  TestForm splash(kBlue, Point(10, 10));
  ASSERT_EQ(app->picture().size(), Point(200, 100));
  app->push_form(splash, true);
  int frames = 0;
  while (app->brightness() != 128) {
    frame();
    ++frames;
  }
  EXPECT_EQ(frames, 8);
  // The frame that reached 128 was drawn with the brightness it began with, 144.
  EXPECT_EQ(pixel(target, 50, 50), darkened(display->capture_value, 144));
}

TEST_F(ApplicationTest, PushingAScreenOverAnOverlayRestoresFullBrightness) {
  TestForm main(kWhite);
  TestForm menu(kBlue, Point(10, 10));
  TestForm next(kGreen);
  app->push_form(main, false);
  app->push_form(menu, true);
  frame();
  frame();
  app->push_form(next, false);
  // A plain screen over an overlay ends the dimming at once and releases the picture.
  EXPECT_EQ(app->brightness(), 256);
  EXPECT_EQ(app->picture().size(), Point(0, 0)) << "no transition: the picture is let go";
  EXPECT_FALSE(menu.visible());
  frame();
  EXPECT_EQ(pixel(target, 50, 50), kGreen);
}

// The start: the splash over the screen captured at the start, the main
// screen coming in animated, the splash taken away below it. The picture
// behind the splash is let go then, not kept for the program's life.
TEST_F(ApplicationTest, ThePictureBehindTheSplashIsLetGoWithTheSplash) {
  TestForm splash(kBlue, Point(10, 10));
  TestForm main(kWhite);
  main.set_visibility_animation(make_animation(u"right"));
  app->push_form(splash, true);
  frame();
  app->push_form(main, false);
  // The animated screen starts a change from the captured picture.
  ASSERT_NE(app->transition(), nullptr);
  EXPECT_EQ(app->picture().size(), Point(200, 100)) << "the change starts from it";
  // Removing the splash from under the change releases the picture, and the change still ends on
  // the main screen.
  ASSERT_TRUE(app->remove_form(splash));
  EXPECT_EQ(app->picture().size(), Point(0, 0));
  frame(0.1);
  frame(0.1);
  frame();
  EXPECT_EQ(pixel(target, 50, 50), kWhite);
}

TEST_F(ApplicationTest, RemovingAFormBelowTheTopHidesAndErasesOnlyIt) {
  TestForm main(kWhite);
  TestForm middle(kGreen);
  TestForm menu(kBlue, Point(10, 10));
  app->push_form(main, false);
  app->push_form(middle, false);
  app->push_form(menu, true);
  frame();
  int32_t brightness = app->brightness();
  uint16_t behind = pixel(app->picture(), 50, 50);

  ASSERT_TRUE(app->remove_form(main));
  ASSERT_EQ(app->forms().size(), 2u);
  EXPECT_EQ(app->forms()[0].form, &middle);
  EXPECT_EQ(app->top_form(), &menu);
  EXPECT_FALSE(main.visible());
  EXPECT_TRUE(menu.visible());
  // Removing a form below the top leaves the brightness, the captured picture and the top form as
  // they were, and starts no change.
  EXPECT_EQ(app->brightness(), brightness);
  EXPECT_EQ(pixel(app->picture(), 50, 50), behind);
  EXPECT_EQ(app->transition(), nullptr);
  EXPECT_EQ(listener.stack_size_when_removed, 3u) << "the listener hears before the stack changes";
}

TEST_F(ApplicationTest, ScreenChangeIsAnimatedAndReversedWhenUndoneMidway) {
  TestForm main(kWhite);
  TestForm next(kGreen);
  next.set_visibility_animation(make_animation(u"right"));  // speed 1: 0.2 s
  app->push_form(main, false);
  frame();

  app->push_form(next, false);
  ASSERT_NE(app->transition(), nullptr);
  EXPECT_EQ(app->transition_form(), &next);
  EXPECT_EQ(app->transition()->direction(), 1);
  EXPECT_EQ(pixel(app->transition()->from(), 50, 50), kWhite) << "starts from the screen as it was";
  EXPECT_EQ(pixel(app->transition()->to(), 50, 50), kGreen);
  EXPECT_FALSE(next.visibility_animation()->running()) << "the form's own animation is not used";

  frame(0.1);  // progress 0.5: "right" shows the new screen on the right half
  // 0.1 s of a 0.2 s change gives 0.5.
  EXPECT_NEAR(app->transition()->progress(), 0.5, 1e-9);
  EXPECT_EQ(pixel(target, 150, 50), kGreen);
  EXPECT_EQ(pixel(target, 50, 50), kWhite);
  EXPECT_EQ(next.updates, 0) << "forms wait while a change is animated";

  ASSERT_TRUE(app->remove_form(next));
  // Undoing keeps the progress and only reverses the direction, so 0.05 s takes it from 0.5 to
  // 0.25.
  EXPECT_EQ(app->transition()->direction(), -1);
  EXPECT_NEAR(app->transition()->progress(), 0.5, 1e-9) << "runs back from where it was";
  EXPECT_TRUE(main.visible());
  EXPECT_FALSE(next.visible());

  frame(0.05);
  EXPECT_NEAR(app->transition()->progress(), 0.25, 1e-9);
  app->push_form(next, false);
  // Pushing again turns it forward from 0.25; two steps of 0.1 s then run it past 1, which ends
  // it.
  EXPECT_EQ(app->transition()->direction(), 1);
  EXPECT_NEAR(app->transition()->progress(), 0.25, 1e-9);
  EXPECT_FALSE(main.visible());
  EXPECT_TRUE(next.visible());

  frame(0.1);
  frame(0.1);  // ends the transition; the form is updated from this frame on
  EXPECT_EQ(app->transition(), nullptr);
  // The single update is the one from the frame that ended the change.
  EXPECT_EQ(next.updates, 1);
  frame();
  EXPECT_EQ(pixel(target, 50, 50), kGreen);
}

TEST_F(ApplicationTest, RemovingAnAnimatedScreenHidesItOverTheScreenBelow) {
  TestForm main(kWhite);
  TestForm next(kGreen);
  next.set_visibility_animation(make_animation(u"right"));
  app->push_form(main, false);
  app->push_form(next, false);
  for (int i = 0; i < 3; ++i) frame(0.1);
  // Three steps of 0.1 s run past 0.2 s, so the entry change has ended.
  ASSERT_EQ(app->transition(), nullptr);

  ASSERT_TRUE(app->remove_form(next));
  ASSERT_NE(app->transition(), nullptr);
  EXPECT_EQ(app->transition()->direction(), -1);
  // Removing starts a backward change from full progress, from the screen below to the leaving
  // one. After 0.1 s the left half shows white again and the right half still shows green.
  EXPECT_EQ(app->transition()->progress(), 1.0);
  EXPECT_EQ(pixel(app->transition()->from(), 50, 50), kWhite);
  EXPECT_EQ(pixel(app->transition()->to(), 50, 50), kGreen);
  EXPECT_FALSE(next.visible());
  frame(0.1);
  EXPECT_EQ(pixel(target, 50, 50), kWhite);
  EXPECT_EQ(pixel(target, 150, 50), kGreen);
}

// Calls back on every update of the form it belongs to.
struct UpdateHook : Node {
  UpdateHook(Node* parent, std::function<void()> step) : Node(parent), step_(std::move(step)) {}
  // Does not call Node::life_cycle; it only runs the test's step.
  void life_cycle(double) override { step_(); }
  std::function<void()> step_;
};

TEST_F(ApplicationTest, DirectModeDrawsExactlyOneFrameAfterTheLastChange) {
  TestForm main(kWhite);
  app->push_form(main, false);
  std::vector<int> drawn;  // frames drawn before each update
  // 30 idle updates, with one change at update 10.
  new UpdateHook(&main, [&] {
    // display->frames counts the frames really drawn before each update.
    drawn.push_back(display->frames);
    // The change on the tenth update costs one frame plus one extra: frames go from 2 to 4 by the
    // twelfth update and stay there.
    if (drawn.size() == 10) main.touch();
    if (drawn.size() == 30) app->quit();
  });
  app->run();
  ASSERT_EQ(drawn.size(), 30u);
  EXPECT_EQ(display->frames, 4) << "the first frame and its extra one, the change and its extra one";
  EXPECT_EQ(drawn[2], 2);
  EXPECT_EQ(drawn[9], 2);
  EXPECT_EQ(drawn[11], 4);
  EXPECT_EQ(drawn[29], 4);
}

TEST_F(ApplicationTest, FramesRestOnceNothingIsLeftToDrawDimOrAnimate) {
  Form screen;  // plain forms: nothing in them changes by itself
  Form menu;
  std::vector<bool> resting;
  auto frames = [&](int count) {
    resting.clear();
    for (int k = 0; k < count; ++k) {
      frame();
      // A frame rests when the application's quiet time is kNoChangeDue.
      resting.push_back(app->quiet_time() == kNoChangeDue);
    }
  };
  app->push_form(screen, false);
  frames(3);
  EXPECT_EQ(resting, (std::vector<bool>{false, true, true})) << "the new form and the one extra frame";
  app->push_form(menu, true);
  frames(11);
  EXPECT_EQ(resting, (std::vector<bool>{false, false, false, false, false, false, false, false, false, true, true}))
      << "eight dimming frames, the last change at half brightness, the extra frame";
  app->remove_form(menu);
  frames(11);
  EXPECT_EQ(resting, (std::vector<bool>{false, false, false, false, false, false, false, false, false, true, true}));

  TestForm animating(kWhite);  // says nothing about when it changes
  app->push_form(animating, false);
  frames(3);
  EXPECT_EQ(resting, (std::vector<bool>{false, false, false}));
  // The TestForm's quiet time makes the application change every frame.
  EXPECT_EQ(app->quiet_time(), kChangesEveryFrame);
  app->remove_form(animating);
}

TEST_F(ApplicationTest, KeysGoToTheListenerFirstHotKeysStraightToTheTopForm) {
  TestForm below(kWhite);
  TestForm top(kGreen);
  app->push_form(below, false);
  app->push_form(top, false);
  Event key_down;
  key_down.type = EventType::key_down;
  key_down.virtual_key = vk::enter;

  app->host().dispatch(key_down);
  // Keys go to the listener first; it returns false here, so enter reaches the top form as well.
  EXPECT_EQ(listener.calls.back(), "on_key " + std::to_string(key::enter));
  EXPECT_EQ(top.events, (std::vector<std::string>{"key " + std::to_string(key::enter)}));

  listener.takes_keys = true;
  top.events.clear();
  app->host().dispatch(key_down);
  EXPECT_TRUE(top.events.empty()) << "consumed by the listener";

  listener.calls.clear();
  Event soft_key = key_down;
  soft_key.virtual_key = vk::f1;
  // F1 arrives at the top form as the left soft key, without the listener hearing it.
  app->host().dispatch(soft_key);
  EXPECT_TRUE(listener.calls.empty()) << "hot keys bypass the listener";
  EXPECT_EQ(top.events, (std::vector<std::string>{"key " + std::to_string(key::soft_left)}));

  Event down;
  down.type = EventType::pointer_down;
  down.x = down.y = 5;
  Event move = down;
  move.type = EventType::pointer_move;
  Event up = down;
  up.type = EventType::pointer_up;
  Event text;
  text.type = EventType::text;
  text.text = u"q";
  for (const Event& event : {down, move, up, text}) app->host().dispatch(event);
  // The first entry is left from the F1 dispatch, because the events were not cleared after it.
  EXPECT_EQ(top.events, (std::vector<std::string>{"key 61", "down", "move", "up", "char q"}));
  EXPECT_TRUE(below.events.empty()) << "forms below the top get nothing";
}

TEST_F(ApplicationTest, ListenerHearsHandOversFocusAndClosing) {
  auto pump = [&] {
    Event event;
    while (display->poll(event)) {
      ASSERT_NE(event.type, EventType::quit);
      app->host().dispatch(event);
    }
  };
  app->host().post_command_line(u"%CommandLineEmpty%");
  app->host().post_command_line(u"autorun");
  pump();
  // The test expects the placeholder text to reach the listener as an empty string, after the line
  // posted later.
  EXPECT_EQ(listener.command_lines, (std::vector<std::u16string>{u"autorun", u""}));

  struct Closing : ApplicationListener {
    std::vector<std::string> calls;
    bool can_close() override {
      calls.push_back("can_close");
      return false;
    }
    void on_suspend() override { calls.push_back("OnSuspend"); }
    void on_resume() override { calls.push_back("OnResume"); }
    void on_help() override { calls.push_back("on_help"); }
  } closing;
  app->set_listener(&closing);
  // Deactivation, activation and the close request map to on_suspend, on_resume and can_close, in
  // that order.
  for (EventType type : {EventType::deactivated, EventType::activated, EventType::close_requested}) {
    Event event;
    event.type = type;
    app->host().dispatch(event);
  }
  app->on_help();
  EXPECT_EQ(closing.calls, (std::vector<std::string>{"OnSuspend", "OnResume", "can_close", "on_help"}));
  pump();  // a listener that refuses keeps the window: no quit is queued
}

TEST_F(ApplicationTest, StatisticsBoxWhileTheLogIsOn) {
  // The log flag is read from the registry, so the box appears or goes away without restarting the
  // application.
  write_dword(u"HKEY_CURRENT_USER\\Software\\ORBA", u"Log", 1);
  TestForm main(kWhite);
  app->push_form(main, false);
  uint16_t half = darkened(kWhite, 128);

  frame();  // one stamp: the darkened box without text
  EXPECT_EQ(app->frame_stamps().size(), 1u);
  // With one stamp the box is darkened and holds no text; it covers x below 150 and y below 20,
  // and the pixels just outside it stay white.
  for (int32_t x = 0; x < 150; x += 7) EXPECT_EQ(pixel(target, x, 10), half) << x;
  EXPECT_EQ(pixel(target, 150, 10), kWhite);
  EXPECT_EQ(pixel(target, 10, 20), kWhite);

  display->advance(16);
  main.touch();
  frame();  // a changed frame: the figure is drawn
  EXPECT_EQ(app->frame_stamps().size(), 2u);
  int changed = 0;
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 150; ++x) changed += pixel(target, x, y) != half;
  // More than 20 changed pixels in the box show that the figure was drawn.
  EXPECT_GT(changed, 20);

  display->advance(16);
  frame();  // the extra frame: bracketed figure, then the queue starts afresh
  // The extra frame clears the stamps and the dirty flag.
  EXPECT_TRUE(app->frame_stamps().empty());
  EXPECT_FALSE(app->was_dirty());

  write_dword(u"HKEY_CURRENT_USER\\Software\\ORBA", u"Log", 0);
  main.touch();
  frame();
  // With the log off, the pixel inside the box is plain white again.
  EXPECT_EQ(pixel(target, 10, 10), kWhite);
}

TEST(FrameStatistics, TextAndColour) {
  struct Case {
    uint32_t span, intervals;
    bool was_dirty;
    int64_t pixels;
    std::u16string text;
  };
  // In every case the text is span divided by intervals, to one decimal, then pixels divided by
  // 1000 and truncated. A frame that was not dirty has its time in brackets. Example: 259 / 19
  // gives 13.6 and 1234567 gives 1234 Kp.
  const Case cases[] = {
      {3, 10, true, 999, u"0.3 ms 0 Kp"},  // 0.3 exactly, not 0.29999
      {259, 19, true, 1234567, u"13.6 ms 1234 Kp"},
      {40, 1, false, 384000, u"[40.0 ms] 384 Kp"},
      {0, 4, false, 0, u"[0.0 ms] 0 Kp"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frame_statistics_text(c.span, c.intervals, c.was_dirty, c.pixels), c.text);
  }
  // Red rises from 64 at 10 to 255 at 40 while green stays at 255; above 40, green falls to 64 by
  // 60.
  EXPECT_EQ(frame_statistics_colour(10), Color(64, 255, 64));
  EXPECT_EQ(frame_statistics_colour(30), Color(64 + 95, 255, 64));
  EXPECT_EQ(frame_statistics_colour(40), Color(255, 255, 64));
  EXPECT_EQ(frame_statistics_colour(50), Color(255, 64 + 95, 64));
  EXPECT_EQ(frame_statistics_colour(60), Color(255, 64, 64));
}

}  // namespace

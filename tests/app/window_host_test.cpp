/*
 * Exercises WindowHost through a FakeDisplay that the host owns and a RecordingClient that records
 * its callbacks. Each test drives the host in one of two ways: it dispatches built events
 * directly, or it pushes events and calls run. It then asserts on what the client recorded and on
 * the fake's timers, placements, timed waits and clock. The fixture builds one host per test, and
 * tests that need a fresh host reset it and call SetUp again. The cases cover window and direct
 * pacing, idle, dark and inactive states, pointer capture, key routing, text input with its panel
 * and overlay, and display changes.
 */
#include "app/window_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <thread>

#include "app/client_area.h"
#include "app/framework_error.h"
#include "input/key_names.h"
#include "app/timer.h"
#include "platform/virtual_keys.h"
#include "platform/registry.h"
#include "support/fake_display.h"
#include "support/scoped_registry.h"
#include "recording_client.h"

namespace {

using platform::Event;
using platform::EventType;
using platform::Rect;

// Given to client.quiet, this tells the host that nothing is due. The resting test then expects
// the first timed wait to be platform::kWaitForever.
constexpr double kNothingDue = std::numeric_limits<double>::infinity();

// Every pointer event gets the fixed time 77, which the release test expects to find again in the
// recorded PointerEvent.
Event pointer(EventType type, int32_t x, int32_t y) {
  Event event;
  event.type = type;
  event.x = x;
  event.y = y;
  event.time = 77;
  return event;
}

// When repeat is set, the key is marked as auto-repeat; the routing test expects the form to see
// such a non-soft key with first equal to 0.
Event key(EventType type, uint32_t virtual_key, bool repeat = false) {
  Event event;
  event.type = type;
  event.virtual_key = virtual_key;
  event.repeat = repeat;
  return event;
}

// One text event may carry several UTF-16 units; the host is expected to split them into single
// characters before they reach the form or overlay.
Event text(std::u16string typed) {
  Event event;
  event.type = EventType::text;
  event.text = std::move(typed);
  return event;
}

Event simple(EventType type) {
  Event event;
  event.type = type;
  return event;
}

// A text field with plain fields behind each override, so a test can move its rect and read back
// the text that the overlay writes.
struct Field : TextInputElement {
  Rect rect{10, 100, 200, 30};
  std::u16string text;
  bool multiline = false;
  Rect text_input_rect() override { return rect; }
  bool text_input_multiline() override { return multiline; }
  std::u16string text_input_text() override { return text; }
  void set_text_input_text(const std::u16string& t) override { text = t; }
};

// The registry scope is declared first, so it is destroyed after the host. The host owns the
// display, so the raw display pointer is only valid until host is reset; after a reset, SetUp must
// run again before the display is used.
class GameBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<FakeDisplay>();
    display = owned.get();
    host = std::make_unique<WindowHost>(u"Vantoro", client, std::move(owned));
  }
  // The start-up sequence: window mode without the task bar, keys released, direct mode.
  void enter_direct_mode() {
    host->use_window_mode(false);
    host->grab_hardware_keys(false);
    host->use_direct_mode(0);
  }
  // Replaces any earlier on_frame hook with one that quits once the recorded frame count reaches
  // frames, then blocks in run until the host leaves its loop.
  void run_until_frames(size_t frames) {
    client.on_frame = [this, frames] {
      if (client.frame_times.size() == frames) host->quit();
    };
    host->run();
  }

  ScopedRegistry registry;
  RecordingClient client;
  FakeDisplay* display = nullptr;
  std::unique_ptr<WindowHost> host;
};

// A table-driven check of window_client_info. The client keeps the full screen width and starts at
// x 0, while the top and bottom reserves depend on the device kind, the dpi, the task bar and the
// input panel.
TEST(ClientArea, TaskBarAndBottomReserveRules) {
  struct Case {
    const char* what;
    int32_t width, height, dpi;
    bool smartphone, show_taskbar;
    std::optional<platform::InputPanelState> panel;
    int32_t top, client_height;
  };
  // Worked example from the first row: a 240-wide smartphone reserves 27 at the top and 27 at the
  // bottom, so a 320-high screen leaves 320 - 54 = 266. A width outside the listed ones (300)
  // reserves nothing, and smartphones ignore the panel state.
  const Case cases[] = {
      {"smartphone 240 with task bar", 240, 320, 96, true, true, std::nullopt, 27, 320 - 54},
      {"smartphone 176", 176, 220, 96, true, true, std::nullopt, 20, 220 - 40},
      {"smartphone 352", 352, 416, 96, true, true, std::nullopt, 40, 416 - 80},
      {"smartphone 480", 480, 640, 192, true, true, std::nullopt, 54, 640 - 108},
      {"smartphone odd width", 300, 400, 96, true, true, std::nullopt, 0, 400},
      {"smartphone ignores the panel", 320, 240, 96, true, true, platform::InputPanelState{true, 100}, 27, 240 - 54},
      {"touch 96 dpi, panel unreadable", 480, 800, 96, false, true, std::nullopt, 26, 800 - 52},
      {"touch 192 dpi, panel down", 480, 800, 192, false, true, platform::InputPanelState{false, 500}, 52, 800 - 104},
      {"panel up", 480, 800, 96, false, true, platform::InputPanelState{true, 500}, 26, 800 - 300 - 26},
      {"no task bar", 480, 800, 96, false, false, std::nullopt, 0, 800 - 26},
      {"no task bar, panel up", 480, 800, 96, false, false, platform::InputPanelState{true, 600}, 0, 600},
  };
  for (const Case& c : cases) {
    DisplayInfo screen{c.width, c.height, 0, 0, c.width, c.height, 0, c.dpi};
    DisplayInfo info = window_client_info(screen, c.smartphone, c.show_taskbar, c.panel);
    EXPECT_EQ(info.client_left, 0) << c.what;
    EXPECT_EQ(info.client_top, c.top) << c.what;
    EXPECT_EQ(info.client_width, c.width) << c.what;
    EXPECT_EQ(info.client_height, c.client_height) << c.what;
    EXPECT_EQ(info.screen_height, c.height) << c.what;
  }
}

// A new host starts the frame timer at 40 ms in window mode and registers itself as the single
// instance. A second construction must throw FrameworkError, and the first host must stay the
// instance.
TEST_F(GameBaseTest, ConstructionStartsTheFrameTimerAndIsASingleton) {
  EXPECT_EQ(display->timer_interval(platform::TimerId::frame), 40u);
  EXPECT_TRUE(host->window_mode());
  EXPECT_EQ(host->window_class_name(), u"SkinnerClass_Vantoro");
  EXPECT_EQ(&WindowHost::instance(), host.get());
  RecordingClient other;
  try {
    WindowHost second(u"Other", other, std::make_unique<FakeDisplay>());
    ADD_FAILURE() << "a second window host was made";
  } catch (const FrameworkError& error) {
    EXPECT_EQ(error.message(), u"Singleton is already instantiated");
    EXPECT_EQ(error.place(), u"Singleton::Singleton()");
  }
  EXPECT_EQ(&WindowHost::instance(), host.get());
}

// Entering direct mode fills client.background with one capture value per pixel (480 x 800) and
// stops the frame timer. It places the window over the whole screen and applies the stored key
// grab. Going back to window mode restarts the 40 ms timer, and the placement leaves 26 at the top
// and bottom, so the height is 800 - 52 = 748.
TEST_F(GameBaseTest, DirectModeCapturesTheScreenAndCoversIt) {
  display->capture_value = 0xF800;
  enter_direct_mode();
  EXPECT_TRUE(host->has_direct_display());
  EXPECT_FALSE(display->timer_interval(platform::TimerId::frame));
  ASSERT_EQ(client.background.size(), 480u * 800u);
  EXPECT_EQ(client.background[0], 0xF800);
  EXPECT_EQ(display->placements.back(), std::make_pair(Rect{0, 0, 480, 800}, true));
  EXPECT_EQ(display->keyboard_grab_calls, std::vector<bool>{false});
  DisplayInfo info = host->client_info();
  EXPECT_EQ(info.client_top, 0);
  EXPECT_EQ(info.client_height, 800);

  int opens = display->direct_opens;
  host->use_direct_mode(0);  // same orientation: nothing happens
  EXPECT_EQ(display->direct_opens, opens);

  host->use_window_mode(true);
  EXPECT_FALSE(host->has_direct_display());
  EXPECT_EQ(display->timer_interval(platform::TimerId::frame), 40u);
  EXPECT_EQ(display->placements.back(), std::make_pair(Rect{0, 26, 480, 748}, false));
}

// With forms on screen, entering direct mode takes no screen picture.
TEST_F(GameBaseTest, DirectModeWithFormsOnScreenTakesNoPicture) {
  client.forms = true;
  enter_direct_mode();
  EXPECT_TRUE(client.background.empty());
}

// When the direct display cannot be opened, the host stays in its event-waiting loop. The queued
// command line is handled, then the quit ends run, and no frame or render happens even though the
// client wants redraws.
TEST_F(GameBaseTest, FailedDirectDisplayDrawsNothingUntilTheNextModeChange) {
  display->direct_fails = true;
  enter_direct_mode();
  EXPECT_FALSE(host->has_direct_display());
  client.redraws_wanted = 100;
  host->post_command_line(u"x");
  host->quit();
  host->run();  // waits for events instead of running frames
  EXPECT_EQ(client.command_lines.size(), 1u);
  EXPECT_TRUE(client.frame_times.empty());
  EXPECT_TRUE(client.renders.empty());
}

// In window mode the grab choice is only stored. Direct mode applies the stored false, and a
// second identical request adds no call.
TEST_F(GameBaseTest, GrabbingKeysActsOnTheDirectDisplayOnly) {
  host->grab_hardware_keys(false);
  EXPECT_TRUE(display->keyboard_grab_calls.empty());  // window mode: only stored
  enter_direct_mode();
  host->grab_hardware_keys(true);
  host->grab_hardware_keys(true);
  EXPECT_EQ(display->keyboard_grab_calls, (std::vector<bool>{false, true}));
}

// Direct-mode frames run when no event is queued. The first frame reports 0.001 s because the
// clock has not moved, and later frames report the 10 ms pace. Only two renders happen because the
// client asked for two redraws, and the first render covers the whole screen.
TEST_F(GameBaseTest, DirectModeDrawsWhenTheQueueIsEmptyAndOnlyWhenDirty) {
  enter_direct_mode();
  client.redraws_wanted = 2;
  run_until_frames(5);
  ASSERT_EQ(client.frame_times.size(), 5u);
  EXPECT_DOUBLE_EQ(client.frame_times[0], 0.001);  // no time passed since construction
  for (size_t i = 1; i < 5; ++i) EXPECT_DOUBLE_EQ(client.frame_times[i], 0.01);
  EXPECT_EQ(client.renders.size(), 2u);
  EXPECT_EQ(client.renders[0], (Rect{0, 0, 480, 800}));
}

// Work done in the rest between frames shortens the rest: the frames keep
// their 10 ms pace while it fits, and follow at once when it does not.
TEST_F(GameBaseTest, WorkDuringTheRestKeepsThePaceOfTheFrames) {
  enter_direct_mode();
  // 4 ms of work after each of the first three frames, then 15 ms.
  client.on_rest = [this] { display->advance(client.frame_times.size() < 3 ? 4 : 15); };
  run_until_frames(5);
  EXPECT_EQ(client.frame_times, (std::vector<double>{0.001, 0.01, 0.01, 0.015, 0.015}));
  EXPECT_GE(client.rests, 4);
}

// In window mode each 40 ms timer tick is one frame reporting 0.04 s, and the render covers the
// client area below the 26 top reserve.
TEST_F(GameBaseTest, WindowModeDrawsEveryTimerTick) {
  host->use_window_mode(false);
  run_until_frames(3);
  EXPECT_EQ(client.frame_times, (std::vector<double>{0.04, 0.04, 0.04}));
  // The third tick's paint never came: the quit was read first.
  ASSERT_EQ(client.renders.size(), 2u);
  EXPECT_EQ(client.renders[0], (Rect{0, 0, 480, 800 - 26}));
}

// A 5000 ms gap before the first tick is reported as a frame time of 0.1 s, not 5 s.
TEST_F(GameBaseTest, FrameTimeIsClampedAfterAStall) {
  host->use_window_mode(false);
  display->advance(5000);  // the clock jumps, one tick queued
  run_until_frames(1);
  EXPECT_EQ(client.frame_times, std::vector<double>{0.1});
}

// The queue holds typed text, a deactivation, a move and an activation. The first frame comes only
// after reactivation, and by then the pointer move has ended the idle state. The typed character
// still reached the client.
TEST_F(GameBaseTest, IdleAndInactiveWindowsDrawNoFrames) {
  enter_direct_mode();
  host->idle_until_input();
  display->push(text(u"x"));  // typed text does not end the idle state
  display->push(simple(EventType::deactivated));
  display->push(pointer(EventType::pointer_move, 1, 2));
  display->push(simple(EventType::activated));
  client.on_frame = [this] {
    EXPECT_EQ(client.pointer_moves.size(), 1u);
    EXPECT_FALSE(host->idle());
    EXPECT_FALSE(host->inactive());
    host->quit();
  };
  host->run();
  EXPECT_EQ(client.frame_times.size(), 1u);
  EXPECT_EQ(client.chars.size(), 1u);
  EXPECT_EQ(client.calls.back(), "life_cycle");
}

// A tap that starts a program without a window (or one that fails) must not
// leave the launcher frozen with the tapped icon drawn pressed.
TEST_F(GameBaseTest, IdleLauncherDrawsItsLastPictureAndWakesWhenNothingCoversIt) {
  // The client always wants redraws, so each frame renders. The first frame comes at the moment
  // idle began, and the next comes only after a grace of between 1500 and 1600 ms, after which the
  // host is no longer idle.
  enter_direct_mode();
  client.redraws_wanted = 1000;
  host->idle_until_input();
  const uint32_t idle_at = display->now();
  std::vector<uint32_t> frame_clock;
  client.on_frame = [&] {
    frame_clock.push_back(display->now());
    if (frame_clock.size() == 3) host->quit();
  };
  host->run();
  ASSERT_EQ(frame_clock.size(), 3u);
  EXPECT_EQ(frame_clock[0], idle_at) << "the picture as it went idle is drawn at once";
  EXPECT_EQ(client.renders.size(), 3u);
  EXPECT_GE(frame_clock[1] - idle_at, 1500u) << "then nothing until the grace ran out";
  EXPECT_LE(frame_clock[1] - idle_at, 1600u);
  EXPECT_FALSE(host->idle());
}

// A host that is idle and deactivated draws not even the idle frame. A 5 s timer quits the loop,
// and afterwards bring_to_front alone clears idle and makes one front request.
TEST_F(GameBaseTest, IdleLauncherCoveredByAnotherWindowStaysIdle) {
  enter_direct_mode();
  host->idle_until_input();
  display->push(simple(EventType::deactivated));
  struct Quit : TimerListener {
    WindowHost* host;
    void on_timer(Timer*, int32_t) override { host->quit(); }
  } quit;
  quit.host = host.get();
  Timer later(&quit);
  later.start(5);
  host->run();
  EXPECT_TRUE(host->idle());
  EXPECT_TRUE(client.frame_times.empty()) << "inactive: not even the idle frame";

  // The lock brings the launcher to the front: it draws again.
  host->bring_to_front();
  EXPECT_FALSE(host->idle());
  EXPECT_EQ(display->front_requests, 1);
}

// A press captures the pointer, and the release gives up the capture. The release reports its
// point as given, even outside the window (-30, 900), and pressed and cancelled come as byte
// flags.
TEST_F(GameBaseTest, ReleaseInsideOrOutsideTheWindowReportsItsPoint) {
  host->dispatch(pointer(EventType::pointer_down, 10, 20));
  EXPECT_TRUE(display->pointer_captured);
  host->dispatch(pointer(EventType::pointer_move, -40, 30));
  host->dispatch(pointer(EventType::pointer_up, -30, 900));
  EXPECT_FALSE(display->pointer_captured);
  ASSERT_EQ(client.pointer_buttons.size(), 2u);
  const PointerEvent& down = client.pointer_buttons[0];
  EXPECT_EQ(std::tie(down.x, down.y, down.pressed, down.cancelled, down.time),
            std::make_tuple(10, 20, uint8_t(1), uint8_t(0), 77u));
  const PointerEvent& up = client.pointer_buttons[1];
  EXPECT_EQ(std::tie(up.x, up.y, up.pressed, up.cancelled), std::make_tuple(-30, 900, uint8_t(0), uint8_t(0)));
  EXPECT_EQ(client.pointer_moves.size(), 1u);
}

// Losing activation during a press ends it with a cancelled release at kNoReleasePoint and drops
// the capture. A later pointer_up therefore adds nothing, and the suspend callback is the last one
// the client saw.
TEST_F(GameBaseTest, LostCaptureEndsThePressCancelled) {
  host->dispatch(pointer(EventType::pointer_down, 10, 20));
  host->dispatch(simple(EventType::deactivated));
  ASSERT_EQ(client.pointer_buttons.size(), 2u);
  const PointerEvent& up = client.pointer_buttons[1];
  EXPECT_EQ(std::tie(up.x, up.y, up.pressed, up.cancelled),
            std::make_tuple(kNoReleasePoint, kNoReleasePoint, uint8_t(0), uint8_t(1)));
  host->dispatch(pointer(EventType::pointer_up, 5, 5));  // no capture left: nothing more
  EXPECT_EQ(client.pointer_buttons.size(), 2u);
  EXPECT_EQ(client.calls.back(), "on_suspend");
}

// Non-soft keys go to the listener first, and reach the form only when the listener declines. The
// F1 soft key maps to key::soft_left and skips the listener; all three of its events reach the
// form with first equal to 1, even the repeat.
TEST_F(GameBaseTest, KeysGoToTheListenerFirstAndSoftKeysStraightToTheForm) {
  client.listener_takes_keys = true;
  host->idle_until_input();
  host->dispatch(key(EventType::key_down, 'A'));
  EXPECT_FALSE(host->idle());
  EXPECT_EQ(client.listener_keys.size(), 1u);
  EXPECT_TRUE(client.form_keys.empty());  // consumed by the listener

  client.listener_takes_keys = false;
  host->dispatch(key(EventType::key_down, 'A', true));
  host->dispatch(key(EventType::key_up, 'A'));
  ASSERT_EQ(client.form_keys.size(), 2u);
  EXPECT_EQ(client.form_keys[0].first, 0);  // auto-repeat
  EXPECT_EQ(client.form_keys[1].pressed, 0);

  client.listener_takes_keys = true;
  host->dispatch(key(EventType::key_down, vk::f1));
  host->dispatch(key(EventType::key_down, vk::f1, true));
  host->dispatch(key(EventType::key_up, vk::f1));
  EXPECT_EQ(client.listener_keys.size(), 3u);  // never asked about the soft key
  ASSERT_EQ(client.form_keys.size(), 5u);
  for (size_t i = 2; i < 5; ++i) {
    EXPECT_EQ(client.form_keys[i].key, key::soft_left);
    EXPECT_EQ(client.form_keys[i].first, 1);
  }
  EXPECT_EQ(client.form_keys[3].pressed, 1);
  EXPECT_EQ(client.form_keys[4].pressed, 0);

  // A virtual key without a mapping still reaches the listener, as key::none.
  host->dispatch(key(EventType::key_down, 116));  // F5: no key code
  EXPECT_EQ(client.listener_keys.back().key, key::none);
}

// The text is cut into characters. The control character 0x01 is dropped, and the surrogate pair
// of the emoji stays together as one character.
TEST_F(GameBaseTest, TypedTextReachesTheFormOneCharacterAtATime) {
  host->dispatch(text(u"a\x01\U0001F600b"));
  EXPECT_EQ(client.chars, (std::vector<std::u16string>{u"a", u"\U0001F600", u"b"}));
}

// Each post, including the one from another thread, queues one display event. Dispatching the
// three events hands the lines to the client newest first, and the %CommandLineEmpty% placeholder
// arrives as an empty string.
TEST_F(GameBaseTest, HandedOverCommandLinesAreTakenNewestFirst) {
  std::thread later([this] { host->post_command_line(u"first"); });
  later.join();
  host->post_command_line(u"%CommandLineEmpty%");
  host->post_command_line(u"third");
  EXPECT_EQ(display->queued(), 3u);
  Event event;
  while (display->poll(event)) host->dispatch(event);
  EXPECT_EQ(client.command_lines, (std::vector<std::u16string>{u"third", u"", u"first"}));
}

// A display change with unchanged info only places the window again. A dpi change to 192 reports a
// resolution change and doubles the top reserve to 52. A rotation reports orientation before
// resolution and places the window at 800 by 480 - 104 = 376.
TEST_F(GameBaseTest, ResolutionChangeTellsOrientationListenersFirst) {
  size_t placements = display->placements.size();
  host->dispatch(simple(EventType::display_changed));
  EXPECT_TRUE(client.calls.empty());  // nothing changed: only placed again
  EXPECT_EQ(display->placements.size(), placements + 1);

  display->screen.dpi = 192;
  host->dispatch(simple(EventType::display_changed));
  EXPECT_EQ(client.calls, std::vector<std::string>{"on_resolution_changed"});
  EXPECT_EQ(host->client_info().client_top, 52);

  client.calls.clear();
  display->screen = DisplayInfo{800, 480, 0, 0, 800, 480, 1, 192};
  host->dispatch(simple(EventType::display_changed));
  EXPECT_EQ(client.calls, (std::vector<std::string>{"on_orientation_changed", "on_resolution_changed"}));
  EXPECT_EQ(display->placements.back(), std::make_pair(Rect{0, 52, 800, 480 - 104}, false));
}

// In direct mode a screen change reopens the direct display and covers the new 800 by 480 screen.
TEST_F(GameBaseTest, ScreenChangeInDirectModeOpensTheDirectDisplayOnTheNewScreen) {
  enter_direct_mode();
  const auto opens = display->direct_opens;
  display->screen = DisplayInfo{800, 480, 0, 0, 800, 480, 1, 96};
  host->dispatch(simple(EventType::display_changed));
  EXPECT_EQ(display->direct_opens, opens + 1);
  EXPECT_EQ(host->client_info().client_width, 800);
  EXPECT_EQ(host->client_info().client_height, 480);
  EXPECT_EQ(display->placements.back(), std::make_pair(Rect{0, 0, 800, 480}, true));
}

// Focusing a field in direct mode switches to window pacing and placement without changing the
// stored mode. The window leaves the 26 bottom reserve, and with preference 0 no panel request is
// made. Moving focus between fields is only stored. Ending the edit with the panel up saves
// preference 1 under SIPPreference and lowers the panel. The next edit then raises the panel, and
// only the edited field's move updates the text rect.
TEST_F(GameBaseTest, EditingATextFieldUsesWindowPacingAndKeepsThePanelPreference) {
  enter_direct_mode();
  display->panel = platform::InputPanelState{false, 500};
  Field field;
  host->set_text_input(&field, false);
  EXPECT_EQ(host->text_input(), &field);
  EXPECT_FALSE(host->has_direct_display());
  EXPECT_FALSE(host->window_mode());  // the stored mode stays
  EXPECT_EQ(display->timer_interval(platform::TimerId::frame), 40u);
  EXPECT_EQ(display->placements.back(), std::make_pair(Rect{0, 0, 480, 800 - 26}, false));
  EXPECT_EQ(display->text_rect, field.rect);
  EXPECT_TRUE(display->panel_requests.empty());  // preference 0: the panel stays down

  Field other;
  size_t placements = display->placements.size();
  host->set_text_input(&other, false);  // focus moves between fields: only stored
  EXPECT_EQ(host->text_input(), &other);
  EXPECT_EQ(display->placements.size(), placements);

  display->panel->up = true;  // the user raised the panel
  host->set_text_input(nullptr, false);
  EXPECT_TRUE(host->has_direct_display());
  EXPECT_FALSE(display->timer_interval(platform::TimerId::frame));
  EXPECT_EQ(host->input_panel_preference(), 1u);
  uint32_t stored = 0;
  EXPECT_TRUE(read_dword(u"HKEY_CURRENT_USER\\Software\\ORBA", u"SIPPreference", stored));
  EXPECT_EQ(stored, 1u);
  EXPECT_EQ(display->panel_requests, std::vector<bool>{false});

  host->set_text_input(&field, false);
  EXPECT_EQ(display->panel_requests, (std::vector<bool>{false, true}));
  field.rect = Rect{20, 200, 100, 20};
  host->move_text_input(&other);  // not the edited field
  EXPECT_NE(display->text_rect, field.rect);
  host->move_text_input(&field);
  EXPECT_EQ(display->text_rect, field.rect);
}

// The host reads the stored panel preference when it is built, so the old host is destroyed before
// the value is written and a new one is made.
TEST_F(GameBaseTest, PanelPreferenceIsReadAtConstruction) {
  host.reset();
  write_dword(u"HKEY_CURRENT_USER\\Software\\ORBA", u"SIPPreference", 1);
  SetUp();
  EXPECT_EQ(host->input_panel_preference(), 1u);
}

// With the overlay, typing and editing keys change the field's text and reach neither the form nor
// the client chars. Backspace removes the whole surrogate pair. Home followed by delete removes
// the leading 'a', and Enter adds no break in a single-line field. Soft keys still reach the form.
// Once the overlay is removed, typed text goes to the client again.
TEST_F(GameBaseTest, EditOverlayTakesTypingAndEditingKeys) {
  Field field;
  field.text = u"ab";
  host->set_text_input(&field, true);
  ASSERT_NE(host->overlay(), nullptr);
  host->dispatch(text(u"c\U0001F600"));
  EXPECT_EQ(field.text, u"abc\U0001F600");
  host->dispatch(key(EventType::key_down, vk::back));  // the whole pair goes
  EXPECT_EQ(field.text, u"abc");
  host->dispatch(key(EventType::key_down, vk::home));
  host->dispatch(key(EventType::key_down, vk::del));
  host->dispatch(key(EventType::key_down, vk::enter));  // single line: no break
  host->dispatch(key(EventType::key_up, vk::del));
  EXPECT_EQ(field.text, u"bc");
  EXPECT_TRUE(client.chars.empty());
  EXPECT_TRUE(client.form_keys.empty());
  host->dispatch(key(EventType::key_down, vk::f2));  // soft keys still reach the form
  EXPECT_EQ(client.form_keys.size(), 1u);
  host->set_text_input(nullptr, true);
  EXPECT_EQ(host->overlay(), nullptr);
  host->dispatch(text(u"d"));
  EXPECT_EQ(client.chars, std::vector<std::u16string>{u"d"});
}

// A close request queues a quit event only when the client agrees to close.
TEST_F(GameBaseTest, CloseAsksTheClient) {
  client.closable = false;
  host->dispatch(simple(EventType::close_requested));
  EXPECT_EQ(display->queued(), 0u);
  client.closable = true;
  host->dispatch(simple(EventType::close_requested));
  Event event;
  ASSERT_TRUE(display->poll(event));
  EXPECT_EQ(event.type, EventType::quit);
}

// An exposed window only marks the client dirty.
TEST_F(GameBaseTest, ExposedWindowIsDrawnAgain) {
  enter_direct_mode();
  client.calls.clear();
  host->dispatch(simple(EventType::exposed));
  EXPECT_EQ(client.calls, std::vector<std::string>{"set_dirty"});
}

// Counts its runs and quits the host's loop on each one.
struct QuitOnTimer : TimerListener {
  WindowHost* host = nullptr;
  int runs = 0;
  void on_timer(Timer*, int32_t) override {
    ++runs;
    host->quit();
  }
};

// A 50 ms timer fires inside the direct loop at the 10 ms frame pace, so five frames run before
// the quit.
TEST_F(GameBaseTest, TimersRunInsideTheLoop) {
  enter_direct_mode();
  QuitOnTimer listener;
  listener.host = host.get();
  Timer timer(&listener);
  timer.start(0.05);
  host->run();
  EXPECT_EQ(listener.runs, 1);
  // Direct-mode frames ran every 10 ms until the timer ran out.
  EXPECT_EQ(client.frame_times.size(), 5u);
}

// Counts its runs and calls the optional then hook after each one.
struct CountRuns : TimerListener {
  int runs = 0;
  std::function<void()> then;
  void on_timer(Timer*, int32_t) override {
    ++runs;
    if (then) then();
  }
};

// Setting dark twice is expected to act once. In the dark no frame runs, but the 1 s timer still
// fires and pushes a shift key. That input lights the display, so the first frame is preceded by
// set_dirty and on_display_lit and renders in full.
TEST_F(GameBaseTest, ADarkDisplayDrawsNothingTimersRunAndInputLightsIt) {
  enter_direct_mode();
  client.redraws_wanted = 1000;
  host->set_display_dark(true);
  host->set_display_dark(true);
  CountRuns listener;
  listener.then = [this] {
    EXPECT_TRUE(client.frame_times.empty()) << "no frame in the dark";
    display->push(key(EventType::key_down, vk::shift));
  };
  Timer timer(&listener);
  timer.start(1.0);
  client.calls.clear();
  run_until_frames(1);
  EXPECT_EQ(listener.runs, 1);
  EXPECT_FALSE(host->display_dark());
  EXPECT_EQ(display->frames, 1);
  EXPECT_EQ(client.calls, (std::vector<std::string>{"set_dirty", "on_display_lit", "life_cycle", "render"}))
      << "the first frame after the dark is drawn whole";
  host->set_display_dark(true);
  host->set_display_dark(false);
  EXPECT_EQ(client.calls.size(), 4u + 3u) << "dark, dirty, lit: each change once";
}

TEST_F(GameBaseTest, DirectFramesRestUntilTheNextEventOrTheQuietTime) {
  enter_direct_mode();
  // Two frames while something moves, then nothing is due for 2.5 s.
  client.on_frame = [this] {
    // From the second frame on, the client reports 2.5 s until anything is due.
    if (client.frame_times.size() == 2) client.quiet = 2.5;
    if (client.frame_times.size() == 4) host->quit();
  };
  const uint32_t start = display->now();
  host->run();
  EXPECT_EQ(display->timed_waits, (std::vector<uint32_t>{2500, 2500, 2500})) << "the last one finds the quit";
  // The clock advances by one 10 ms frame step and two 2500 ms rests.
  EXPECT_EQ(display->now() - start, 10u + 2500 + 2500);
  // Resting is not frame time: the frame after a rest is as long as the one before it.
  EXPECT_EQ(client.frame_times, (std::vector<double>{0.001, 0.01, 0.01, 0.01}));
}

// With nothing due, the host waits without a timeout until the 50 ms timer wakes it, so only one
// frame runs. With the pointer held down, frames keep the 10 ms pace and make no timed waits.
TEST_F(GameBaseTest, TimersAndInputWakeRestingFrames) {
  enter_direct_mode();
  client.quiet = kNothingDue;
  QuitOnTimer listener;
  listener.host = host.get();
  Timer timer(&listener);
  timer.start(0.05);
  const uint32_t start = display->now();
  host->run();
  EXPECT_EQ(listener.runs, 1);
  EXPECT_EQ(display->now() - start, 50u);
  EXPECT_EQ(client.frame_times.size(), 1u) << "one frame, then rest until the timer";
  ASSERT_FALSE(display->timed_waits.empty());
  EXPECT_EQ(display->timed_waits[0], platform::kWaitForever);

  // While the pointer is down frames run every 10 ms, whatever the client says.
  host->dispatch(pointer(EventType::pointer_down, 10, 20));
  display->timed_waits.clear();
  client.frame_times.clear();
  run_until_frames(3);
  EXPECT_EQ(client.frame_times, (std::vector<double>{0.001, 0.01, 0.01}));
  EXPECT_TRUE(display->timed_waits.empty());
}

// The window-mode rest is tried in two cases. When nothing is due, a 1 s timer wakes the loop, and
// the second frame comes 1000 ms after the first. With a quiet time of 0.5 s and no timer, it
// comes after 500 ms plus one 40 ms tick.
TEST_F(GameBaseTest, AWindowAtRestStopsRepaintingUntilAnEventOrItsQuietTime) {
  struct Case {
    double quiet;
    uint32_t timer_ms;  // a timer that wakes the loop, 0 for none
    uint32_t between_frames_ms;
  };
  for (const Case c : {Case{kNothingDue, 1000, 1000}, Case{0.5, 0, 500 + 40}}) {
    // The host is destroyed before the client is replaced, because the host holds a reference to
    // the client; SetUp then builds a fresh host and display for this case.
    host.reset();
    client = RecordingClient();
    SetUp();
    host->use_window_mode(false);
    client.quiet = c.quiet;
    CountRuns listener;
    Timer timer(&listener);
    if (c.timer_ms) timer.start(c.timer_ms / 1000.0);
    std::vector<uint32_t> frame_clock;
    client.on_frame = [&] {
      frame_clock.push_back(display->now());
      // At the first frame the frame timer is still running; only after it does the host rest.
      if (frame_clock.size() == 1) EXPECT_TRUE(display->timer_interval(platform::TimerId::frame));
      if (frame_clock.size() == 2) host->quit();
    };
    host->run();
    ASSERT_EQ(frame_clock.size(), 2u);
    EXPECT_EQ(frame_clock[1] - frame_clock[0], c.between_frames_ms);
    EXPECT_EQ(client.frame_times, (std::vector<double>{0.04, 0.04})) << "the timer starts afresh";
    EXPECT_EQ(client.renders.size(), 1u) << "the first tick's paint; the second one's never came";
  }
}

}  // namespace

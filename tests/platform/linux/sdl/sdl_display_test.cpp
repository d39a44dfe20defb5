// The real SDL window, headless on SDL's offscreen driver; the tests of real
// X11 input run on a private Xvfb.
#include "platform/linux/sdl/sdl_display.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/end_requests.h"
#include "platform/virtual_keys.h"
#include "support/scoped_env.h"
#include "support/test_paths.h"
#include "support/xvfb_server.h"

namespace {

using platform::Event;
using platform::EventType;

// Opens a 64 x 48 SDL display before each test and gives helpers to wait for events and to show
// the window under X11.
class SdlDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 0 overwrite flag keeps any SDL_VIDEODRIVER already set in the environment, so offscreen
    // is only the default.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::DisplayOptions options;
    options.width = 64;
    options.height = 48;
    options.title = u"test";
    display = platform::sdl::SdlDisplay::open(options);
    ASSERT_TRUE(display);
  }
  // Waits for the next event of `type`, dropping others; false after ~2 s.
  bool next(EventType type, Event& event) {
    // 2000 rounds of a 1 ms delay give the limit of about 2 s; events of other types are consumed
    // here and lost to later calls.
    for (int i = 0; i < 2000; ++i) {
      while (display->poll(event)) {
        if (event.type == type) return true;
      }
      SDL_Delay(1);
    }
    return false;
  }
  // Shows the window on a real X11 display that xdotool can drive, empties
  // the queue and gives the window's position; false elsewhere.
  bool show_on_x11(int& x, int& y) {
    const char* driver = SDL_GetCurrentVideoDriver();
    // The helper gives up unless SDL runs the x11 driver and xdotool is found on the PATH; callers
    // then fail with their own message.
    if (!driver || std::string(driver) != "x11" || std::system("command -v xdotool > /dev/null") != 0) return false;
    platform::FrameBuffer frame;
    // Drawing one frame shows the window, and the 200 ms pause gives it time to appear before the
    // queued window events are drained, so next() only sees the input xdotool sends.
    if (!display->begin_frame(64, 48, frame)) return false;
    display->end_frame();
    SDL_Delay(200);
    Event event;
    while (display->poll(event)) {
    }
    // The window's screen position is used to aim the xdotool pointer in window-relative pixels.
    SDL_GetWindowPosition(display->window(), &x, &y);
    return true;
  }
  std::unique_ptr<platform::sdl::SdlDisplay> display;
};

// Draws a frame of 64 x 48 pixels, red on the left half and blue on the right.
void draw_red_and_blue(platform::sdl::SdlDisplay& display) {
  platform::DirectDisplayInfo direct;
  ASSERT_TRUE(display.open_direct(0, direct));
  EXPECT_EQ(direct.width, 64);
  EXPECT_EQ(direct.height, 48);
  platform::FrameBuffer frame;
  ASSERT_TRUE(display.begin_frame(64, 48, frame));
  ASSERT_NE(frame.pixels, nullptr);
  EXPECT_GE(frame.pitch, 64 * 2);
  // begin_frame refuses a second frame until end_frame closes the open one.
  EXPECT_FALSE(display.begin_frame(64, 48, frame)) << "a second frame while one is drawn";
  for (int y = 0; y < 48; ++y) {
    // Rows lie pitch bytes apart and the pitch may exceed 128 bytes, so each row is addressed
    // through a byte pointer; 0xF800 and 0x001F are full red and full blue in RGB565.
    uint16_t* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(frame.pixels) + y * frame.pitch);
    for (int x = 0; x < 64; ++x) row[x] = x < 32 ? 0xF800 : 0x001F;
  }
  display.end_frame();
  EXPECT_TRUE(SDL_GetWindowFlags(display.window()) & SDL_WINDOW_SHOWN);
}

TEST_F(SdlDisplayTest, AFrameIsDrawnAndShownWithNoScreenToShowItOn) {
  draw_red_and_blue(*display);
  // The frame reaches the window without an SDL renderer attached to it.
  EXPECT_EQ(SDL_GetRenderer(display->window()), nullptr) << "no renderer holds a copy of the screen";
}

// The offscreen driver saves each frame its window shows as a picture in the
// folder the program runs in, when asked to.
class SdlDisplaySavingFrames : public SdlDisplayTest {
 protected:
  void SetUp() override {
    // Member initialisers run before SetUp, so the old directory is saved and the save variable is
    // set before the chdir, and the display opens inside the temporary folder.
    ASSERT_EQ(chdir(folder_.path().c_str()), 0);
    SdlDisplayTest::SetUp();
  }
  void TearDown() override {
    // The display is closed before the working directory is restored.
    display.reset();
    std::filesystem::current_path(before_);
  }
  std::filesystem::path before_ = std::filesystem::current_path();
  ScopedEnv save_frames_{"SDL_VIDEO_OFFSCREEN_SAVE_FRAMES", "1"};
  TempDir folder_;
};

TEST_F(SdlDisplaySavingFrames, TheFrameReachesTheWindowsSurface) {
  draw_red_and_blue(*display);
  std::vector<std::filesystem::path> saved;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) saved.push_back(entry.path());
  // Exactly one frame was drawn, so exactly one picture is expected.
  ASSERT_EQ(saved.size(), 1u);
  SDL_Surface* picture = SDL_LoadBMP(saved[0].c_str());
  ASSERT_NE(picture, nullptr) << SDL_GetError();
  // Converting to RGB888 lets each pixel be read as a 32-bit word and masked to its 24 colour
  // bits.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(picture);
  ASSERT_NE(rgb, nullptr);
  ASSERT_EQ(rgb->w, 64);
  ASSERT_EQ(rgb->h, 48);
  const auto pixel = [&](int x, int y) {
    return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch + x * 4) &
           0xFFFFFF;
  };
  // The corner pixels of each half check both colours and the split at column 32.
  EXPECT_EQ(pixel(0, 0), 0xFF0000u);
  EXPECT_EQ(pixel(31, 47), 0xFF0000u);
  EXPECT_EQ(pixel(32, 0), 0x0000FFu);
  EXPECT_EQ(pixel(63, 47), 0x0000FFu);
  SDL_FreeSurface(rgb);
}

TEST_F(SdlDisplayTest, EmulatedScreenShowsTheClientAreaInsideIt) {
  // The client area starts 10 pixels down, so a click at (5, 15) in the window reaches the program
  // as (5, 5).
  display->place_window(platform::Rect{0, 10, 64, 28}, false);
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 5;
  click.button.y = 15;
  SDL_PushEvent(&click);
  Event event;
  ASSERT_TRUE(next(EventType::pointer_down, event));
  EXPECT_EQ(event.x, 5);
  EXPECT_EQ(event.y, 5);  // client coordinates
  // The emulated screen reports the whole 64 x 48 window at 96 dpi.
  DisplayInfo info = display->read_display_info();
  EXPECT_EQ(info.screen_width, 64);
  EXPECT_EQ(info.screen_height, 48);
  EXPECT_EQ(info.dpi, 96);
}

TEST_F(SdlDisplayTest, TextInputIsOnOnlyWhileAFieldIsEdited) {
  EXPECT_FALSE(SDL_IsTextInputActive()) << "no on-screen keyboard over the launcher";
  display->set_text_input_rect(platform::Rect{4, 4, 40, 12});
  EXPECT_TRUE(SDL_IsTextInputActive());
  display->show_input_panel(false);
  EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(SdlDisplayTest, KeysAndTextBecomeEvents) {
  display->set_text_input_rect(platform::Rect{4, 4, 40, 12});  // a field is edited
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  // A nonzero repeat field comes through as event.repeat.
  key.key.repeat = 1;
  SDL_PushEvent(&key);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "\xC3\xA9\xF0\x9F\x98\x80");  // U+00E9 and U+1F600
  SDL_PushEvent(&text);
  Event event;
  ASSERT_TRUE(next(EventType::key_down, event));
  EXPECT_EQ(event.virtual_key, vk::escape);
  EXPECT_TRUE(event.repeat);
  ASSERT_TRUE(next(EventType::text, event));
  // The UTF-8 text comes out as UTF-16, where U+1F600 takes two code units.
  EXPECT_EQ(event.text, u"\u00E9\U0001F600");
}

TEST_F(SdlDisplayTest, WakeUpsFromOtherThreadsAndTimerTicksArrive) {
  // The worker is joined before wait, so the wake is already queued and wait returns at once.
  std::thread worker([this] { display->post(platform::WakeKind::command_line); });
  worker.join();
  Event event;
  display->wait(event);
  EXPECT_EQ(event.type, EventType::wake);
  EXPECT_EQ(event.wake, platform::WakeKind::command_line);

  display->set_timer(platform::TimerId::scheduler, 5);
  ASSERT_TRUE(next(EventType::timer, event));
  EXPECT_EQ(event.timer, platform::TimerId::scheduler);
  display->kill_timer(platform::TimerId::scheduler);
  // 20 ms after kill_timer, several 5 ms periods have passed; any timer event still queued means
  // the timer was not stopped.
  SDL_Delay(20);
  while (display->poll(event)) EXPECT_NE(event.type, EventType::timer) << "a tick after kill_timer";
}

TEST_F(SdlDisplayTest, AWaitEndsWithAnEventATimerTickOrItsTimeLimit) {
  Event event;
  uint32_t start = display->now();
  // With nothing queued, wait_up_to returns false only after its full 30 ms.
  EXPECT_FALSE(display->wait_up_to(event, 30));
  EXPECT_GE(display->now() - start, 30u);

  display->set_timer(platform::TimerId::frame, 20);
  start = display->now();
  // The 20 ms timer ends the wait long before its 5000 ms limit, and not before 20 ms.
  ASSERT_TRUE(display->wait_up_to(event, 5000));
  EXPECT_EQ(event.type, EventType::timer);
  EXPECT_EQ(event.timer, platform::TimerId::frame);
  EXPECT_GE(display->now() - start, 20u);
  display->kill_timer(platform::TimerId::frame);

  std::thread worker([this] {
    SDL_Delay(20);
    display->post(platform::WakeKind::actives);
  });
  display->wait(event);
  worker.join();
  EXPECT_EQ(event.type, EventType::wake);
}

// The program's own handlers turn the signal into a quit, as the window host
// sets them up.
TEST_F(SdlDisplayTest, TerminationEndsAWaitWithAQuitEvent) {
  platform::watch_end_requests();
  platform::set_end_request_action([this] { display->post_quit(); });
  const pthread_t waiter = pthread_self();
  std::thread worker([waiter] {
    SDL_Delay(20);
    // SIGTERM goes to the test's own thread, which is blocked in wait_up_to, and the end-request
    // action turns it into a quit event.
    pthread_kill(waiter, SIGTERM);
  });
  Event event;
  const bool taken = display->wait_up_to(event, 10000);
  worker.join();
  // The action is cleared before any ASSERT can return, so the lambda holding this fixture does
  // not stay installed.
  platform::set_end_request_action(nullptr);
  ASSERT_TRUE(taken);
  EXPECT_EQ(event.type, EventType::quit);
}

TEST_F(SdlDisplayTest, WaitingForACompletionLeavesOtherEventsQueued) {
  display->post(platform::WakeKind::command_line);
  std::thread worker([this] {
    SDL_Delay(10);
    display->post(platform::WakeKind::actives);
  });
  // wait_for returns on the actives wake and leaves the earlier command_line wake queued; once a
  // quit is queued it returns false.
  EXPECT_TRUE(display->wait_for(platform::WakeKind::actives));
  worker.join();
  Event event;
  ASSERT_TRUE(next(EventType::wake, event));
  EXPECT_EQ(event.wake, platform::WakeKind::command_line);
  display->post_quit();
  EXPECT_FALSE(display->wait_for(platform::WakeKind::actives));
}

TEST_F(SdlDisplayTest, ScreenCaptureHasTheAskedSize) {
  std::vector<uint16_t> picture = display->capture_screen(64, 48);
  EXPECT_EQ(picture.size(), 64u * 48u);
}

// While one display is open, open_display returns null; resetting the first display frees the slot
// for the next one.
TEST(SdlDisplayOpen, OnlyOneDisplayAtATime) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  platform::DisplayOptions options;
  auto first = platform::open_display(options);
  ASSERT_TRUE(first);
  EXPECT_FALSE(platform::open_display(options));
  first.reset();
  EXPECT_TRUE(platform::open_display(options));
}

// Real X11 input through xdotool, on a private Xvfb.
class SdlDisplayOnX11 : public SdlDisplayTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.started()) << "Xvfb did not start";
    // The private server is entered before the base SetUp opens the display.
    server_.enter();
    SdlDisplayTest::SetUp();
  }
  // The window goes before its server.
  void TearDown() override { display.reset(); }

  // Derived members are destroyed before the base's display, so TearDown resets the display while
  // the server is still running.
  XvfbServer server_;
};

TEST_F(SdlDisplayOnX11, PressDraggedOutOfTheWindowIsReleasedOutside) {
  int x = 0;
  int y = 0;
  ASSERT_TRUE(show_on_x11(x, y)) << "needs the x11 driver and xdotool";
  Event event;
  // The press lands at (10, 12) inside the window, and the release comes 30 pixels left of the
  // window's edge.
  std::string command = "xdotool mousemove " + std::to_string(x + 10) + " " + std::to_string(y + 12) +
                        " mousedown 1 mousemove " + std::to_string(x - 30) + " " + std::to_string(y + 12) +
                        " mouseup 1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_TRUE(next(EventType::pointer_down, event));
  EXPECT_EQ(event.x, 10);
  EXPECT_EQ(event.y, 12);
  // Capturing the pointer after the press keeps the outside release reported, in window
  // coordinates, with x at -30.
  display->capture_pointer(true);
  ASSERT_TRUE(next(EventType::pointer_up, event));
  EXPECT_EQ(event.x, -30);
  EXPECT_EQ(event.y, 12);
  display->capture_pointer(false);
}

TEST_F(SdlDisplayOnX11, TheFrameIsOnTheScreen) {
  draw_red_and_blue(*display);
  SDL_Delay(200);
  const std::vector<uint16_t> screen = display->capture_screen(64, 48);
  ASSERT_EQ(screen.size(), 64u * 48u);
  // Read back from the X11 screen, the top-left pixel is the red half and the bottom-right pixel
  // the blue half.
  EXPECT_EQ(screen[0], 0xF800);
  EXPECT_EQ(screen[64 * 48 - 1], 0x001F);
}

TEST_F(SdlDisplayOnX11, RealKeysAndTyping) {
  int x = 0;
  int y = 0;
  ASSERT_TRUE(show_on_x11(x, y)) << "needs the x11 driver and xdotool";
  // Without an edited field, typing q would give no text event.
  display->set_text_input_rect(platform::Rect{4, 4, 40, 12});  // typed text flows while a field is edited
  std::string command = "xdotool mousemove " + std::to_string(x + 5) + " " + std::to_string(y + 5) +
                        " key Escape key F1 type q";
  ASSERT_EQ(std::system(command.c_str()), 0);
  Event event;
  // The events come in the order xdotool sent them: Escape, then F1, then the text q.
  ASSERT_TRUE(next(EventType::key_down, event));
  EXPECT_EQ(event.virtual_key, vk::escape);
  ASSERT_TRUE(next(EventType::key_down, event));
  EXPECT_EQ(event.virtual_key, vk::f1);
  ASSERT_TRUE(next(EventType::text, event));
  EXPECT_EQ(event.text, u"q");
}

}  // namespace

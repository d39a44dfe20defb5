// Frames through shared memory on a headless sway of the test's own: the
// compositor shows exactly what was drawn, in RGB565 and in XRGB8888, scaled
// where the canvas is smaller than the window, and again after a small
// change; the process holds no GL library and runs no GL thread; and pointer
// positions come in the frame's pixels on a screen of scale 2.
#include "platform/linux/wayland/shm_presenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/linux/sdl/sdl_display.h"
#include "support/eventually.h"
#include "support/sway_session.h"

// Last: its X11 headers define names that gtest uses.
#include <SDL_syswm.h>

namespace platform::wayland {
namespace {

constexpr int32_t kWidth = 480;  // the session's output
constexpr int32_t kHeight = 800;

uint16_t pattern(int32_t x, int32_t y) {
  return uint16_t((x * 32 / kWidth) << 11 | (y * 64 / kHeight) << 5 | ((x + y) & 31));
}

uint16_t& pixel(const FrameBuffer& frame, int32_t x, int32_t y) {
  return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(frame.pixels) + size_t(y) * size_t(frame.pitch))[x];
}

std::string read_all(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ShmPresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sway_.started()) << sway_.failure();
    sway_.enter();
    open_display();
  }
  void open_display() {
    display_.reset();
    DisplayOptions options;
    options.full_screen = true;
    options.title = u"presenter";
    display_ = sdl::SdlDisplay::open(options);
    ASSERT_TRUE(display_);
  }

  // Whether the screen comes to show `expected` (kWidth x kHeight, row by
  // row) while SDL's events are handled.
  bool screen_shows(const std::vector<uint16_t>& expected) {
    return eventually_within(
        [&] {
          Event event;
          while (display_->poll(event)) {
          }
          const std::optional<Png565> shot = sway_.screenshot();
          return shot && shot->width == kWidth && shot->height == kHeight && shot->pixels == expected;
        },
        5000);
  }

  SwaySession sway_;
  std::unique_ptr<sdl::SdlDisplay> display_;
};

TEST_F(ShmPresenterTest, DisplayFramesReachTheScreenAsDrawnWithoutGl) {
  DirectDisplayInfo direct;
  ASSERT_TRUE(display_->open_direct(0, direct));
  ASSERT_EQ(std::make_pair(direct.width, direct.height), std::make_pair(kWidth, kHeight));
  std::vector<uint16_t> expected(size_t(kWidth) * size_t(kHeight));
  FrameBuffer frame;
  ASSERT_TRUE(display_->begin_frame(kWidth, kHeight, frame));
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) pixel(frame, x, y) = expected[size_t(y * kWidth + x)] = pattern(x, y);
  display_->end_frame();
  EXPECT_TRUE(screen_shows(expected));

  // The next frame starts from the last one, as a texture would; a small
  // change reaches the screen.
  ASSERT_TRUE(display_->begin_frame(kWidth, kHeight, frame));
  EXPECT_EQ(pixel(frame, 7, 9), pattern(7, 9));
  for (int32_t y = 300; y < 310; ++y)
    for (int32_t x = 200; x < 212; ++x) pixel(frame, x, y) = expected[size_t(y * kWidth + x)] = 0xFFFF;
  display_->end_frame();
  EXPECT_TRUE(screen_shows(expected));

  const std::string maps = read_all("/proc/self/maps");
  for (const char* gl : {"libEGL", "libGL", "mesa", "_dri.so", "libgallium", "llvmpipe"})
    EXPECT_EQ(maps.find(gl), std::string::npos) << gl << " is mapped";
  for (const auto& thread : std::filesystem::directory_iterator("/proc/self/task"))
    EXPECT_EQ(read_all(thread.path() / "comm").find("llvmpipe"), std::string::npos);
}

TEST_F(ShmPresenterTest, EitherFormatShowsAScaledCanvas) {
  // The display's own first frame maps the window.
  FrameBuffer frame;
  ASSERT_TRUE(display_->begin_frame(kWidth, kHeight, frame));
  display_->end_frame();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(display_->window(), &info));
  // A canvas of half the size fills the window, each pixel doubled.
  const FrameGeometry geometry{kWidth, kHeight, kWidth / 2, kHeight / 2, Rect{0, 0, kWidth / 2, kHeight / 2}};
  std::vector<uint16_t> expected(size_t(kWidth) * size_t(kHeight));
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) expected[size_t(y * kWidth + x)] = pattern(x / 2 * 2, y / 2 * 2);
  for (const auto& [prefer_16_bit, format] :
       {std::make_pair(true, PixelFormat::rgb565), std::make_pair(false, PixelFormat::xrgb8888)}) {
    SCOPED_TRACE(prefer_16_bit ? "RGB565" : "XRGB8888");
    std::unique_ptr<ShmPresenter> presenter =
        ShmPresenter::start(info.info.wl.display, info.info.wl.surface, kWidth, kHeight, prefer_16_bit);
    ASSERT_TRUE(presenter);
    EXPECT_EQ(presenter->format(), format);
    ASSERT_TRUE(presenter->begin(geometry, kWidth / 2, kHeight / 2, frame));
    for (int32_t y = 0; y < kHeight / 2; ++y)
      for (int32_t x = 0; x < kWidth / 2; ++x) pixel(frame, x, y) = pattern(x * 2, y * 2);
    presenter->present();
    EXPECT_TRUE(screen_shows(expected));
    // Black first: the next presenter's frame must be seen to arrive.
    ASSERT_TRUE(presenter->begin(geometry, kWidth / 2, kHeight / 2, frame));
    for (int32_t y = 0; y < kHeight / 2; ++y)
      for (int32_t x = 0; x < kWidth / 2; ++x) pixel(frame, x, y) = 0;
    presenter->present();
    EXPECT_TRUE(screen_shows(std::vector<uint16_t>(expected.size(), 0)));
  }
}

TEST_F(ShmPresenterTest, PointerPositionsComeInFramePixelsAtScaleTwo) {
  ASSERT_NE(sway_.swaymsg({"output", "HEADLESS-1", "scale", "2"}), "");
  open_display();
  FrameBuffer frame;
  ASSERT_TRUE(display_->begin_frame(kWidth, kHeight, frame));
  display_->end_frame();
  // The window is half the screen's pixels in points, its buffer all of them.
  ASSERT_TRUE(eventually_within([&] {
    Event event;
    while (display_->poll(event)) {
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(display_->window(), &width, &height);
    return width == kWidth / 2 && height == kHeight / 2;
  }));
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.windowID = SDL_GetWindowID(display_->window());
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 100;
  press.button.y = 150;
  ASSERT_EQ(SDL_PushEvent(&press), 1);
  Event event;
  ASSERT_TRUE(eventually_within([&] { return display_->poll(event) && event.type == EventType::pointer_down; }));
  EXPECT_EQ(std::make_pair(event.x, event.y), std::make_pair(200, 300));
}

}  // namespace
}  // namespace platform::wayland

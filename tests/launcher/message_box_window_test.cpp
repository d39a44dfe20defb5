// The launcher's message boxes in a real window on a private Xvfb server:
// drawn by the launcher itself, with its own fonts, so that the Russian line
// and the wrapped long lines come out the same in every locale; answered by
// a click on OK, or ended in order by SIGTERM.
#include <gtest/gtest.h>

#include <signal.h>

#include "app/client_area.h"
#include "app/message_box.h"
#include "gfx/pixel_buffer.h"
#include "gfx/render_surface.h"
#include "launcher/launcher_texts.h"
#include "launcher_process.h"
#include "platform/linux/sdl/screen_capture.h"
#include "support/xvfb_server.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 320;

class MessageBoxWindowTest : public ProgramFixture {
 protected:
  MessageBoxWindowTest() {
    server_.enter();
    xdg_.set_env("SDL_VIDEODRIVER", "x11");
  }

  // Neither skins nor languages: the box with the fixed text in two languages.
  LauncherProcess launch_broken(const char* locale) {
    fs::remove_all(app());
    make_app();
    fs::remove(app() / "skins");
    fs::remove(app() / "english.lng");
    xdg_.set_env("LANG", locale);
    xdg_.set_env("LC_ALL", locale);
    return launch({"--size", std::to_string(kWidth) + "x" + std::to_string(kHeight)});
  }

  // The screen as the launcher's box should make it: the emulated phone
  // screen black, the client area between the task bar and the menu bar
  // holding the box.
  static std::vector<uint16_t> expected_screen() {
    const DisplayInfo screen{kWidth, kHeight, 0, 0, kWidth, kHeight, 0, 96};
    const DisplayInfo client = window_client_info(screen, false, true, std::nullopt);
    MessageBox box(kAppName, kNoSkinsText, 96);
    box.layout(Point(client.client_width, client.client_height));
    std::vector<uint16_t> pixels(size_t(kWidth) * kHeight, 0);
    PixelBuffer area(client.client_width, client.client_height, kWidth * 2,
                     pixels.data() + size_t(client.client_top) * kWidth + size_t(client.client_left));
    RenderSurface surface(area);
    box.draw(surface);
    return pixels;
  }

  static Point ok_button() {
    const DisplayInfo screen{kWidth, kHeight, 0, 0, kWidth, kHeight, 0, 96};
    const DisplayInfo client = window_client_info(screen, false, true, std::nullopt);
    MessageBox box(kAppName, kNoSkinsText, 96);
    box.layout(Point(client.client_width, client.client_height));
    return Point(client.client_left, client.client_top) + box.button_pos() +
           Point(box.button_size().x / 2, box.button_size().y / 2);
  }

  bool screen_shows(const std::vector<uint16_t>& expected) {
    return eventually([&] { return platform::sdl::capture_x11_root(0, 0, kWidth, kHeight) == expected; });
  }

  XvfbServer server_{std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24"};
};

TEST_F(MessageBoxWindowTest, RussianAndLongLinesAreDrawnAlikeInEveryLocaleAndOkEndsIt) {
  ASSERT_TRUE(server_.started()) << "Xvfb did not start";
  const std::vector<uint16_t> expected = expected_screen();
  for (const char* locale : {"C", "C.UTF-8", "ru_RU.UTF-8"}) {
    SCOPED_TRACE(locale);
    LauncherProcess launcher = launch_broken(locale);
    ASSERT_TRUE(screen_shows(expected)) << launcher.output();
    EXPECT_TRUE(launcher.running()) << "the box waits for its answer";
    const Point ok = ok_button();
    const std::string click = "xdotool mousemove " + std::to_string(ok.x) + " " + std::to_string(ok.y) + " click 1";
    ASSERT_EQ(std::system(click.c_str()), 0);
    EXPECT_EQ(launcher.wait(10), 0) << launcher.output();
  }
}

TEST_F(MessageBoxWindowTest, SigtermEndsTheBoxAndTheLauncherInOrder) {
  ASSERT_TRUE(server_.started()) << "Xvfb did not start";
  LauncherProcess launcher = launch_broken("C.UTF-8");
  ASSERT_TRUE(screen_shows(expected_screen())) << launcher.output();
  EXPECT_EQ(launcher.stop(SIGTERM), 0) << launcher.output();
}

}  // namespace

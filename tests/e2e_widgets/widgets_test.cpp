// Runs the widgets test program (widgets_app.cpp) as a separate process on
// SDL's offscreen driver with an input script: taps and a flick on the list,
// a menu opened, changed in place and closed, text typed into the search
// field; checks what it printed and pixels of its screenshots.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/png_writer.h"
#include "support/run_program.h"
#include "support/test_paths.h"

namespace {

// Runs the widgets program to its end; its standard output is what it reports.
ProgramRun run_widgets(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), VANTORO_FIXTURE_APP);
  return run_program(std::move(arguments));
}

class Screenshot {
 public:
  explicit Screenshot(const std::string& path) : image_(platform::read_png_565(path)) {}
  bool loaded() const { return image_.has_value(); }
  uint16_t at(int32_t x, int32_t y) const {
    if (!image_ || x >= image_->width || y >= image_->height) return 0xDEAD;
    return image_->pixels[size_t(y) * size_t(image_->width) + size_t(x)];
  }
  // The largest red level (0-31) in the rectangle: how bright the
  // brightest grey or white text in it is.
  int32_t brightest(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
    int32_t best = 0;
    for (int32_t y = y0; y < y1; ++y) {
      for (int32_t x = x0; x < x1; ++x) best = std::max<int32_t>(best, at(x, y) >> 11);
    }
    return best;
  }

 private:
  std::optional<platform::Png565> image_;
};

constexpr uint16_t kCheck = 0x07E0;      // #00FF00
constexpr uint16_t kPanel = 0x3186;      // #303030
constexpr uint16_t kRowNormal = 0x2108;  // #202040

TEST(WidgetsProgram, ListMenuAndEditFieldWorkUnderScriptedInput) {
  TempDir runtime, work;
  chmod(runtime.path().c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
  setenv("ASAN_OPTIONS", (asan.empty() ? "" : asan + ":").append("detect_leaks=0").c_str(), 1);
  auto file = [&](const std::string& name) { return (work.path() / name).string(); };

  // The menu panel (200 x 160) is centred: its rows start at y 104.
  write_bytes(work.path() / "input.txt",
              "frame_ms 40\n"
              "wait 3\n"
              "screenshot " + file("start.png") + "\n"
              "tap 100 60\n"
              "wait 2\n"
              "drag 120 240 120 60 4\n"
              "wait 100\n"
              "tap 100 60\n"
              "wait 2\n"
              "tap 120 300\n"
              "settle\n"
              "screenshot " + file("menu.png") + "\n"
              "tap 60 119\n"
              "wait 2\n"
              "screenshot " + file("checked.png") + "\n"
              "tap 60 149\n"
              "wait 2\n"
              "tap 60 179\n"
              "settle\n"
              "screenshot " + file("closed.png") + "\n"
              "tap 100 20\n"
              "text h\xC3\xA9llo \xF0\x9F\x98\x80\n"
              "key Backspace\n"
              "wait 2\n"
              "screenshot " + file("typed.png") + "\n");
  const ProgramRun run = run_widgets({"--size", "240x320", "--script", file("input.txt")});
  ASSERT_EQ(run.status, 0) << run.out;

  // A tap on the first row, then after the flick a row far down the list.
  std::smatch rows;
  ASSERT_TRUE(std::regex_search(run.out, rows, std::regex("^row 0\nrow (\\d+)\n"))) << run.out;
  EXPECT_GT(std::stoi(rows[1]), 10);
  const std::string rest = rows.suffix();
  EXPECT_EQ(rest,
            "menu Main\n"
            "menu Check\n"  // the disabled row asked nothing
            "menu Close\n"
            "text: h\ntext: h\xC3\xA9\ntext: h\xC3\xA9l\ntext: h\xC3\xA9ll\ntext: h\xC3\xA9llo\n"
            "text: h\xC3\xA9llo \ntext: h\xC3\xA9llo \xF0\x9F\x98\x80\n"
            "text: h\xC3\xA9llo \n");  // Backspace took the whole pair

  const Screenshot start(file("start.png"));
  ASSERT_TRUE(start.loaded());
  // The grey hint (#808080: red level 16) shows while the field is empty.
  EXPECT_EQ(start.brightest(10, 10, 230, 34), 16);
  EXPECT_EQ(start.at(230, 60), kRowNormal);

  const Screenshot menu(file("menu.png"));
  EXPECT_EQ(menu.at(30, 230), kPanel) << "below the last row of the panel";
  EXPECT_NE(menu.at(207, 119), kCheck);
  const Screenshot checked(file("checked.png"));
  EXPECT_EQ(checked.at(207, 119), kCheck) << "the page was refreshed in place";
  EXPECT_EQ(checked.at(30, 230), kPanel);

  const Screenshot closed(file("closed.png"));
  EXPECT_EQ(closed.at(230, 119), kRowNormal) << "the menu is gone, the screen at full brightness";

  const Screenshot typed(file("typed.png"));
  EXPECT_EQ(typed.brightest(10, 10, 230, 34), 31) << "white typed text";
}

}  // namespace

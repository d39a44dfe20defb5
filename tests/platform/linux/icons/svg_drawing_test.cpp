// SVG icons drawn by the SVG program: the same pixels as drawn here, none of
// the SVG libraries in this process, and a program that fails, answers
// nonsense or never answers costs one icon, not the caller.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/icon_theme.h"
#include "platform/linux/icons/svg_drawing.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

class SvgDrawing : public ::testing::Test {
 protected:
  // The icon is 16x16, with a red top half and a blue bottom half.
  SvgDrawing() {
    write_bytes(icon(), R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
                        R"(<rect width="16" height="8" fill="#ff0000"/><rect y="8" width="16" height="8" fill="#0000ff"/></svg>)");
  }
  // Setting the program back to an empty name keeps any test from passing its program on to the
  // next test.
  ~SvgDrawing() override { platform::draw_svg_in_program(""); }
  std::string icon() const { return (dir_.path() / "icon.svg").string(); }
  // A shell program of the test's own.
  std::string script(const std::string& name, const std::string& body) const {
    const fs::path path = dir_.path() / name;
    write_bytes(path, "#!/bin/sh\n" + body + "\n");
    // owner_all makes the script executable, so it can be started as a program.
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
  }
  TempDir dir_;
};

// A file the program cannot draw fails only that one icon, and the next icon is drawn again.
// librsvg must not appear in this process's memory map. After drawing is ended, drawing in-process
// must give identical pixels.
TEST_F(SvgDrawing, TheProgramDrawsWhatWouldBeDrawnHereWithoutTheLibrariesHere) {
  platform::draw_svg_in_program(VANTORO_SVG_PROGRAM);
  const std::optional<platform::RgbaImage> drawn = platform::load_icon_image(icon(), 24);
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->width, 24);
  EXPECT_FALSE(platform::load_icon_image((dir_.path() / "missing.svg").string(), 24)) << "a file it cannot draw";
  EXPECT_TRUE(platform::load_icon_image(icon(), 24)) << "and the next one again";
  EXPECT_EQ(read_bytes("/proc/self/maps").find("librsvg"), std::string::npos);
  platform::end_svg_drawing();
  const std::optional<platform::RgbaImage> here = platform::render_svg_here(icon(), 24);
  ASSERT_TRUE(here);
  EXPECT_EQ(drawn->pixels, here->pixels);
}

// The three cases cover a program that exits, one that echoes the request back, and one that never
// answers. Each costs only the one icon, within kSvgAnswerMs plus 2000 ms of slack. After each
// case the real program is set again and draws the next icon.
TEST_F(SvgDrawing, AProgramThatFailsCostsOneIconAndIsStartedAgain) {
  const struct {
    const char* what;
    std::string program;
  } cases[] = {
      {"ends at once", script("ends", "exit 0")},
      {"answers nonsense", script("echoes", "exec cat")},
      {"never answers", script("silent", "exec sleep 60")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::draw_svg_in_program(c.program);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(platform::load_icon_image(icon(), 16));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(platform::kSvgAnswerMs + 2000));
    platform::draw_svg_in_program(VANTORO_SVG_PROGRAM);
    EXPECT_TRUE(platform::load_icon_image(icon(), 16)) << "the real program draws the next one";
  }
}

TEST_F(SvgDrawing, WithoutItsProgramIconsAreDrawnHere) {
  // When the named program does not exist, the icon is still drawn in this process.
  platform::draw_svg_in_program((dir_.path() / "no-such-program").string());
  EXPECT_TRUE(platform::load_icon_image(icon(), 16));
}

}  // namespace

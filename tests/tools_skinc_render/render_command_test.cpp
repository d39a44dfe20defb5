/*
 * Runs vantoro-skinc --render on a skin and reads back the PNG it writes, checking laid-out pixels
 * at two dpi settings. It also checks the exit status and message for each failing argument list.
 * The fixture compiles its source in-process with compile_skin_source and writes test.skin into a
 * temporary directory, and each test passes that file to the tool.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/png_writer.h"
#include "skin/compiler/skin_source_compiler.h"
#include "support/run_program.h"
#include "support/test_paths.h"

namespace {

using Result = ProgramRun;

// Both the tool path and --render go in front of the caller's arguments.
Result render(std::vector<std::string> args) {
  args.insert(args.begin(), {VANTORO_BINARY_DIR "/bin/vantoro-skinc", "--render"});
  return run_program(std::move(args));
}

class RenderCommand : public ::testing::Test {
 protected:
  RenderCommand() {
    // Screen holds a red band anchored to the left edge, 4 design pixels wide, and a 2 by 2 blue
    // square anchored to the bottom right corner. Broken holds a child of kind gadget, which the
    // render must refuse with a message that begins "Broken: ".
    const char* source = R"(
node Screen {
  child color left {
    anchor_x = string "MIN_SIDE"
    design_size = point 4 0
    color = color #FF0000
  }
  child color corner {
    anchor_x = string "MAX_SIDE"
    anchor_y = string "MAX_SIDE"
    design_size = point 2 2
    color = color #0000FF
  }
}
node Broken {
  child gadget { }
}
)";
    SkinCompileResult compiled = compile_skin_source(source, "test.skinsrc");
    EXPECT_TRUE(compiled.ok()) << compiled.error;
    write_bytes(dir_ / "test.skin", std::string(compiled.bytes.begin(), compiled.bytes.end()));
  }
  std::string skin() const { return (dir_ / "test.skin").string(); }
  std::string out() const { return (dir_ / "out.png").string(); }
  TempDir dir_;
};

TEST_F(RenderCommand, WritesTheLaidOutNode) {
  const struct {
    const char* dpi;
    int32_t scale;
  } cases[] = {{"96", 1}, {"192", 2}};
  for (const auto& c : cases) {
    Result result = render({skin(), "Screen", "10x6", out(), "--dpi", c.dpi});
    ASSERT_EQ(result.status, 0) << result.err;
    auto png = platform::read_png_565(out());
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width, 10);
    ASSERT_EQ(png->height, 6);
    // Pixels are stored row by row, 10 per row, as 16-bit 565 values: red is 0xF800, blue is
    // 0x001F and black is 0.
    auto at = [&](int32_t x, int32_t y) { return png->pixels[size_t(y) * 10 + x]; };
    EXPECT_EQ(at(4 * c.scale - 1, 0), 0xF800) << c.dpi;  // the red band ends at its design width
    // The first column past the band is black: x 4 at 96 dpi, x 8 at 192.
    EXPECT_EQ(at(4 * c.scale, 0), 0x0000) << c.dpi;
    EXPECT_EQ(at(9, 5), 0x001F) << c.dpi;
    // This is the blue square's top left corner: (8, 4) at scale 1 and (6, 2) at scale 2.
    EXPECT_EQ(at(10 - 2 * c.scale, 6 - 2 * c.scale), 0x001F) << c.dpi;
  }
}

// Status 1 covers inputs that fail: a node that is not in the skin, a node of an unknown kind, a
// path that is not a skin, and an unreadable language file. Status 2 covers usage errors: a zero
// height, a missing output path, a dpi that is not a number, and an unknown option. Each case must
// also print its message fragment on standard error.
TEST_F(RenderCommand, FailuresSayWhy) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{skin(), "Nothing", "10x6", out()}, 1, "has no node Nothing"},
      {{skin(), "Broken", "10x6", out()}, 1, "Broken: "},
      {{out(), "Screen", "10x6", out()}, 1, "is not a skin"},
      {{skin(), "Screen", "10x6", out(), "--lang", skin() + ".missing"}, 1, "cannot read the language file"},
      {{skin(), "Screen", "10x0", out()}, 2, "WIDTHxHEIGHT"},
      {{skin(), "Screen", "10x6"}, 2, "needs a skin, a node name, a size and an output file"},
      {{skin(), "Screen", "10x6", out(), "--dpi", "many"}, 2, "--dpi needs a number"},
      {{skin(), "Screen", "10x6", out(), "--frames"}, 2, "unexpected argument --frames"},
  };
  for (const auto& c : cases) {
    Result result = render(c.args);
    EXPECT_EQ(result.status, c.status) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
}

}  // namespace

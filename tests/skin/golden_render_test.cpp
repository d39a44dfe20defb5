// Renders of small skins compared by a CRC-32 of their pixels with the
// figures in golden_renders.txt. When a look changes on purpose, regenerate
// the figures and review the change:
//   VANTORO_UPDATE_GOLDEN=1 build/tests/test_skin --gtest_filter='GoldenRender*'
// (this rewrites tests/skin/golden_renders.txt in the source tree; with
// VANTORO_GOLDEN_PNG=FOLDER the renders are also written there as PNG files
// to look at). Text is
// left out: its pixels depend on the installed fonts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/png_writer.h"
#include "widgets/button/button.h"
#include "widgets/check_box/check_box.h"
#include "widgets/progress/progress.h"
#include "skin_test_support.h"

namespace {

// Figures file that every comparison reads and every update run rewrites.
const std::string golden_file = std::string(VANTORO_TEST_DIR) + "/golden_renders.txt";

// Reflected CRC-32 with inverted start and end, taken row by row over each 16-bit pixel. Only the
// first size().x pixels of each row are fed in, so any row padding never affects the figure.
uint32_t crc32_of(const RenderSurface& surface) {
  uint32_t crc = 0xFFFFFFFF;
  for (int32_t y = 0; y < surface.size().y; ++y) {
    const uint16_t* row = surface.buffer()->row(y);
    for (int32_t x = 0; x < surface.size().x; ++x) {
      // Low byte before high byte, so the figure does not depend on the host's byte order.
      for (uint8_t byte : {uint8_t(row[x]), uint8_t(row[x] >> 8)}) {
        crc ^= byte;
        // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
      }
    }
  }
  return ~crc;
}

// Skips empty lines and lines starting with #. Every other line is a name and a hexadecimal CRC,
// and a later line with the same name replaces an earlier one. A file that cannot be opened gives
// an empty map.
std::map<std::string, uint32_t> read_golden() {
  std::map<std::string, uint32_t> figures;
  std::ifstream in(golden_file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name;
    uint32_t crc = 0;
    // If the CRC field does not parse, the name is stored with 0.
    fields >> name >> std::hex >> crc;
    figures[name] = crc;
  }
  return figures;
}

// Rereads every figure, replaces one, and rewrites the whole file in name order, so updating one
// test keeps the other tests' figures.
void write_golden(const std::string& name, uint32_t crc) {
  auto figures = read_golden();
  figures[name] = crc;
  std::ofstream out(golden_file, std::ios::trunc);
  out << "# CRC-32 of the pixels of each render in golden_render_test.cpp; see there to regenerate.\n";
  for (const auto& [key, value] : figures) out << key << " " << std::hex << value << "\n";
}

// A 12 x 12 frame: a 3-pixel opaque border in a gradient, a translucent
// middle, transparent corners.
uint16_t frame_pixel(int32_t x, int32_t y) {
  if ((x == 0 || x == 11) && (y == 0 || y == 11)) return 0xF81F;
  // Border pixels vary with x and y, so a wrong source rectangle or stretch changes the figure.
  if (x < 3 || y < 3 || x > 8 || y > 8) return static_cast<uint16_t>((x * 0x0800 + y * 0x0041) | 0x0020);
  return static_cast<uint16_t>(0x4208 & ~0x0020);
}

class GoldenRender : public SkinTest {
 protected:
  // The surface is filled with a fixed colour before painting, so translucent pixels blend over a
  // known background. If the PNG variable is set, the render is also saved. If the update variable
  // is set, the figure is recorded and no comparison is made.
  void render_and_compare(const std::string& name, Point size) {
    place(size);
    RenderSurface surface(size);
    surface.fill(Point(), size, Color(0x10, 0x20, 0x30));
    form_.paint(surface, Point());
    const uint32_t crc = crc32_of(surface);
    if (const char* folder = std::getenv("VANTORO_GOLDEN_PNG")) {
      platform::write_png(std::string(folder) + "/" + name + ".png", size.x, size.y, surface.buffer()->pixels(),
                          static_cast<size_t>(surface.buffer()->pitch()));
    }
    if (std::getenv("VANTORO_UPDATE_GOLDEN")) {
      write_golden(name, crc);
      return;
    }
    const auto figures = read_golden();
    const auto expected = figures.find(name);
    // A name with no figure stops the test here until an update run records one.
    ASSERT_NE(expected, figures.end()) << "no figure for " << name << " in " << golden_file;
    EXPECT_EQ(crc, expected->second) << name << ": the render changed (see the top of this file)";
  }
};

// In the row, b has ratio 1 and takes the width left by a and c. In the column, faded takes the
// height the frame leaves. The yellow child is 30 by 30 and offset -5 inside a 10 by 10 clip, so
// only the clipped part shows.
TEST_F(GoldenRender, TablesImagesAndClip) {
  write_bitmap("frame", Point(12, 12), frame_pixel);
  build(R"(
node Screen {
  child color bg { color = color #203040 }
  child htable row {
    anchor_y = string "MIN_SIDE"
    design_size = point 0 10
    child color a { design_size = point 10 10 color = color #FF0000 }
    child color b { design_size = point 5 10 table_ratio = integer 1 color = color #00FF00 }
    child color c { design_size = point 10 10 color = color #0000FF }
  }
  child vtable column {
    anchor_x = string "MAX_SIDE"
    anchor_y = string "MAX_SIDE"
    border_max = point 2 2
    design_size = point 12 20
    child image frame { src = picture "frame" 0 0 12 12 inner 3 3 9 9 design_size = point 0 6 }
    child image faded { src = picture "frame" 0 0 12 12 alpha = integer 128 table_ratio = integer 1 }
  }
  child clip window {
    anchor_x = string "MIN_SIDE"
    anchor_y = string "MIN_SIDE"
    border_min = point 4 14
    design_size = point 10 10
    child color big {
      anchor_x = string "MIN_SIDE_NO_SIZE"
      anchor_y = string "MIN_SIDE_NO_SIZE"
      border_min = point -5 -5
      design_size = point 30 30
      color = color #FFFF00
    }
  }
}
)",
        u"Screen");
  render_and_compare("tables_images_clip", Point(48, 32));
}

TEST_F(GoldenRender, StatesAndCache) {
  write_bitmap("frame", Point(12, 12), frame_pixel);
  build(R"(
node Screen {
  child progress bar {
    anchor_y = string "MIN_SIDE"
    design_size = point 0 6
    child color "#line" { anchor_x = string "MIN_SIDE" color = color #00FF00 }
  }
  child button ok {
    anchor_x = string "MIN_SIDE"
    anchor_y = string "MIN_SIDE"
    border_min = point 2 8
    design_size = point 16 8
    child color "#normal" { color = color #0000FF }
    child color "#pressed" { color = color #FF0000 }
  }
  child checkbox box {
    anchor_x = string "MIN_SIDE"
    anchor_y = string "MIN_SIDE"
    border_min = point 20 8
    design_size = point 8 8
    child button "#state_0" { child color "#normal" { color = color #808080 } }
    child button "#state_1" { child color "#normal" { color = color #FFFFFF } }
  }
  child node group {
    cache = integer 1
    cache_alpha = integer 128
    anchor_x = string "MIN_SIDE"
    anchor_y = string "MIN_SIDE"
    border_min = point 2 18
    design_size = point 24 12
    child image picture { src = picture "frame" 0 0 12 12 inner 3 3 9 9 }
  }
}
)",
        u"Screen");
  // Laid out before the press so that the button, at border 2,8 and 16 by 8, spans 2 to 18 across
  // and 8 to 16 down; the point 4,10 falls inside it.
  place(Point(32, 32));
  form_.child_as<Progress>(u"bar").set_value(0.25);
  form_.on_pointer_button({4, 10, 0, 1, 0});  // holds the button
  form_.child_as<CheckBox>(u"box").set_state(1, false);
  render_and_compare("states_and_cache", Point(32, 32));
  // A second paint of an unchanged form draws the same pixels from the cache.
  RenderSurface again(Point(32, 32));
  again.fill(Point(), Point(32, 32), Color(0x10, 0x20, 0x30));
  form_.paint(again, Point());
  // Skipped on update runs, when the file is rewritten rather than checked.
  if (!std::getenv("VANTORO_UPDATE_GOLDEN")) {
    EXPECT_EQ(crc32_of(again), read_golden()["states_and_cache"]);
  }
}

}  // namespace

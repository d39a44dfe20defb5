// Where frames land in a window buffer that nothing scales for us: the canvas
// fitted with its aspect kept and centred, the frame on its target, and
// pointer positions taken back to the canvas.
#include "platform/linux/wayland/frame_placement.h"

#include <gtest/gtest.h>

namespace platform::wayland {
namespace {

TEST(FramePlacement, CanvasFitsTheBufferCentredWithItsAspectKept) {
  struct Case {
    FrameGeometry geometry;
    Rect canvas;
    Rect frame;
  };
  const Case cases[] = {
      // The screen's own size: one pixel each.
      {{480, 800, 480, 800, {0, 0, 480, 800}}, {0, 0, 480, 800}, {0, 0, 480, 800}},
      // Twice the size (a scale of 2): the frame doubles.
      {{960, 1600, 480, 800, {0, 0, 480, 800}}, {0, 0, 960, 1600}, {0, 0, 960, 1600}},
      // A wider window: bars left and right.
      {{800, 800, 480, 800, {0, 0, 480, 800}}, {160, 0, 480, 800}, {160, 0, 480, 800}},
      // A taller one (a tiled window): bars above and below, scaled down.
      {{476, 1000, 240, 320, {0, 0, 240, 320}}, {0, 182, 476, 635}, {0, 182, 476, 635}},
      // The client area inside an emulated screen keeps its place.
      {{480, 640, 240, 320, {0, 26, 240, 268}}, {0, 0, 480, 640}, {0, 52, 480, 536}},
      // A target reaching past the canvas is cut at the buffer.
      {{100, 100, 100, 100, {50, 50, 100, 100}}, {0, 0, 100, 100}, {50, 50, 50, 50}},
      // Nothing to place.
      {{0, 800, 480, 800, {0, 0, 480, 800}}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.geometry.buffer_width << "x" << c.geometry.buffer_height << " for "
                                    << c.geometry.canvas_width << "x" << c.geometry.canvas_height);
    EXPECT_EQ(fitted_canvas(c.geometry), c.canvas);
    EXPECT_EQ(frame_area(c.geometry), c.frame);
  }
}

TEST(FramePlacement, BufferPositionsMapBackOntoTheCanvas) {
  const FrameGeometry doubled{800, 800, 240, 320, {0, 0, 240, 320}};  // canvas at x 100, 600 wide
  const std::pair<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>> cases[] = {
      {{100, 0}, {0, 0}},
      {{399, 399}, {119, 159}},
      {{699, 799}, {239, 319}},
  };
  for (const auto& [in, out] : cases) {
    int32_t x = in.first;
    int32_t y = in.second;
    buffer_to_canvas(doubled, x, y);
    EXPECT_EQ(std::make_pair(x, y), out) << in.first << "," << in.second;
  }
}

}  // namespace
}  // namespace platform::wayland

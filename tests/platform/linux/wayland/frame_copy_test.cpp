// A 16-bit frame put into window buffers of either format, scaled by the
// nearest pixel, and the rectangle that changed between two buffers.
#include "platform/linux/wayland/frame_copy.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::wayland {
namespace {

// A packed test buffer with no row padding, whose rows lie width * sizeof(Pixel) bytes apart;
// rows() hands it to the functions under test as PixelRows.
template <typename Pixel>
struct Buffer {
  Buffer(int32_t width, int32_t height, PixelFormat format, Pixel fill = 0)
      : width(width), pixels(size_t(width) * size_t(height), fill), format(format) {}
  PixelRows rows() { return PixelRows{reinterpret_cast<uint8_t*>(pixels.data()), int32_t(width * sizeof(Pixel)), format}; }
  Pixel at(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  int32_t width;
  std::vector<Pixel> pixels;
  PixelFormat format;
};

TEST(FrameCopy, RgbFramesWidenToXrgbWithWhiteStayingWhite) {
  std::vector<uint16_t> frame = {0xFFFF, 0xF800, 0x07E0, 0x001F, 0x0000, 0x8410};
  Buffer<uint32_t> buffer(6, 1, PixelFormat::xrgb8888);
  // The pitch of 12 bytes is exactly 6 uint16_t pixels.
  put_frame(FrameBuffer{frame.data(), 6, 1, 12}, buffer.rows(), Rect{0, 0, 6, 1});
  // Each channel widens by repeating its top bits; for 0x8410, red 10000 becomes 0x84 and green
  // 100000 becomes 0x82, and all-ones stays 0xFF, so white stays white.
  EXPECT_EQ(buffer.pixels, (std::vector<uint32_t>{0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0x848284}));
}

TEST(FrameCopy, FramesLandOnTheirAreaScaledByTheNearestPixel) {
  // 2 x 2 frame, rows padded to 3 pixels.
  std::vector<uint16_t> frame = {1, 2, 0xEEEE, 3, 4, 0xEEEE};
  // The pitch of 6 bytes is 3 pixels, so the 0xEEEE padding pixel of each row must never be
  // copied.
  const FrameBuffer source{frame.data(), 2, 2, 6};
  Buffer<uint16_t> same(4, 3, PixelFormat::rgb565, 9);
  // A 2 x 2 target copies one to one at (1, 1) and leaves the fill value 9 everywhere else.
  put_frame(source, same.rows(), Rect{1, 1, 2, 2});
  EXPECT_EQ(same.pixels, (std::vector<uint16_t>{9, 9, 9, 9, 9, 1, 2, 9, 9, 3, 4, 9})) << "the rest is left alone";

  Buffer<uint16_t> doubled(4, 4, PixelFormat::rgb565);
  // A 4 x 4 target doubles each source pixel into a 2 x 2 block.
  put_frame(source, doubled.rows(), Rect{0, 0, 4, 4});
  EXPECT_EQ(doubled.pixels, (std::vector<uint16_t>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));

  // One row of three: the lower row's centre is nearer, the columns spread.
  Buffer<uint32_t> wide(3, 1, PixelFormat::xrgb8888);
  put_frame(source, wide.rows(), Rect{0, 0, 3, 1});
  // Only source row 1 (pixels 3 and 4) is used, and the three columns map to source columns 0, 1
  // and 1. Blue 00011 widens to 0x18, and 00100 widens to 0x21.
  EXPECT_EQ(wide.pixels, (std::vector<uint32_t>{0x18, 0x21, 0x21}));
}

TEST(FrameCopy, ChangedAreaBoundsEveryDifference) {
  Buffer<uint16_t> before(8, 6, PixelFormat::rgb565, 5);
  Buffer<uint16_t> now(8, 6, PixelFormat::rgb565, 5);
  const Rect whole{0, 0, 8, 6};
  // An empty Rect means no pixel differs.
  EXPECT_EQ(changed_area(now.rows(), before.rows(), whole), Rect{}) << "nothing changed";

  now.pixels[size_t(2 * 8 + 6)] = 7;  // (6, 2)
  EXPECT_EQ(changed_area(now.rows(), before.rows(), whole), (Rect{6, 2, 1, 1}));
  now.pixels[size_t(4 * 8 + 1)] = 7;  // (1, 4): rows between agree
  // The box holds (6, 2) and (1, 4): x runs from 1 to 6 (width 6) and y from 2 to 4 (height 3).
  EXPECT_EQ(changed_area(now.rows(), before.rows(), whole), (Rect{1, 2, 6, 3}));
  // An area starting at x 2 leaves out (1, 4), so only (6, 2) remains.
  EXPECT_EQ(changed_area(now.rows(), before.rows(), Rect{2, 0, 6, 6}), (Rect{6, 2, 1, 1})) << "only inside the area";

  Buffer<uint32_t> wide_before(3, 2, PixelFormat::xrgb8888);
  Buffer<uint32_t> wide_now(3, 2, PixelFormat::xrgb8888);
  wide_now.pixels[5] = 0x010000;
  // Index 5 in a 3-wide buffer is (2, 1), and a change in the red byte alone is enough to count.
  EXPECT_EQ(changed_area(wide_now.rows(), wide_before.rows(), Rect{0, 0, 3, 2}), (Rect{2, 1, 1, 1}));
}

}  // namespace
}  // namespace platform::wayland

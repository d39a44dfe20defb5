// Feeds arbitrary bytes to the 16-bit bitmap reader as a stream of records
// (as the icon cache reads them). Every accepted bitmap must write and read
// back unchanged, and, when small, draws as a nine-slice picture with bands
// taken from the input through every blitter kind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "empty_registry.h"
#include "gfx/alpha_level_blitter.h"
#include "gfx/blitters.h"
#include "gfx/bmp_565.h"
#include "gfx/clip_scope.h"
#include "base/memory_stream.h"
#include "gfx/picture.h"
#include "gfx/render_surface.h"

namespace {

// Only the first 2 × width bytes of each row are compared, two bytes per 16-bit pixel, so anything
// stored past a row's pixels does not count.
bool same(const PixelBuffer& a, const PixelBuffer& b) {
  if (a.size() != b.size()) return false;
  for (int32_t y = 0; y < a.height(); ++y)
    if (std::memcmp(a.row(y), b.row(y), 2 * static_cast<size_t>(a.width())) != 0) return false;
  return true;
}

// Input bytes as small numbers for the picture's bands and the drawing.
class Dice {
 public:
  Dice(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // Cycles through the input bytes, so any number of draws can be taken from a short input: with
  // byte 200 and below 97 the result is 6. An empty input or a bound of zero or less gives 0.
  int32_t next(int32_t below) {
    if (size_ == 0 || below <= 0) return 0;
    return data_[at_++ % size_] % below;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

void draw(std::unique_ptr<PixelBuffer> pixels, Dice& dice) {
  const Point size = pixels->size();
  Picture picture = Picture::from_buffer(std::move(pixels));
  picture.shift = static_cast<uint32_t>(dice.next(2));
  // Picks four band edges that never decrease and stay within the extent scaled by the shift. For
  // a width of 4 at shift 1, the scaled extent is 8 and a, b, c, d all fall in 0..8.
  auto axis = [&](int32_t extent, int32_t& a, int32_t& b, int32_t& c, int32_t& d) {
    const int32_t scaled = extent << picture.shift;
    a = dice.next(scaled + 1);
    b = a + dice.next(scaled - a + 1);
    c = b + dice.next(scaled - b + 1);
    d = c + dice.next(scaled - c + 1);
  };
  axis(size.x, picture.a.x, picture.b.x, picture.c.x, picture.d.x);
  axis(size.y, picture.a.y, picture.b.y, picture.c.y, picture.d.y);
  if (!picture.geometry_valid()) std::abort();

  RenderSurface target({97, 61});
  CopyBlitter copy;
  KeyedBlitter keyed;
  MarkChangedBlitter mark;
  AlphaLevelBlitter levels[] = {AlphaLevelBlitter(64), AlphaLevelBlitter(128), AlphaLevelBlitter(192),
                                AlphaLevelBlitter(256)};
  Blitter* blitters[] = {&copy, &keyed, &mark, &levels[0], &levels[1], &levels[2], &levels[3]};
  for (Blitter* blitter : blitters) {
    // Positions run from -40 to 99 and from -30 to 69, so pictures may start off the 97 × 61
    // target. Each clip corner is also taken from the input.
    const Point pos(dice.next(140) - 40, dice.next(100) - 30);
    const Point extent(dice.next(300), dice.next(200));
    ClipScope clip(target, {dice.next(97), dice.next(61)}, {dice.next(97), dice.next(61)});
    picture.draw(target, pos, extent, *blitter);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::set_registry_store(std::make_shared<EmptyRegistry>());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryStream in(std::string(reinterpret_cast<const char*>(data), size));
  Dice dice(data, size);
  // Records come one after another from the same stream, at most eight of them; the first refused
  // record ends the input.
  for (int record = 0; record < 8; ++record) {
    auto pixels = read_bmp_565(in);
    if (!pixels) break;
    if (pixels->width() > kMaxBitmapSide || pixels->height() > kMaxBitmapSide ||
        int64_t{pixels->width()} * pixels->height() > kMaxBitmapPixels)
      std::abort();
    MemoryStream out;
    if (!write_bmp_565(*pixels, out)) std::abort();
    MemoryStream back(out.bytes());
    auto again = read_bmp_565(back);
    // Bytes left over would mean the writer emits something the reader does not consume.
    if (!again || !same(*pixels, *again) || back.remaining() != 0) std::abort();
    // Only bitmaps of at most 4,096 pixels are drawn.
    if (int64_t{pixels->width()} * pixels->height() <= 64 * 64) draw(std::move(pixels), dice);
  }
  return 0;
}

// Pixel throughput on a 480 × 800 RGB565 target: our fills, blits, stretches
// and nine-slice drawing beside SDL2 and pixman doing the same work, and
// memset/memcpy of the same pixels as the physical limit. Every case reports
// pixels per second; after the run a table gives each of ours as a ratio to
// its peer and to the limit (medians of the repetitions).
//
// Pictures: "keyed art" is an icon-like shape (opaque disc with a translucent
// rim on the transparent key); "translucent art" is a panel with transparent
// rounded corners, a translucent body and bands of opaque glyph strokes 3
// pixels wide (short runs that go through the per-pixel kernels).
#include <SDL.h>
#include <benchmark/benchmark.h>

#ifdef VANTORO_HAVE_PIXMAN
#include <pixman.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gfx/blit.h"
#include "gfx/blitters.h"
#include "gfx/darken_fill.h"
#include "gfx/picture.h"
#include "gfx/pixel_runs.h"
#include "gfx/render_surface.h"
#include "gfx/solid_fill.h"

namespace {

// The target size; every case draws into a buffer of this size, and the table's screen limits copy
// or set this many pixels.
constexpr int32_t kWidth = 480, kHeight = 800;
// 480 × 800 = 384,000 pixels per full-screen pass. It is 64-bit so that count() can multiply it by
// the iteration count without overflowing.
constexpr int64_t kScreen = int64_t{kWidth} * kHeight;
// The art is centred on the screen: (480 − 240) / 2 = 120 and (800 − 320) / 2 = 240. The art
// therefore ends at x 360 and y 560, inside the target.
constexpr int32_t kArtW = 240, kArtH = 320;
constexpr Point kArtAt(120, 240);
// 7 × 11 = 77 icons of 64 × 64 per pass.
constexpr int32_t kIcon = 64, kIconColumns = 7, kIconRows = 11;
// The transparent key. It is shared by the art builders, the SDL colour key, and the pixman
// conversion, which turns it into a clear pixel.
constexpr uint16_t kKey = 0xF81F;

// Each case starts from a full-screen buffer holding a pattern that varies with x and y. The
// largest terms are 479 × 7 = 3353 and 799 × 13 = 10387, so their xor fits in 16 bits.
std::unique_ptr<PixelBuffer> screen() {
  auto b = PixelBuffer::create({kWidth, kHeight});
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) b->row(y)[x] = static_cast<uint16_t>((x * 7) ^ (y * 13));
  return b;
}

// An opaque disc with a one-pixel translucent rim on the key.
std::unique_ptr<PixelBuffer> keyed_art(int32_t w, int32_t h) {
  auto b = PixelBuffer::create({w, h});
  // The radius is 0.47 of the shorter side, measured after each axis is scaled to that side. For
  // 240 × 320 this gives r = 112.8 and y scaled by 0.75, so the shape is an ellipse about 150
  // pixels tall on each side of the centre. For a 64 × 64 icon, r = 30.08 around (31.5, 31.5).
  const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0, r = std::min(w, h) * 0.47;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const double d = std::hypot((x - cx) * std::min(w, h) / w, (y - cy) * std::min(w, h) / h);
      uint16_t p = kKey;
      // Pixels deeper than one pixel inside the edge are opaque, with a colour that varies by
      // column. The band d in [r − 1, r) is the rim, and everything else stays on the key.
      if (d < r - 1) p = static_cast<uint16_t>(0x4A69 | 0x20 | (x << 6));
      else if (d < r) p = 0x1082;  // translucent, pre-multiplied
      b->row(y)[x] = p;
    }
  return b;
}

// Rounded transparent corners, a translucent body, bands of glyph strokes.
std::unique_ptr<PixelBuffer> translucent_art(int32_t w, int32_t h) {
  auto b = PixelBuffer::create({w, h});
  constexpr int32_t radius = 12;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      // dx and dy are how far a pixel lies past the 12-pixel corner inset on each axis, and are
      // zero along the middle spans. Only pixels outside the circle in a corner become key. For
      // example, (0, 0) gives 12² + 12² = 288 > 144, so it is key, while (12, 0) gives exactly
      // 144, so it stays body.
      const int32_t dx = std::max({radius - x, x - (w - 1 - radius), 0});
      const int32_t dy = std::max({radius - y, y - (h - 1 - radius), 0});
      uint16_t p = 0x2104;  // translucent body
      if (dx * dx + dy * dy > radius * radius) p = kKey;
      else if ((y / 12) % 2 == 0 && y % 12 > 2 && x % 9 < 3 && x > 8 && x < w - 8) p = 0xFFFF;  // glyph stroke
      b->row(y)[x] = p;
    }
  return b;
}

// A 64 × 64 button frame: rounded transparent corners, opaque border and face.
Picture frame_picture() {
  auto b = PixelBuffer::create({64, 64});
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      // The corners have an 8-pixel radius: d2 > 64 is key. A ring where d2 is in (36, 64], plus a
      // 2-pixel outer edge, forms the border, and the rest is face.
      const int32_t dx = std::max({8 - x, x - 55, 0}), dy = std::max({8 - y, y - 55, 0});
      const int32_t d2 = dx * dx + dy * dy;
      b->row(y)[x] = d2 > 64 ? kKey : (d2 > 36 || x < 2 || y < 2 || x > 61 || y > 61) ? 0x0841 | 0x20 : 0xC638 | 0x20;
    }
  Picture p = Picture::from_buffer(std::move(b));
  p.b = {16, 16};
  p.c = {48, 48};
  return p;
}

Picture picture_of(std::unique_ptr<PixelBuffer> b) { return Picture::from_buffer(std::move(b)); }

// Where the 64 × 64 icons go: a grid over the screen.
std::vector<Point> icon_places() {
  // Icons step 68 across and 72 down from (4, 4). The last column starts at 412 and ends at 476,
  // and the last row starts at 724 and ends at 788. Every icon therefore lies inside the 480 × 800
  // target, which limit_memcpy_rows relies on because it does no clipping.
  std::vector<Point> places;
  for (int32_t r = 0; r < kIconRows; ++r)
    for (int32_t c = 0; c < kIconColumns; ++c) places.emplace_back(4 + c * 68, 4 + r * 72);
  return places;
}

// Reports pixels as items, so the framework derives items_per_second. RatioReporter reads that
// counter.
void count(benchmark::State& state, int64_t pixels) { state.SetItemsProcessed(state.iterations() * pixels); }

// ---- ours ------------------------------------------------------------------

void ours_fill_solid(benchmark::State& state) {
  // The surface is made from a size here. The darken case instead wraps a screen() buffer.
  RenderSurface s({kWidth, kHeight});
  SolidFill fill(uint16_t{0x1234});
  for (auto _ : state) {
    s.fill({0, 0}, s.size(), fill);
    // Makes the writes count as observed, so the fill loop cannot be dropped as dead stores.
    benchmark::ClobberMemory();
  }
  count(state, kScreen);
}
BENCHMARK(ours_fill_solid);

void ours_fill_darken8(benchmark::State& state) {
  auto pixels = screen();
  RenderSurface s(*pixels);
  // The table compares this fill with limit_memcpy_screen rather than memset, and has no peer for
  // it.
  DarkenFill fill(128);
  for (auto _ : state) {
    s.fill({0, 0}, s.size(), fill);
    benchmark::ClobberMemory();
  }
  count(state, kScreen);
}
BENCHMARK(ours_fill_darken8);

template <class B>
void ours_blit(benchmark::State& state, std::unique_ptr<PixelBuffer> art) {
  auto target = screen();
  B blitter;
  for (auto _ : state) {
    blit(*target, kArtAt.x, kArtAt.y, kArtW, kArtH, *art, 0, 0, {0, 0}, {kWidth, kHeight}, blitter);
    benchmark::ClobberMemory();
  }
  count(state, int64_t{kArtW} * kArtH);
}

template <class B>
void ours_draw(benchmark::State& state, Picture picture) {
  auto pixels = screen();
  RenderSurface target(*pixels);
  B blitter;
  for (auto _ : state) {
    picture.draw(target, kArtAt, picture.size(), blitter);
    benchmark::ClobberMemory();
  }
  count(state, int64_t{picture.size().x} * picture.size().y);
}

void ours_draw_icons_keyed(benchmark::State& state) {
  auto pixels = screen();
  RenderSurface target(*pixels);
  Picture icon = picture_of(keyed_art(kIcon, kIcon));
  const std::vector<Point> places = icon_places();
  KeyedBlitter keyed;
  for (auto _ : state) {
    for (Point at : places) icon.draw(target, at, {kIcon, kIcon}, keyed);
    benchmark::ClobberMemory();
  }
  // 77 icons × 4,096 pixels = 315,392 pixels per pass.
  count(state, int64_t{kIcon} * kIcon * static_cast<int64_t>(places.size()));
}
BENCHMARK(ours_draw_icons_keyed);

void ours_stretch(benchmark::State& state, int32_t source_height) {
  auto source = screen();
  RenderSurface from(Point(kArtW, source_height));
  // Copies the top-left kArtW × source_height of a screen pattern into the source surface. The
  // CopyBlitter made by make_unique lives until the end of this statement, which covers the call.
  blit(*from.buffer(), 0, 0, kArtW, source_height, *source, 0, 0, {0, 0}, {kArtW, source_height}, *std::make_unique<CopyBlitter>());
  RenderSurface target({kWidth, kHeight});
  CopyBlitter copy;
  for (auto _ : state) {
    // Stretches the source over the full target. For "general", 240 × 320 becomes 480 × 800, which
    // is 2× across and 2.5× down. For "exact_2x", 240 × 400 becomes exactly 2× on both axes.
    // Pixels are counted on the target side.
    from.draw_to_stretched(target, {0, 0}, {kWidth, kHeight}, copy);
    benchmark::ClobberMemory();
  }
  count(state, kScreen);
}
// The names set here are the keys that print_table looks up.
BENCHMARK_CAPTURE(ours_stretch, general, kArtH)->Name("ours_stretch_general");
BENCHMARK_CAPTURE(ours_stretch, exact_2x, kHeight / 2)->Name("ours_stretch_2x");

void ours_nine_slice(benchmark::State& state) {
  auto pixels = screen();
  RenderSurface target(*pixels);
  Picture frame = frame_picture();
  KeyedBlitter keyed;
  for (auto _ : state) {
    // A 64 × 64 frame is spread over a 480 × 100 band at y 300, so each pass counts 48,000 target
    // pixels.
    frame.draw(target, {0, 300}, {kWidth, 100}, keyed);
    benchmark::ClobberMemory();
  }
  count(state, int64_t{kWidth} * 100);
}
BENCHMARK(ours_nine_slice);

// Templates cannot go through the registration macros.
void register_picture_cases() {
  // Each lambda builds its art every time the framework calls the case. That work happens before
  // the timed loop, so it is not measured. The names must match those used in print_table.
  benchmark::RegisterBenchmark("ours_blit_copy", [](benchmark::State& s) { ours_blit<CopyBlitter>(s, keyed_art(kArtW, kArtH)); });
  benchmark::RegisterBenchmark("ours_blit_keyed_no_runs", [](benchmark::State& s) { ours_blit<KeyedBlitter>(s, keyed_art(kArtW, kArtH)); });
  benchmark::RegisterBenchmark("ours_draw_keyed", [](benchmark::State& s) { ours_draw<KeyedBlitter>(s, picture_of(keyed_art(kArtW, kArtH))); });
  benchmark::RegisterBenchmark("ours_draw_translucent25", [](benchmark::State& s) { ours_draw<Translucent25Blitter>(s, picture_of(translucent_art(kArtW, kArtH))); });
  benchmark::RegisterBenchmark("ours_draw_translucent50", [](benchmark::State& s) { ours_draw<Translucent50Blitter>(s, picture_of(translucent_art(kArtW, kArtH))); });
  benchmark::RegisterBenchmark("ours_draw_translucent75", [](benchmark::State& s) { ours_draw<Translucent75Blitter>(s, picture_of(translucent_art(kArtW, kArtH))); });
  benchmark::RegisterBenchmark("ours_blit_translucent50_no_runs", [](benchmark::State& s) { ours_blit<Translucent50Blitter>(s, translucent_art(kArtW, kArtH)); });
}

// What making a picture costs beyond its pixels: the runs of a full-screen
// background, once per picture file loaded.
void ours_picture_runs_screen(benchmark::State& state) {
  auto pixels = translucent_art(kWidth, kHeight);
  // Each iteration builds and discards the runs of a 480 × 800 picture. DoNotOptimize keeps the
  // construction from being removed.
  for (auto _ : state) benchmark::DoNotOptimize(PixelRuns(*pixels));
  count(state, kScreen);
}
BENCHMARK(ours_picture_runs_screen);

// ---- the physical limit ------------------------------------------------------

void limit_memset_screen(benchmark::State& state) {
  auto target = screen();
  for (auto _ : state) {
    // Pitch is taken in bytes here, so this sets every row including any padding, at 0x12 per
    // byte.
    std::memset(target->pixels(), 0x12, static_cast<size_t>(target->pitch()) * kHeight);
    benchmark::ClobberMemory();
  }
  count(state, kScreen);
}
BENCHMARK(limit_memset_screen);

void limit_memcpy_screen(benchmark::State& state) {
  auto source = screen(), target = screen();
  for (auto _ : state) {
    // Copies one whole screen buffer over another; the two buffers are distinct.
    std::memmove(target->pixels(), source->pixels(), static_cast<size_t>(target->pitch()) * kHeight);
    benchmark::ClobberMemory();
  }
  count(state, kScreen);
}
BENCHMARK(limit_memcpy_screen);

// Row by row, the same rows to the same places as our drawing of w × h pixels.
void limit_memcpy_rows(benchmark::State& state, int32_t w, int32_t h, std::vector<Point> places) {
  auto source = keyed_art(w, h);
  auto target = screen();
  for (auto _ : state) {
    for (Point at : places)
      for (int32_t y = 0; y < h; ++y)
        std::memmove(target->row(at.y + y) + at.x, source->row(y), 2 * static_cast<size_t>(w));
    benchmark::ClobberMemory();
  }
  count(state, int64_t{w} * h * static_cast<int64_t>(places.size()));
}
BENCHMARK_CAPTURE(limit_memcpy_rows, art, kArtW, kArtH, std::vector<Point>{kArtAt})->Name("limit_memcpy_240x320");
BENCHMARK_CAPTURE(limit_memcpy_rows, icons, kIcon, kIcon, icon_places())->Name("limit_memcpy_icons");
BENCHMARK_CAPTURE(limit_memcpy_rows, band, kWidth, 100, std::vector<Point>{Point(0, 300)})
    ->Name("limit_memcpy_480x100");

// ---- SDL2 --------------------------------------------------------------------

struct SurfaceFree {
  // Lets unique_ptr release SDL surfaces.
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The surface uses the PixelBuffer's pixels in place. The buffer must therefore outlive the
// surface, which each caller ensures by declaring the buffer first so it is destroyed last.
SdlSurface sdl_wrap(PixelBuffer& b) {
  return SdlSurface(SDL_CreateRGBSurfaceWithFormatFrom(b.pixels(), b.width(), b.height(), 16, b.pitch(),
                                                        SDL_PIXELFORMAT_RGB565));
}

void sdl_fill_rect(benchmark::State& state) {
  auto pixels = screen();
  SdlSurface target = sdl_wrap(*pixels);
  for (auto _ : state) {
    // A null rectangle fills the whole surface, using the same value as ours_fill_solid.
    SDL_FillRect(target.get(), nullptr, 0x1234);
    benchmark::ClobberMemory();
  }
  count(state, kScreen);
}
BENCHMARK(sdl_fill_rect);

// mode 0: plain, 1: colour key, 2: colour key with RLE.
void sdl_blit(benchmark::State& state, int mode, int32_t w, int32_t h, std::vector<Point> places) {
  auto art = keyed_art(w, h);
  auto pixels = screen();
  SdlSurface source = sdl_wrap(*art), target = sdl_wrap(*pixels);
  // Modes 1 and 2 key out kKey. Mode 2 also asks for RLE, so those cases compare against our
  // precomputed runs.
  if (mode >= 1) SDL_SetColorKey(source.get(), SDL_TRUE, kKey);
  if (mode == 2) SDL_SetSurfaceRLE(source.get(), 1);
  SDL_Rect at{kArtAt.x, kArtAt.y, w, h};
  // For mode 0 and mode 1, this blit outside the loop simply repeats a draw. The icon case also
  // does this once at kArtAt, which is inside the target.
  SDL_BlitSurface(source.get(), nullptr, target.get(), &at);  // builds the RLE form once
  for (auto _ : state) {
    for (Point p : places) {
      SDL_Rect place{p.x, p.y, w, h};
      SDL_BlitSurface(source.get(), nullptr, target.get(), &place);
    }
    benchmark::ClobberMemory();
  }
  count(state, int64_t{w} * h * static_cast<int64_t>(places.size()));
}
BENCHMARK_CAPTURE(sdl_blit, plain, 0, kArtW, kArtH, std::vector<Point>{kArtAt})->Name("sdl_blit_plain");
BENCHMARK_CAPTURE(sdl_blit, key, 1, kArtW, kArtH, std::vector<Point>{kArtAt})->Name("sdl_blit_colorkey");
BENCHMARK_CAPTURE(sdl_blit, key_rle, 2, kArtW, kArtH, std::vector<Point>{kArtAt})->Name("sdl_blit_colorkey_rle");
BENCHMARK_CAPTURE(sdl_blit, icons_rle, 2, kIcon, kIcon, icon_places())->Name("sdl_blit_icons_rle");

// Only the size of the source matters here. Like ours_stretch, it is scaled to the full target and
// counted by target pixels.
void sdl_blit_scaled(benchmark::State& state, int32_t source_height) {
  auto art = PixelBuffer::create({kArtW, source_height});
  auto pixels = screen();
  SdlSurface source = sdl_wrap(*art), target = sdl_wrap(*pixels);
  SDL_Rect all{0, 0, kWidth, kHeight};
  for (auto _ : state) {
    SDL_BlitScaled(source.get(), nullptr, target.get(), &all);
    benchmark::ClobberMemory();
  }
  count(state, kScreen);
}
BENCHMARK_CAPTURE(sdl_blit_scaled, general, kArtH)->Name("sdl_blit_scaled_general");
BENCHMARK_CAPTURE(sdl_blit_scaled, exact_2x, kHeight / 2)->Name("sdl_blit_scaled_2x");

// ---- pixman ------------------------------------------------------------------

#ifdef VANTORO_HAVE_PIXMAN
struct ImageUnref {
  // Lets unique_ptr release pixman images.
  void operator()(pixman_image_t* i) const { pixman_image_unref(i); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, ImageUnref>;

// pixman takes its stride in bytes and uses the bits in place. The PixelBuffer must outlive the
// image.
PixmanImage pixman_wrap(PixelBuffer& b) {
  return PixmanImage(pixman_image_create_bits(PIXMAN_r5g6b5, b.width(), b.height(),
                                              reinterpret_cast<uint32_t*>(b.pixels()), b.pitch()));
}

void pixman_fill_565(benchmark::State& state) {
  auto target = screen();
  for (auto _ : state) {
    // pixman_fill takes its stride in 32-bit words, hence pitch / 4, with 16 bits per pixel.
    pixman_fill(reinterpret_cast<uint32_t*>(target->pixels()), target->pitch() / 4, 16, 0, 0, kWidth, kHeight,
                0x1234);
    benchmark::ClobberMemory();
  }
  count(state, kScreen);
}
BENCHMARK(pixman_fill_565);

void pixman_src_565(benchmark::State& state) {
  auto art = keyed_art(kArtW, kArtH);
  auto pixels = screen();
  PixmanImage source = pixman_wrap(*art), target = pixman_wrap(*pixels);
  for (auto _ : state) {
    // SRC copies the rectangle and ignores the key, making it the peer of the plain copy blit.
    pixman_image_composite32(PIXMAN_OP_SRC, source.get(), nullptr, target.get(), 0, 0, 0, 0, kArtAt.x, kArtAt.y,
                             kArtW, kArtH);
    benchmark::ClobberMemory();
  }
  count(state, int64_t{kArtW} * kArtH);
}
BENCHMARK(pixman_src_565);

// The translucent art as premultiplied a8r8g8b8: key clear, body at half
// alpha, strokes opaque.
void pixman_over_8888_565(benchmark::State& state) {
  auto art = translucent_art(kArtW, kArtH);
  std::vector<uint32_t> argb(static_cast<size_t>(kArtW) * kArtH);
  for (int32_t y = 0; y < kArtH; ++y)
    for (int32_t x = 0; x < kArtW; ++x) {
      const uint16_t p = art->row(y)[x];
      // The key becomes 0. Pixels with 0x20 set become opaque white, so a stroke of 0xFFFF maps to
      // 0xFFFFFFFF. The body, 0x2104, has 0x20 clear and so maps to 0x80202020.
      argb[y * kArtW + x] = p == kKey ? 0 : (p & 0x20) ? 0xFFFFFFFF : 0x80202020;
    }
  auto pixels = screen();
  // The stride is kArtW × 4 bytes. argb is declared before the image, so it outlives it.
  PixmanImage source(pixman_image_create_bits(PIXMAN_a8r8g8b8, kArtW, kArtH, argb.data(), kArtW * 4));
  PixmanImage target = pixman_wrap(*pixels);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, source.get(), nullptr, target.get(), 0, 0, 0, 0, kArtAt.x, kArtAt.y,
                             kArtW, kArtH);
    benchmark::ClobberMemory();
  }
  count(state, int64_t{kArtW} * kArtH);
}
BENCHMARK(pixman_over_8888_565);
#endif

// ---- the table of ratios -----------------------------------------------------

// Keeps the median rate of every case (or the single run without repetitions)
// while the console shows the usual lines.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Keeps the median aggregate, or the plain run when there is at most one repetition. Rates
      // are stored in megapixels per second under the case's name, and a later run with the same
      // name replaces an earlier one.
      const bool wanted = run.aggregate_name == "median" || (run.aggregate_name.empty() && run.repetitions <= 1);
      const auto rate = run.counters.find("items_per_second");
      if (wanted && rate != run.counters.end()) rates_[run.run_name.function_name] = rate->second.value / 1e6;
    }
    // Still forwards every run, so the console shows its usual lines.
    ConsoleReporter::ReportRuns(runs);
  }

  // A case can appear twice, once for each peer. The goal column is printed as written and is
  // never checked against the numbers.
  void print_table() const {
    std::printf("\nMegapixels per second (medians); ratio to the peer and to the limit\n");
    std::printf("%-34s %9s  %-26s %7s  %-22s %7s\n", "case (ours)", "Mpx/s", "peer", "ratio", "limit", "ratio");
    row("solid fill", "ours_fill_solid", "pixman_fill_565", "limit_memset_screen", ">= 1.0 peer");
    row("solid fill", "ours_fill_solid", "sdl_fill_rect", "limit_memset_screen", "");
    row("darken level 8", "ours_fill_darken8", "", "limit_memcpy_screen", ">= 0.9 limit");
    row("copy blit 240x320", "ours_blit_copy", "pixman_src_565", "limit_memcpy_240x320", ">= 1.0 peer");
    row("copy blit 240x320", "ours_blit_copy", "sdl_blit_plain", "limit_memcpy_240x320", "");
    row("keyed picture 240x320", "ours_draw_keyed", "sdl_blit_colorkey_rle", "limit_memcpy_240x320", ">= 1.0 peer");
    row("keyed picture 240x320", "ours_draw_keyed", "sdl_blit_colorkey", "limit_memcpy_240x320", "");
    row("keyed surface 240x320 (no runs)", "ours_blit_keyed_no_runs", "sdl_blit_colorkey", "limit_memcpy_240x320", "");
    row("keyed icons 64x64", "ours_draw_icons_keyed", "sdl_blit_icons_rle", "limit_memcpy_icons", ">= 0.6 limit");
    row("translucent 25", "ours_draw_translucent25", "pixman_over_8888_565", "limit_memcpy_240x320", ">= 0.6 limit");
    row("translucent 50", "ours_draw_translucent50", "pixman_over_8888_565", "limit_memcpy_240x320", ">= 0.6 limit");
    row("translucent 75", "ours_draw_translucent75", "pixman_over_8888_565", "limit_memcpy_240x320", ">= 0.6 limit");
    row("translucent 50 (no runs)", "ours_blit_translucent50_no_runs", "pixman_over_8888_565", "limit_memcpy_240x320", "");
    row("stretch 240x320 -> 480x800", "ours_stretch_general", "sdl_blit_scaled_general", "limit_memcpy_screen",
        ">= 1.0 peer");
    row("stretch 2x 240x400 -> 480x800", "ours_stretch_2x", "sdl_blit_scaled_2x", "limit_memcpy_screen", ">= 0.4 limit");
    row("nine-slice 64x64 -> 480x100", "ours_nine_slice", "", "limit_memcpy_480x100", ">= 0.3 limit");
  }

 private:
  double rate(const std::string& name) const {
    const auto it = rates_.find(name);
    // 0 stands for a case that did not run, for example one that was filtered out or a pixman case
    // that was not built.
    return it == rates_.end() ? 0 : it->second;
  }
  void row(const char* label, const char* ours, const char* peer, const char* limit, const char* goal) const {
    // Rows whose own case did not run are skipped. The peer ratio is to_string's six-decimal text
    // cut to 5 characters, so 1.234567 prints as "1.234", or "-" when there is no peer. The limit
    // ratio prints 0.00 when the limit is missing.
    const double o = rate(ours), p = *peer ? rate(peer) : 0, l = rate(limit);
    if (o == 0) return;
    std::printf("%-34s %9.0f  %-26s %7s  %-22s %7.2f  %s\n", label, o, *peer ? peer : "-",
                p > 0 ? (std::to_string(o / p).substr(0, 5)).c_str() : "-", limit, l > 0 ? o / l : 0.0, goal);
  }

  // Case name → megapixels per second.
  std::map<std::string, double> rates_;
};

}  // namespace

int main(int argc, char** argv) {
  // Medians of several repetitions unless the command line says otherwise:
  // the machines these run on are shared and noisy.
  std::vector<char*> args(argv, argv + argc);
  // args keeps pointers into these strings, so the strings must live until Initialize has run.
  std::string repetitions = "--benchmark_repetitions=5", aggregates = "--benchmark_report_aggregates_only=true",
              min_time = "--benchmark_min_time=0.2";
  auto given = [&](const char* flag) {
    // Skips the program name and matches the flag anywhere within an argument.
    return std::any_of(args.begin() + 1, args.end(), [&](char* a) { return std::strstr(a, flag) != nullptr; });
  };
  if (!given("--benchmark_repetitions")) args.push_back(repetitions.data());
  if (!given("--benchmark_report_aggregates_only")) args.push_back(aggregates.data());
  if (!given("--benchmark_min_time")) args.push_back(min_time.data());
  // The template cases must be registered before the run so that filters and the table see them.
  register_picture_cases();
  int count = static_cast<int>(args.size());
  // Initialize may remove the flags it recognises, updating count.
  benchmark::Initialize(&count, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_table();
  benchmark::Shutdown();
  return 0;
}

// Plain per-pixel statements of the pixel rules, written straight from their
// definitions, and random pictures to compare the fast paths against them.
#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "gfx/blitter.h"
#include "gfx/pixel_buffer.h"

namespace reference {

constexpr uint16_t kKey = 0xF81F;

// The darkening table, one pixel at a time.
inline uint16_t darken(uint16_t p, int level) {
  // Each hN is the pixel shifted right by N and masked, and each level's result is built from
  // these.
  const uint32_t q = p;
  const uint32_t h1 = (q >> 1) & 0x7BEF, h2 = (q >> 2) & 0x39E7, h3 = (q >> 3) & 0x18E3, h4 = (q >> 4) & 0x0861;
  uint32_t r = 0;
  switch (level) {
    // Levels 0 through 15 each pick a combination; any other level, negative ones included,
    // returns the pixel unchanged.
    case 0: r = 0; break;
    case 1: r = h4; break;
    case 2: r = h3; break;
    case 3: r = h2 - h4; break;
    case 4: r = h2; break;
    case 5: r = h2 + h4 + 0x0861; break;
    case 6: r = h1 - h3; break;
    case 7: r = h1 - h4; break;
    case 8: r = h1; break;
    case 9: r = h1 + h4 + 0x0861; break;
    case 10: r = h1 + h3 + 0x0861; break;
    case 11: r = h1 + h3 + h4 + 0x0861; break;
    case 12: r = q - h2; break;
    case 13: r = q - h2 + h4; break;
    case 14: r = q - h3; break;
    case 15: r = q - h4; break;
    default: r = q; break;
  }
  return static_cast<uint16_t>(r);
}

enum class Rule { copy, keyed, translucent25, translucent50, translucent75, opaque_only, mark_changed };

// t' for source s over target t.
inline uint16_t combine(Rule rule, uint16_t t, uint16_t s) {
  // A source pixel counts as opaque when bit 0x20 is set.
  const bool opaque = (s & 0x20) != 0;
  switch (rule) {
    case Rule::copy: return s;
    // A source equal to kKey leaves the target as it was.
    case Rule::keyed: return s == kKey ? t : s;
    case Rule::translucent25:
      if (s == kKey) return t;
      return opaque ? s : static_cast<uint16_t>(s + ((t & 0xE79F) >> 2));
    case Rule::translucent50:
      if (s == kKey) return t;
      return opaque ? s : static_cast<uint16_t>(s + ((t & 0xF7DF) >> 1));
    case Rule::translucent75: {
      if (s == kKey) return t;
      const uint16_t h = static_cast<uint16_t>((t & 0xF7DF) >> 1);
      return opaque ? s : static_cast<uint16_t>(s + h + ((h & 0xF7DF) >> 1));
    }
    // The target changes only for an opaque source that is not kKey.
    case Rule::opaque_only: return (s != kKey && opaque) ? s : t;
    // Unequal pixels take the source with bit 0x20 set, so every changed pixel is marked.
    case Rule::mark_changed: return t == s ? s : static_cast<uint16_t>(s | 0x20);
  }
  return t;
}

// A blitter that follows the operation definitions literally, pixel by pixel.
class ReferenceBlitter final : public Blitter {
 public:
  explicit ReferenceBlitter(Rule rule) : rule_(rule) {}
  void copy(uint16_t* dst, uint16_t* dst_end, const uint16_t* src, int32_t) override {
    // Stops at dst_end, combining each destination pixel with the source pixel at the same offset.
    for (int32_t i = 0; dst + i < dst_end; ++i) dst[i] = combine(rule_, dst[i], src[i]);
  }
  void stretch(uint16_t* dst, uint16_t* dst_end, const uint16_t* src_row, uint32_t x, uint32_t step,
               int32_t) override {
    // x is a fixed-point column with 10 fraction bits: a step of 512 draws each source pixel
    // twice.
    for (; dst < dst_end; ++dst, x += step) *dst = combine(rule_, *dst, src_row[x >> 10]);
  }
  void copy_shifted(uint16_t* dst, const uint16_t* src_row, int32_t x0, int32_t count, uint32_t shift) override {
    // Shifting the column by shift repeats each source pixel 2^shift times across the destination.
    for (int32_t i = 0; i < count; ++i) dst[i] = combine(rule_, dst[i], src_row[(x0 + i) >> shift]);
  }
  void tile_shifted(uint16_t* dst, const uint16_t* src_row, int32_t x0, int32_t count, uint32_t shift,
                    int32_t wrap_from, int32_t wrap_to) override {
    int32_t index = x0;
    for (int32_t i = 0; i < count; ++i) {
      dst[i] = combine(rule_, dst[i], src_row[index >> shift]);
      // The index runs from x0 and jumps back to wrap_from on reaching wrap_to: x0 5, wrap_from 4
      // and wrap_to 6 read 5, 4, 5, 4.
      if (++index == wrap_to) index = wrap_from;
    }
  }
  std::unique_ptr<Blitter> clone() const override { return std::make_unique<ReferenceBlitter>(rule_); }

 private:
  Rule rule_;
};

// Random pixels in stretches of one kind (key, opaque, translucent) of random
// length, so that rows have both long runs and short mixed ones; with
// long_runs, most stretches are long enough for the blitters to follow them.
class PixelSource {
 public:
  // A fixed seed makes the mt19937 sequence, and so every picture, the same on each run.
  explicit PixelSource(uint32_t fixed_random) : rng_(fixed_random) {}
  void set_long_runs(bool on) { long_runs_ = on; }

  uint16_t any() { return static_cast<uint16_t>(rng_()); }
  // n must be at least 1, since the result is taken modulo n.
  int32_t below(int32_t n) { return static_cast<int32_t>(rng_() % static_cast<uint32_t>(n)); }

  std::vector<uint16_t> row(size_t n) {
    std::vector<uint16_t> out;
    while (out.size() < n) {
      const int kind = below(3);
      // With long runs, one stretch in four is at most 10 long and the rest up to 200; otherwise
      // one in four runs up to 60 and the rest at most 10.
      const int32_t length = long_runs_ ? 1 + below(below(4) == 0 ? 10 : 200) : 1 + below(below(4) == 0 ? 60 : 10);
      for (int32_t i = 0; i < length && out.size() < n; ++i) {
        uint16_t p = any();
        if (kind == 0) p = kKey;
        else if (kind == 1) p |= 0x20;
        else p = (p & ~0x20) == kKey ? 0 : static_cast<uint16_t>(p & ~0x20);
        out.push_back(p);
      }
    }
    return out;
  }

  std::unique_ptr<PixelBuffer> buffer(int32_t width, int32_t height) {
    auto b = PixelBuffer::create({width, height});
    for (int32_t y = 0; y < height; ++y) {
      // Each row is drawn on its own, so stretches never continue from one row into the next.
      const auto r = row(static_cast<size_t>(width));
      std::copy(r.begin(), r.end(), b->row(y));
    }
    return b;
  }

 private:
  std::mt19937 rng_;
  bool long_runs_ = false;
};

inline std::vector<uint16_t> pixels_of(const PixelBuffer& b) {
  std::vector<uint16_t> out;
  // Only width pixels are taken from each row, top to bottom, so two buffers are compared pixel
  // for pixel.
  for (int32_t y = 0; y < b.height(); ++y) out.insert(out.end(), b.row(y), b.row(y) + b.width());
  return out;
}

}  // namespace reference

/*
 * Compares each blitter kind with a per-pixel reference, first on single pixels and then on random
 * rows for every operation, in one parameterised suite per kind. In the random suite the fast and
 * reference blitters get identical copies of a row and the same drawn parameters, and the whole
 * rows must match. It also covers how AlphaLevelBlitter maps alpha to a blitter shared per level,
 * that tile_shifted refuses a start outside its band, and how PixelRuns splits a row into skip,
 * copy and mixed runs for each view.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/alpha_level_blitter.h"
#include "gfx/blitters.h"
#include "gfx/pixel_buffer.h"
#include "gfx/pixel_runs.h"
#include "pixel_reference.h"

namespace {

using reference::Rule;

// Pairs a blitter factory with the reference rule it must reproduce; the name selects RuleTable
// cases and names the parameterised tests.
struct Kind {
  const char* name;
  std::function<std::unique_ptr<Blitter>()> make;
  Rule rule;
};

// BlitterRandom indexes this list through Range(0, 7), so a new kind also needs that range
// widened.
const std::vector<Kind>& kinds() {
  static const std::vector<Kind> all = {
      {"copy", [] { return std::make_unique<CopyBlitter>(); }, Rule::copy},
      {"keyed", [] { return std::make_unique<KeyedBlitter>(); }, Rule::keyed},
      {"translucent25", [] { return std::make_unique<Translucent25Blitter>(); }, Rule::translucent25},
      {"translucent50", [] { return std::make_unique<Translucent50Blitter>(); }, Rule::translucent50},
      {"translucent75", [] { return std::make_unique<Translucent75Blitter>(); }, Rule::translucent75},
      {"opaque_only", [] { return std::make_unique<OpaqueOnlyBlitter>(); }, Rule::opaque_only},
      {"mark_changed", [] { return std::make_unique<MarkChangedBlitter>(); }, Rule::mark_changed},
  };
  return all;
}

// Runs copy over a one-pixel span, so a single rule can be checked without buffers.
uint16_t combine_with(Blitter& blitter, uint16_t t, uint16_t s) {
  blitter.copy(&t, &t + 1, &s, 0);
  return t;
}

// Each case is checked against both the blitter and reference::combine, which keeps the two in
// step. In these cases keyed leaves the target wherever the source is the key, and opaque_only
// writes only 0x0020 of the three sources tried. mark_changed writes the source with 0x0020 set
// where it differs from the target (0x1000 over 0x0000 gives 0x1020) and leaves an equal target as
// it is.
TEST(Blitter, RuleTable) {
  constexpr uint16_t key = 0xF81F;
  const struct {
    const char* kind;
    uint16_t target, source, expected;
  } cases[] = {
      {"copy", 0x1234, key, key},
      {"keyed", 0x1234, key, 0x1234},
      {"keyed", 0x1234, 0x1000, 0x1000},
      {"translucent25", 0xFFFF, 0x1000, 0x49E7},
      {"translucent25", 0xFFFF, key, 0xFFFF},
      {"translucent25", 0xFFFF, 0x0020, 0x0020},
      {"translucent50", 0xFFFF, 0x1000, 0x8BEF},
      {"translucent50", 0xFFFF, 0xFFDF, 0x7BCE},  // plain 16-bit sum, no saturation
      {"translucent75", 0xFFFF, 0x1000, 0xC5D6},
      {"translucent75", 0x0000, 0x1000, 0x1000},
      {"opaque_only", 0x1234, 0x1000, 0x1234},
      {"opaque_only", 0x1234, key, 0x1234},
      {"opaque_only", 0x1234, 0x0020, 0x0020},
      {"mark_changed", 0x1000, 0x1000, 0x1000},
      {"mark_changed", 0x0000, 0x1000, 0x1020},
      {"mark_changed", 0x0000, key, 0xF83F},
  };
  for (const auto& c : cases)
    for (const auto& kind : kinds())
      if (std::string(kind.name) == c.kind) {
        auto blitter = kind.make();
        EXPECT_EQ(combine_with(*blitter, c.target, c.source), c.expected) << c.kind << " " << std::hex << c.source;
        EXPECT_EQ(reference::combine(kind.rule, c.target, c.source), c.expected) << c.kind;
      }
}

// Level is alpha / 64 clamped to 0..4: 63 gives 0, 64 gives 1, 256 and above give 4, and any
// negative alpha gives 0. The level indexes rules below. Every blitter of one level, including a
// clone, shares one target object.
TEST(AlphaLevelBlitter, PicksSharedBlitterByAlpha) {
  const struct {
    int32_t alpha;
    int level;
  } cases[] = {{-1, 0}, {-64, 0}, {INT32_MIN, 0}, {0, 0},   {63, 0},  {64, 1},
               {127, 1}, {128, 2}, {191, 2},      {192, 3}, {255, 3}, {256, 4}, {100000, 4}};
  const Rule rules[] = {Rule::keyed, Rule::translucent25, Rule::translucent50, Rule::translucent75, Rule::opaque_only};
  const uint16_t sources[] = {0xF81F, 0x1000, 0x0020, 0x8A10};
  for (const auto& c : cases) {
    AlphaLevelBlitter blitter(c.alpha);
    EXPECT_EQ(blitter.level(), c.level) << c.alpha;
    for (uint16_t s : sources)
      EXPECT_EQ(combine_with(blitter, 0xFFFF, s), reference::combine(rules[c.level], 0xFFFF, s)) << c.alpha;
    auto copy = blitter.clone();
    EXPECT_EQ(&static_cast<AlphaLevelBlitter&>(*copy).target(), &blitter.target());
    EXPECT_EQ(&AlphaLevelBlitter(c.level * 64).target(), &blitter.target());
  }
}

// Every operation of every kind against the literal per-pixel definition, on
// random rows, offsets, lengths, steps and tile periods (fixed generator).
class BlitterRandom : public ::testing::TestWithParam<size_t> {
 protected:
  // A fixed seed makes every run draw the same rows and parameters.
  reference::PixelSource pixels{12345};
  std::vector<uint16_t> src = pixels.row(2048);

  template <class Op>
  void compare(Op op, int rounds) {
    // Each round writes from index 3 of a fresh 1200-pixel row, so the three pixels before the
    // span must also come out equal.
    const Kind& kind = kinds()[GetParam()];
    auto fast = kind.make();
    reference::ReferenceBlitter slow(kind.rule);
    for (int round = 0; round < rounds; ++round) {
      const std::vector<uint16_t> target = pixels.row(1200);
      std::vector<uint16_t> a = target, b = target;
      // One 32-bit value per round; each operation carves its parameters out of its bit fields.
      const uint32_t draw = static_cast<uint32_t>(pixels.any()) << 16 | pixels.any();
      op(*fast, a.data() + 3, draw);
      op(slow, b.data() + 3, draw);
      ASSERT_EQ(a, b) << kind.name << " round " << round;
    }
  }
};

TEST_P(BlitterRandom, Copy) {
  compare([&](Blitter& b, uint16_t* dst, uint32_t r) {
    // from + n stays below 1700 inside the 2048-pixel source, and 3 + n stays inside the
    // 1200-pixel target.
    const size_t n = r % 700, from = (r >> 10) % 1000;
    b.copy(dst, dst + n, src.data() + from, 0);
  }, 300);
}

TEST_P(BlitterRandom, Stretch) {
  compare([&](Blitter& b, uint16_t* dst, uint32_t r) {
    // Steps are fixed point with 1024 as one source pixel per target pixel; x gets random
    // fractional parts and half-pixel offsets.
    const uint32_t steps[] = {1024, 512, 256, 2048, 100 + (r >> 20) % 3000};
    const uint32_t step = steps[r % 5];
    uint32_t x = ((r >> 3) % 300) << 10;
    if ((r >> 12) & 1) x += (r >> 13) % 1024;
    if ((r >> 14) & 1) x += 512;
    // The span stops two pixels short of the source end. For x at pixel 100 and step 1024, ((2046
    // - 100) << 10) / 1024 gives 1946, which is cut to 1100 to fit the target.
    const size_t n = std::min<size_t>(1100, ((src.size() - 2 - (x >> 10)) << 10) / step);
    b.stretch(dst, dst + n, src.data(), x, step, 0);
  }, 400);
}

TEST_P(BlitterRandom, CopyShifted) {
  compare([&](Blitter& b, uint16_t* dst, uint32_t r) {
    const uint32_t shift = r % 3;
    const int32_t x0 = static_cast<int32_t>((r >> 2) % 500), count = static_cast<int32_t>((r >> 11) % 1000);
    b.copy_shifted(dst, src.data(), x0, count, shift);
  }, 300);
}

TEST_P(BlitterRandom, TileShifted) {
  compare([&](Blitter& b, uint16_t* dst, uint32_t r) {
    const uint32_t shift = r % 2;
    const int32_t periods[] = {1, 2, 3, 7, 64, 255, 256, 257, 700};
    const int32_t period = periods[(r >> 1) % 9];
    const int32_t from = static_cast<int32_t>((r >> 5) % 600);
    // x0 starts inside the band [from, from + period), and a count of up to 1099 wraps across
    // short bands many times.
    const int32_t x0 = from + static_cast<int32_t>((r >> 15) % period);
    const int32_t count = static_cast<int32_t>((r >> 20) % 1100);
    b.tile_shifted(dst, src.data(), x0, count, shift, from, from + period);
  }, 400);
}

TEST_P(BlitterRandom, CopyRunsMatchesCopy) {
  // Long runs let every view pass the useful check below, so copy_runs has real runs to work from.
  pixels.set_long_runs(true);
  src = pixels.row(2048);
  auto buffer = PixelBuffer::create({static_cast<int32_t>(src.size()), 1});
  std::copy(src.begin(), src.end(), buffer->row(0));
  const PixelRuns runs(*buffer);
  for (RunView view : {RunView::keyed, RunView::opaque_only, RunView::translucent}) ASSERT_TRUE(runs.useful(view));
  compare([&](Blitter& b, uint16_t* dst, uint32_t r) {
    const int32_t x0 = static_cast<int32_t>(r % 1000), count = static_cast<int32_t>((r >> 10) % 1000);
    b.copy_runs(dst, src.data(), runs, 0, x0, count);
  }, 300);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, BlitterRandom, ::testing::Range<size_t>(0, 7),
                         [](const auto& info) { return std::string(kinds()[info.param].name); });

TEST(Blitter, TileRefusesStartOutsideTheBand) {
  KeyedBlitter blitter;
  uint16_t dst[4] = {}, src[8] = {};
  // The band is half-open [2, 5): a start of 5, its end, and a start of 1, below its start, both
  // throw.
  EXPECT_THROW(blitter.tile_shifted(dst, src, 5, 4, 0, 2, 5), std::invalid_argument);
  EXPECT_THROW(blitter.tile_shifted(dst, src, 1, 4, 0, 2, 5), std::invalid_argument);
}

TEST(PixelRuns, EachViewJoinsWhatItTreatsAlike) {
  constexpr uint16_t k = 0xF81F, o = 0x0020, t = 0x1000;
  // key 4 | opaque 20 | translucent 20 | opaque 3 | translucent 2 | key 20 | opaque 1
  std::vector<uint16_t> row;
  // Run ends fall at 4, 24, 44, 47, 49, 69 and 70.
  for (auto [count, pixel] : std::vector<std::pair<int, uint16_t>>{{4, k}, {20, o}, {20, t}, {3, o}, {2, t}, {20, k},
                                                                    {1, o}})
    row.insert(row.end(), count, pixel);
  auto buffer = PixelBuffer::create({static_cast<int32_t>(row.size()), 1});
  std::copy(row.begin(), row.end(), buffer->row(0));
  const PixelRuns runs(*buffer);
  using A = RunAction;
  auto view = [&](RunView v) {
    std::vector<std::pair<uint32_t, RunAction>> got;
    for (const PixelRun& r : runs.row(v, 0)) got.emplace_back(r.end, r.action);
    return got;
  };
  using Runs = std::vector<std::pair<uint32_t, RunAction>>;
  // A short skip at the start of a row stays a skip; short runs inside join.
  EXPECT_EQ(view(RunView::keyed), (Runs{{4, A::skip}, {49, A::copy}, {69, A::skip}, {70, A::mixed}}));
  // Here the 3 opaque pixels become a mixed run ending at 47, and the 2 translucent pixels fold
  // into the skip ending at 69. The keyed view instead copies every non-key pixel from 4 to 49 as
  // one run.
  EXPECT_EQ(view(RunView::opaque_only),
            (Runs{{4, A::skip}, {24, A::copy}, {44, A::skip}, {47, A::mixed}, {69, A::skip}, {70, A::mixed}}));
  EXPECT_EQ(view(RunView::translucent),
            (Runs{{4, A::skip}, {24, A::copy}, {49, A::mixed}, {69, A::skip}, {70, A::mixed}}));
}

}  // namespace

// Text on a warm font: measuring a 30-character label (width cache hit for
// every character) and drawing it (every glyph already rendered), and
// wrapping a word far wider than its line.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_registry.h"
#include "gfx/draw_text.h"
#include "gfx/font.h"
#include "gfx/render_surface.h"
#include "gfx/text_lines.h"
#include "gfx/text_words.h"

namespace {

const std::u16string kLabel = u"Messages (12) and Contacts: 3!";  // 30 characters

Font label_font() {
  FontDesc desc;
  desc.face = u"Tahoma";
  return Font::create(desc);
}

// Font creation writes log lines, which read the registry.
void measure_label_warm(benchmark::State& state) {
  BenchRegistry registry;
  Font font = label_font();
  font.measure(kLabel);
  for (auto _ : state) benchmark::DoNotOptimize(font.measure(kLabel));
}
BENCHMARK(measure_label_warm);

void measure_label_positions_warm(benchmark::State& state) {
  BenchRegistry registry;
  Font font = label_font();
  std::vector<int32_t> positions;
  int32_t fit = 0, descent = 0;
  font.measure(kLabel, 120, &fit, &descent, &positions);
  for (auto _ : state) {
    benchmark::DoNotOptimize(font.measure(kLabel, 120, &fit, &descent, &positions));
    benchmark::DoNotOptimize(positions.data());
  }
}
BENCHMARK(measure_label_positions_warm);

void draw_label_warm(benchmark::State& state) {
  BenchRegistry registry;
  Font font = label_font();
  RenderSurface surface({480, 800});
  surface.fill({0, 0}, surface.size(), Color{32, 48, 96});
  const Point pos{20, 300}, size{font.measure(kLabel).x + 10, font.height()};
  draw_text(font, surface, Color{255, 255, 255}, kLabel, pos, size, HAlign::center, VAlign::vcenter, false);
  for (auto _ : state) {
    draw_text(font, surface, Color{255, 255, 255}, kLabel, pos, size, HAlign::center, VAlign::vcenter, false);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(draw_label_warm);

// A label's words on lines when the text is one word of a million
// characters (a hostile program name): each character is measured once, so
// the cost grows with the length, not with its square.
void wrap_million_character_word(benchmark::State& state) {
  BenchRegistry registry;
  Font font = label_font();
  const std::u16string word(static_cast<size_t>(state.range(0)), u'n');
  TextRoom room;
  room.width = 56;
  std::vector<TextSegment> segments;
  std::vector<TextLine> lines;
  for (auto _ : state) {
    const TextWords words = build_text_words(word, font, Color{255, 255, 255}, true);
    build_text_lines(words.words, room, TextLineMode::wrap, segments, lines);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(wrap_million_character_word)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();

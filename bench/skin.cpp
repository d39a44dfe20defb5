// The skin engine: loading a skin of 40 pictures and 20 fonts (pictures
// already in the page cache), building a form of 300 elements from it, and
// laying out and drawing that form at 480 x 800: once more when nothing
// changed (the layout is skipped), and in full after a width change.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "bench_registry.h"
#include "gfx/bmp_565.h"
#include "base/memory_stream.h"
#include "gfx/pixel_buffer.h"
#include "gfx/render_surface.h"
#include "base/file.h"
#include "base/utf.h"
#include "widgets/builtin_kinds.h"
#include "skin/form.h"
#include "widgets/progress/progress.h"
#include "skin/properties.h"
#include "skin/compiler/skin_source_compiler.h"

namespace {

// 30 rows of 10 elements give the 300 elements of the form.
constexpr int kPictures = 40, kFonts = 20, kRows = 30;
const Point kScreen{480, 800};

// 40 pictures and 20 fonts on the named node "Assets"; "List" is a column of
// 30 rows of 10 elements each (300 elements below the form).
std::string skin_source() {
  std::ostringstream text;
  text << "node Assets {\n";
  // Each picture names its own file, art/pN. The fonts take sizes 8 through 27, and the second
  // field alternates between 0 and 1.
  for (int i = 0; i < kPictures; ++i) text << "  p" << i << " = picture \"art/p" << i << "\" 0 0 32 32 inner 4 4 28 28\n";
  for (int i = 0; i < kFonts; ++i) text << "  f" << i << " = font \"" << 8 + i << " " << i % 2 << " 0 0 DejaVu Sans\"\n";
  text << "}\nnode List {\n  child vtable rows {\n";
  for (int row = 0; row < kRows; ++row) {
    // Rows use picture row % 40, so the 30 rows refer to p0 through p29.
    const std::string picture = "picture \"art/p" + std::to_string(row % kPictures) + "\" 0 0 32 32 inner 4 4 28 28";
    // Each row contributes 10 elements: the row itself, back, icon, action with #normal and
    // #pressed, level with #line, and label with text.
    text << "    child htable row" << row << " {\n"
         << "      design_size = point 0 26\n"
         << "      child color back { anchor_x = string \"MIN_SIDE_NO_SIZE\" design_size = point 480 26"
         << " color = color #203040 }\n"
         << "      child image icon { design_size = point 24 24 src = " << picture << " alpha = integer 0 }\n"
         << "      child button action {\n"
         << "        design_size = point 120 24\n"
         << "        child image \"#normal\" { src = " << picture << " }\n"
         << "        child color \"#pressed\" { color = color #FF0000 }\n"
         << "      }\n"
         << "      child progress level {\n"
         << "        table_ratio = integer 1\n"
         << "        child color \"#line\" { anchor_x = string \"MIN_SIDE\" color = color #40C060 }\n"
         << "      }\n"
         << "      child clip label {\n"
         << "        design_size = point 100 24\n"
         << "        child oldtext text { font = font \"10 0 0 0 DejaVu Sans\" color = color #FFFFFF"
         << " text = string \"Row " << row << "\" }\n"
         << "      }\n"
         << "    }\n";
  }
  text << "  }\n}\n";
  return text.str();
}

// Writes 40 BMP files of 32 × 32 and the compiled skin into a temporary folder, and deletes the
// folder on destruction. The process aborts if the source does not compile.
class SkinFolder {
 public:
  SkinFolder() {
    std::filesystem::create_directories(folder_ / "art");
    for (int i = 0; i < kPictures; ++i) {
      auto buffer = PixelBuffer::create({32, 32});
      for (int32_t y = 0; y < 32; ++y) {
        // The pattern depends on i, so each picture differs.
        for (int32_t x = 0; x < 32; ++x) buffer->row(y)[x] = static_cast<uint16_t>((x * 0x0841 + y * i) | 0x20);
      }
      MemoryStream out;
      write_bmp_565(*buffer, out);
      std::ostringstream name;
      name << "p" << i << ".bmp";
      write_file_atomically(from_utf8((folder_ / "art" / name.str()).string()), out.bytes());
    }
    SkinCompileResult compiled = compile_skin_source(skin_source(), "bench.skinsrc");
    if (!compiled.ok()) abort();
    write_file_atomically(path(), std::string(compiled.bytes.begin(), compiled.bytes.end()));
  }
  ~SkinFolder() { std::filesystem::remove_all(folder_); }
  std::u16string path() const { return from_utf8((folder_ / "bench.skin").string()); }

 private:
  std::filesystem::path folder_ = std::filesystem::temp_directory_path() / "vantoro-bench-skin";
};

// Only the client size is set; the other fields keep their defaults.
DisplayInfo screen() {
  DisplayInfo display;
  display.client_width = kScreen.x;
  display.client_height = kScreen.y;
  return display;
}

void load_skin_40_pictures_20_fonts(benchmark::State& state) {
  BenchRegistry registry;
  SkinFolder folder;
  Properties warm;  // puts the pictures in the page cache
  // A first load outside the loop. Each timed iteration then loads into a fresh Properties, and
  // that object's destruction is timed too.
  if (!warm.load_skin(folder.path(), screen())) abort();
  for (auto _ : state) {
    Properties skin;
    benchmark::DoNotOptimize(skin.load_skin(folder.path(), screen()));
  }
}
BENCHMARK(load_skin_40_pictures_20_fonts)->Unit(benchmark::kMillisecond);

// Members are built in order: folder, kinds, skin, form. The constructor body runs only after all
// of them exist. Destruction runs in reverse, so the form goes before the skin and the files are
// removed last.
struct ListForm {
  ListForm() {
    if (!skin.load_skin(folder.path(), screen()) || !form.load_from_skin(skin, u"List")) abort();
    form.set_visible(true);
    int32_t value = 0;
    // The first child of the form holds the 30 rows. Their progress values are set to 0.0, 0.1, …,
    // 0.9, repeating.
    for (Node* row : form.children()[0]->children()) {
      static_cast<Progress&>(row->child(u"level")).set_value((value++ % 10) / 10.0);
    }
  }
  // Passes width to set_x and the screen height to set_y.
  void lay_out(int32_t width) {
    form.set_x(0, width);
    form.set_y(0, kScreen.y);
  }
  SkinFolder folder;
  ScopedNodeKinds kinds;
  Properties skin;
  Form form;
};

void build_form_300_elements(benchmark::State& state) {
  BenchRegistry registry;
  ListForm list;
  // Each iteration loads the whole List again into the same form.
  for (auto _ : state) list.form.load_from_skin(list.skin, u"List");
}
BENCHMARK(build_form_300_elements)->Unit(benchmark::kMicrosecond);

void layout_unchanged_300_elements(benchmark::State& state) {
  BenchRegistry registry;
  ListForm list;
  // The first layout runs outside the loop, so every timed call repeats identical sizes.
  list.lay_out(kScreen.x);
  for (auto _ : state) list.lay_out(kScreen.x);
}
BENCHMARK(layout_unchanged_300_elements);

void layout_and_draw_300_elements(benchmark::State& state) {
  BenchRegistry registry;
  ListForm list;
  RenderSurface surface(kScreen);
  list.lay_out(kScreen.x);
  // Lays out and paints once before timing. The loop then alternates the width between 480 and 479
  // so that every pass lays out in full.
  list.form.paint(surface, Point());
  int32_t width = kScreen.x;
  for (auto _ : state) {
    width = width == kScreen.x ? kScreen.x - 1 : kScreen.x;  // every element moves or changes size
    list.lay_out(width);
    list.form.paint(surface, Point());
  }
}
BENCHMARK(layout_and_draw_300_elements)->Unit(benchmark::kMicrosecond);

void draw_300_elements(benchmark::State& state) {
  BenchRegistry registry;
  ListForm list;
  RenderSurface surface(kScreen);
  list.lay_out(kScreen.x);
  // Only painting is timed; the layout is done once, before the loop.
  for (auto _ : state) list.form.paint(surface, Point());
}
BENCHMARK(draw_300_elements)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

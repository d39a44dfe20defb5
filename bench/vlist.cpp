// The virtual list with 2,000 launcher-like rows (a coloured icon, a label,
// the three state looks) in a 480 x 800 view: what scrolling through all of
// it keeps alive (rows, elements, resident memory), and the cost of one
// frame of a flick (life_cycle + drawing), whose goal is under 2 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_registry.h"
#include "gfx/render_surface.h"
#include "widgets/text/text.h"
#include "widgets/vlist/vlist.h"
#include "widgets/color/color_rect.h"
#include "skin/memory_report.h"

namespace {

constexpr int32_t kRows = 2000;
constexpr Point kView(480, 800);

Node* look(Node* parent, const char16_t* name, Color color) {
  auto* rect = new ColorRect(parent);
  rect->set_name(name);
  rect->set_color(color);
  return rect;
}

class AppRow : public VListRow {
 public:
  explicit AppRow(const Font& font) {
    set_design_size(Point(0, 64));
    look(this, u"#vlist_normal", Color(24, 32, 48));
    look(this, u"#vlist_pressed", Color(48, 64, 128));
    look(this, u"#vlist_selected", Color(32, 48, 96));
    Node* icon = look(this, u"icon", Color(200, 120, 40));
    icon->set_anchor(Axis::x, anchor::min_side);
    icon->set_borders(Point(8, 8), Point(0, 8));
    icon->set_design_size(Point(48, 48));
    label_ = new Text(this);
    label_->set_font(font);
    label_->set_color(Color(255, 255, 255));
    label_->set_halign(HAlign::left);
    label_->set_borders(Point(64, 0), Point(8, 0));
  }
  void bind(VList&, bool) override { label_->assign_text(u"Application number " + std::u16string(1, u'0' + index() % 10)); }

 private:
  Text* label_;
};

class AppSource : public VListSource {
 public:
  AppSource() {
    FontDesc desc;
    desc.size = 14;
    font_ = Font::create(desc);
  }
  std::unique_ptr<VListRow> create_item(VList&, int32_t index) override {
    if (index >= kRows) return nullptr;
    return std::make_unique<AppRow>(font_);
  }
  void item_clicked(VList&, int32_t) override {}

 private:
  Font font_;
};

// A list in a form of the view's size, drawn once.
struct Screen {
  Screen() {
    list = new VList(&form);
    list->set_source(&source);
    list->reset(kRows);
    form.set_visible(true);
    form.set_x(0, kView.x);
    form.set_y(0, kView.y);
    frame(0.016);
  }
  void frame(double dt) {
    form.life_cycle(dt);
    form.paint(surface, Point());
  }
  void pointer(int32_t y, uint8_t pressed, bool move) {
    PointerEvent e;
    e.x = 240;
    e.y = y;
    e.time = time;
    e.pressed = pressed;
    if (move) {
      form.on_pointer_move(e);
    } else {
      form.on_pointer_button(e);
    }
  }
  // A quick upward stroke of the finger: the list glides on at 2000 px/s.
  void flick() {
    pointer(700, 1, false);
    for (int32_t y = 640; y >= 400; y -= 60) {
      time += 10;
      pointer(y, 0, true);
    }
    time += 10;
    pointer(400, 0, false);
  }
  // A slow drag of `distance` pixels that ends without a glide.
  void drag(int32_t distance) {
    pointer(750, 1, false);
    for (int32_t moved = 50; moved <= distance; moved += 50) {
      time += 20;
      pointer(750 - moved, 0, true);
    }
    time += 400;
    pointer(750 - distance, 0, false);
  }

  BenchRegistry registry;
  AppSource source;
  Form form;
  VList* list = nullptr;
  RenderSurface surface{kView};
  uint32_t time = 1000;
};

long resident_kib() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * 4;
}

// Drags through all 2,000 rows, drawing a frame after each drag.
void scroll_through_all_rows(benchmark::State& state) {
  for (auto _ : state) {
    Screen screen;
    const long rss_start = resident_kib();
    size_t rows_max = 0;
    int32_t nodes_max = 0, drags = 0;
    while (screen.list->next() < kRows) {
      screen.drag(700);
      screen.frame(0.016);
      rows_max = std::max(rows_max, screen.list->rows().size());
      nodes_max = std::max(nodes_max, live_count(CountedClass::node));
      ++drags;
    }
    state.counters["drags"] = drags;
    state.counters["rows_alive_max"] = static_cast<double>(rows_max);
    state.counters["elements_alive_max"] = nodes_max;
    state.counters["rss_start_KiB"] = static_cast<double>(rss_start);
    state.counters["rss_growth_KiB"] = static_cast<double>(resident_kib() - rss_start);
  }
}
BENCHMARK(scroll_through_all_rows)->Unit(benchmark::kMillisecond)->Iterations(3);

// One 60 Hz frame of a gliding list: motion, rows made and dropped, drawing.
void flick_frame(benchmark::State& state) {
  Screen screen;
  screen.flick();
  for (auto _ : state) {
    if (screen.list->velocity() > -1000) {
      if (screen.list->next() >= kRows) screen.list->scroll_to(0);
      screen.flick();
    }
    screen.frame(1.0 / 60);
  }
  state.counters["rows_alive"] = static_cast<double>(screen.list->rows().size());
}
BENCHMARK(flick_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();

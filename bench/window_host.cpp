// The window host's loop on the real SDL window: CPU used per second of wall
// time and the spacing of frames, in direct mode while something animates (a
// frame whenever the queue is empty, then 10 ms of rest) and while nothing
// changes (the loop sleeps), in window mode while nothing changes, and in an
// idle launcher (idle_until_input: no frames at all). Each case runs for
// $VANTORO_IDLE_MS milliseconds (default 2000). Runs headless on SDL's
// offscreen driver unless SDL_VIDEODRIVER names another.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "app/window_host.h"
#include "app/timer.h"
#include "bench_registry.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

int run_milliseconds() {
  const char* text = std::getenv("VANTORO_IDLE_MS");
  int ms = text ? std::atoi(text) : 0;
  return ms > 0 ? ms : 2000;
}

// An application with nothing to do (one frame is drawn, then nothing is
// dirty), or one that animates and wants every frame.
struct StillClient : HostClient {
  WindowHost* host = nullptr;
  Clock::time_point end;
  std::vector<Clock::time_point> frames;
  int redraws = 1;
  bool animating = false;

  void life_cycle(double) override {
    Clock::time_point now = Clock::now();
    frames.push_back(now);
    // A still run is ended by its timer alone.
    if (animating && now >= end) host->quit();
  }
  bool needs_redraw(bool) override { return redraws-- > 0; }
  void render(const platform::FrameBuffer& target) override {
    for (int32_t y = 0; y < target.height; ++y) {
      auto* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(target.pixels) + y * target.pitch);
      std::fill(row, row + target.width, uint16_t(0x39E7));
    }
  }
  void set_dirty() override { redraws = 1; }
  double quiet_time() override { return animating ? 0 : std::numeric_limits<double>::infinity(); }
  void work_while_resting() override {}
  bool has_forms() override { return true; }
  void set_background_picture(const platform::FrameBuffer&) override {}
  void on_pointer_move(const PointerEvent&) override {}
  bool on_pointer_button(const PointerEvent&) override { return true; }
  bool on_key(const KeyEvent&) override { return true; }
  bool on_char(const std::u16string&) override { return true; }
  bool listener_on_key(const KeyEvent&) override { return false; }
  bool can_close() override { return true; }
  void on_command_line(const std::u16string&) override {}
  void on_resolution_changed() override {}
  void on_suspend() override {}
  void on_resume() override {}
  void on_display_dark(bool) override {}
  void on_orientation_changed() override {}
};

struct QuitOnTimer : TimerListener {
  WindowHost* host = nullptr;
  void on_timer(Timer*, int32_t) override { host->quit(); }
};

enum class Mode { direct_animating, direct, window, idle };

void run_loop(benchmark::State& state, Mode mode) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  BenchRegistry registry;
  platform::DisplayOptions options;
  options.title = u"bench";
  auto display = platform::open_display(options);
  if (!display) {
    state.SkipWithError("no display");
    return;
  }
  StillClient client;
  WindowHost host(u"Bench", client, std::move(display));
  client.host = &host;
  host.use_window_mode(false);
  if (mode != Mode::window) host.use_direct_mode(0);
  client.animating = mode == Mode::direct_animating;
  QuitOnTimer on_timer;
  on_timer.host = &host;
  Timer quitter(&on_timer);
  // The first frame (and the frame's buffers made for it) is not part of the measured loop.
  client.end = Clock::now() + std::chrono::milliseconds(200);
  if (!client.animating) quitter.start(0.2);
  host.run();
  int ms = run_milliseconds();
  double cpu = 0;
  double wall = 0;
  for (auto _ : state) {
    client.frames.clear();
    Clock::time_point start = Clock::now();
    client.end = start + std::chrono::milliseconds(ms);
    // Only input ends the idle state, and a still loop draws nothing that
    // would end it: a timer ends those runs.
    if (mode == Mode::idle) host.idle_until_input();
    if (!client.animating) quitter.start(ms / 1000.0);
    double cpu_start = cpu_seconds();
    host.run();
    cpu += cpu_seconds() - cpu_start;
    wall += std::chrono::duration<double>(Clock::now() - start).count();
  }
  std::vector<double> gaps;
  for (size_t i = 1; i < client.frames.size(); ++i) {
    gaps.push_back(std::chrono::duration<double, std::milli>(client.frames[i] - client.frames[i - 1]).count());
  }
  std::sort(gaps.begin(), gaps.end());
  state.counters["cpu_percent"] = 100.0 * cpu / wall;
  state.counters["frames"] = double(client.frames.size());
  if (!gaps.empty()) {
    double sum = 0;
    for (double g : gaps) sum += g;
    state.counters["frame_ms_mean"] = sum / double(gaps.size());
    state.counters["frame_ms_p50"] = gaps[gaps.size() / 2];
    state.counters["frame_ms_p99"] = gaps[std::min(gaps.size() - 1, gaps.size() * 99 / 100)];
  }
}

void BM_DirectModeAnimating(benchmark::State& state) { run_loop(state, Mode::direct_animating); }
void BM_DirectModeStill(benchmark::State& state) { run_loop(state, Mode::direct); }
void BM_WindowModeStill(benchmark::State& state) { run_loop(state, Mode::window); }
void BM_IdleUntilInput(benchmark::State& state) { run_loop(state, Mode::idle); }

BENCHMARK(BM_DirectModeAnimating)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectModeStill)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowModeStill)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleUntilInput)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

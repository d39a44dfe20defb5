// The launcher program over a desktop of 300 programs with theme icons, each
// figure printed against its goal: start to the first frame of the main
// screen, cold (no caches) and warm (the caches of the previous start
// present), with the resident memory after it; idle on the main screen, the
// wake-ups per second of all its threads and the processor time per minute;
// and with the display dark (the unattended power state), the frames drawn,
// whether the lock still came, and the first frame after the device resumes;
// last, the resident memory on a headless sway.
// The program runs headless (SDL's offscreen driver) in real time; the first
// frame is the log line the main screen writes when it first draws, stamped
// with the same monotonic clock as the start here. Frames shown are counted
// as the offscreen driver saves them, one picture file each.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/file.h"
#include "base/utf.h"
#include "device/power_record.h"
#include "platform/power_queue.h"
#include "platform/registry.h"
#include "process_probe.h"
#include "support/sway_session.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPrograms = 300;
const char* const kIcons[] = {"accessories-calculator", "accessories-text-editor", "camera-photo", "applications-games",
                              "applications-internet", "audio-speakers", "contact-new", "utilities-terminal",
                              "applications-office", "applications-graphics"};

unsigned now_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<unsigned>(static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

void write_file(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// A private desktop and an application folder of the launcher beside this
// benchmark's build folder.
class Desktop {
 public:
  Desktop() {
    char pattern[] = "/tmp/vantoro-bench-launcher-XXXXXX";
    root_ = mkdtemp(pattern);
    const fs::path built = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "vantoro";
    fs::create_directories(app());
    fs::create_hard_link(built / "vantoro", app() / "vantoro");
    fs::create_directory_symlink(built / "skins", app() / "skins");
    fs::create_directory_symlink(built / "system", app() / "system");
    for (const auto& entry : fs::directory_iterator(built)) {
      if (entry.path().extension() == ".lng") fs::copy_file(entry.path(), app() / entry.path().filename());
    }
    for (int i = 0; i < kPrograms; ++i) {
      write_file(root_ / "data/applications" / ("program" + std::to_string(i) + ".desktop"),
                 "[Desktop Entry]\nType=Application\nName=Program " + std::to_string(i) + "\nIcon=" +
                     kIcons[i % std::size(kIcons)] + "\nExec=true " + std::to_string(i) + "\n");
    }
    fs::create_directories(root_ / "run");
    fs::permissions(root_ / "run", fs::perms::owner_all, fs::perm_options::replace);
    set("HOME", root_ / "home");
    set("XDG_CONFIG_HOME", root_ / "config");
    set("XDG_DATA_HOME", root_ / "data");
    set("XDG_STATE_HOME", root_ / "state");
    set("XDG_CACHE_HOME", root_ / "cache");
    set("XDG_RUNTIME_DIR", root_ / "run");
    set("VANTORO_REGISTRY", root_ / "registry.db");
    set("DPKG_ADMINDIR", root_ / "dpkg");
    setenv("XDG_DATA_DIRS", "/usr/share", 1);
    setenv("VANTORO_ICON_THEME", "Adwaita", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    write_dword(u"HKEY_CURRENT_USER\\Software\\ORBA", u"Log", 1);
  }
  ~Desktop() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  fs::path root() const { return root_; }
  fs::path app() const { return root_ / "app"; }
  fs::path log_file() const { return root_ / "state/vantoro/vantoro.txt"; }
  void remove_caches() const {
    for (const char* file : {"tasks.ini", "icons_cache.db", "settings_cache.db", "applets.txt"}) fs::remove(app() / file);
  }

 private:
  static void set(const char* name, const fs::path& value) { setenv(name, value.c_str(), 1); }
  fs::path root_;
};

Desktop& desktop() {
  static Desktop shared;
  return shared;
}

// The launcher at 480x800 on SDL's offscreen driver.
std::vector<std::string> offscreen_launcher() { return {(desktop().app() / "vantoro").string(), "--size", "480x800"}; }

// One run of the launcher, from its start to its stop. With `save_frames`
// it runs in a folder of its own where the offscreen driver saves every
// frame shown as a picture file.
class Launcher {
 public:
  explicit Launcher(bool save_frames = false) : Launcher(offscreen_launcher(), save_frames) {}
  // Runs `argv` (the launcher, maybe through a command that runs it as another user).
  explicit Launcher(const std::vector<std::string>& argv, bool save_frames = false) {
    fs::remove(desktop().log_file());
    if (save_frames) {
      frames_ = desktop().root() / "frames";
      fs::remove_all(frames_);
      fs::create_directories(frames_);
    }
    started_ = now_ms();
    pid_ = fork();
    if (pid_ == 0) {
      if (save_frames) {
        setenv("SDL_VIDEO_OFFSCREEN_SAVE_FRAMES", "1", 1);
        if (chdir(frames_.c_str()) != 0) _exit(126);
      }
      std::vector<char*> args;
      for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
  }
  ~Launcher() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    if (!frames_.empty()) fs::remove_all(frames_);
  }

  // Milliseconds from the start to the main screen's first frame; none
  // when it did not come within 20 s.
  std::optional<unsigned> first_frame() const {
    const std::u16string line = u" MainScreen first frame";
    for (int i = 0; i < 4000; ++i) {
      const std::u16string log = read_log();
      const size_t at = log.find(line);
      if (at != std::u16string::npos) {
        const size_t begin = log.rfind(u'\n', at) == std::u16string::npos ? 0 : log.rfind(u'\n', at) + 1;
        return static_cast<unsigned>(std::stoul(to_utf8(log.substr(begin, at - begin)))) - started_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
  }

  std::u16string read_log() const { return read_text(from_utf8(desktop().log_file().string())).value_or(u""); }

  // Frames shown so far (with save_frames).
  long frames_shown() const {
    long count = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(frames_, error)) count += entry.path().extension() == ".bmp";
    return count;
  }

  ProcessProbe probe() const { return ProcessProbe(pid_); }

 private:
  pid_t pid_ = -1;
  unsigned started_ = 0;
  fs::path frames_;
};

// "what value unit (goal < 36 unit: met)", for the benchmark's label.
std::string against_goal(const std::string& what, double value, const std::string& unit, const char* relation,
                         double goal, bool met) {
  std::ostringstream text;
  text.precision(3);
  text << what << " " << value << unit << " (goal " << relation << " " << goal << unit << ": "
       << (met ? "met" : "MISSED") << ")";
  return text.str();
}

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
  return text;
}

// Start-up goals with 300 programs and the Adwaita theme.
struct StartGoals {
  double ms;
  double rss_mb;
};

struct StartFigures {
  double ms = 0;
  double rss_mb = 0;
};

// The means of a run of starts of `argv`: milliseconds to the first frame
// (each iteration's time) and the resident memory half a second later. A
// cold run removes the caches before each start, a warm one has them made
// by one start first. None when the launcher did not start.

std::optional<StartFigures> measure_starts(benchmark::State& state, const std::vector<std::string>& argv, bool cold) {
  if (!cold) {
    Launcher warm_up(argv);
    if (!warm_up.first_frame()) state.SkipWithError("the launcher did not start");
  }
  StartFigures total;
  int runs = 0;
  for (auto _ : state) {
    if (cold) desktop().remove_caches();
    Launcher launcher(argv);
    const std::optional<unsigned> ms = launcher.first_frame();
    if (!ms) {
      state.SkipWithError("the launcher did not start");
      break;
    }
    state.SetIterationTime(*ms / 1000.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    total.ms += *ms;
    total.rss_mb += double(launcher.probe().rss_kb()) / 1024.0;
    ++runs;
  }
  if (runs == 0) return std::nullopt;
  return StartFigures{total.ms / runs, total.rss_mb / runs};
}

void run_starts(benchmark::State& state, bool cold, StartGoals goals) {
  if (!cold) desktop().remove_caches();  // made again by the warm-up start
  const std::optional<StartFigures> figures = measure_starts(state, offscreen_launcher(), cold);
  if (!figures) return;
  state.counters["rss_MB"] = figures->rss_mb;
  const std::string kind = cold ? "cold start" : "warm start";
  state.SetLabel(joined({against_goal(kind, figures->ms, " ms", "<", goals.ms, figures->ms < goals.ms),
                         against_goal("RSS", figures->rss_mb, " MB", "<", goals.rss_mb, figures->rss_mb < goals.rss_mb)}));
}

void BM_StartToFirstFrameCold(benchmark::State& state) { run_starts(state, true, {200, 36}); }
void BM_StartToFirstFrameWarm(benchmark::State& state) { run_starts(state, false, {120, 28}); }

// Idle figures are those of a warm start: the caches of an earlier start present.
bool warm_caches() {
  if (fs::exists(desktop().app() / "icons_cache.db")) return true;
  Launcher warm_up;
  const bool started = warm_up.first_frame().has_value();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  return started;
}

// Wake-ups and processor time of the process over a stretch of real time.
struct Quiet {
  double wakeups_per_s = 0;
  double main_wakeups_per_s = 0;
  double cpu_ms_per_minute = 0;
};

Quiet measure_quiet(const ProcessProbe& probe, std::chrono::seconds span) {
  const long wakeups = probe.wakeups();
  const long main_wakeups = probe.main_thread_wakeups();
  const double cpu = probe.cpu_seconds();
  std::this_thread::sleep_for(span);
  const double seconds = double(span.count());
  Quiet quiet;
  quiet.wakeups_per_s = double(probe.wakeups() - wakeups) / seconds;
  quiet.main_wakeups_per_s = double(probe.main_thread_wakeups() - main_wakeups) / seconds;
  quiet.cpu_ms_per_minute = (probe.cpu_seconds() - cpu) * 1000.0 / seconds * 60.0;
  return quiet;
}

constexpr double kWakeupGoal = 2.0;        // per second, idle on the main screen
constexpr double kCorePercentGoal = 0.1;   // of one core, idle
constexpr auto kQuietSpan = std::chrono::seconds(20);

// Idle on the main screen, unlocked, after the start has settled.
void BM_IdleMainScreen(benchmark::State& state) {
  if (!warm_caches()) state.SkipWithError("the launcher did not start");
  for (auto _ : state) {
    Launcher launcher;
    if (!launcher.first_frame()) {
      state.SkipWithError("the launcher did not start");
      break;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const Quiet quiet = measure_quiet(launcher.probe(), kQuietSpan);
    const double core_percent = quiet.cpu_ms_per_minute / 600.0;
    state.counters["wakeups_per_s"] = quiet.wakeups_per_s;
    state.counters["main_thread_wakeups_per_s"] = quiet.main_wakeups_per_s;
    state.counters["cpu_ms_per_idle_min"] = quiet.cpu_ms_per_minute;
    state.counters["core_percent"] = core_percent;
    state.counters["rss_MB"] = double(launcher.probe().rss_kb()) / 1024.0;
    state.SetLabel(joined({against_goal("wake-ups", quiet.wakeups_per_s, "/s", "<=", kWakeupGoal,
                                        quiet.wakeups_per_s <= kWakeupGoal),
                           against_goal("CPU", core_percent, " % of a core", "<", kCorePercentGoal,
                                        core_percent < kCorePercentGoal)}));
  }
}

bool post_power(const PowerRecord& record) {
  std::string error;
  return platform::post_power_record(platform::power_queue_name(), encode_power_record(record), error);
}

// The display goes dark while the main screen is unlocked: the lock comes
// (the log says so), no frame is drawn until the device resumes, and a frame
// follows the resume.
void BM_DisplayDark(benchmark::State& state) {
  if (!warm_caches()) state.SkipWithError("the launcher did not start");
  for (auto _ : state) {
    Launcher launcher(true);
    if (!launcher.first_frame()) {
      state.SkipWithError("the launcher did not start");
      break;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const long frames_before = launcher.frames_shown();
    if (!post_power({power::transition, power::state_unattended, u"unattended"})) {
      state.SkipWithError("no power queue to post to");
      break;
    }
    const Quiet quiet = measure_quiet(launcher.probe(), std::chrono::seconds(10));
    const long dark_frames = launcher.frames_shown() - frames_before;
    const bool locked = launcher.read_log().find(u"lock(true)") != std::u16string::npos;
    const long frames_dark_end = launcher.frames_shown();
    const unsigned resumed = now_ms();
    post_power({power::resume, power::state_on, u"on"});
    std::optional<unsigned> frame_ms;
    for (int i = 0; i < 600 && !frame_ms; ++i) {
      if (launcher.frames_shown() > frames_dark_end) frame_ms = now_ms() - resumed;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    state.counters["frames_while_dark"] = double(dark_frames);
    state.counters["wakeups_per_s_dark"] = quiet.wakeups_per_s;
    state.counters["cpu_ms_per_dark_min"] = quiet.cpu_ms_per_minute;
    state.counters["ms_to_frame_after_resume"] = frame_ms ? double(*frame_ms) : -1.0;
    state.SetLabel(joined({against_goal("frames while dark", double(dark_frames), "", "=", 0, dark_frames == 0),
                           std::string("lock ") + (locked ? "came" : "MISSING"),
                           std::string("frame after resume ") + (frame_ms ? "shown" : "MISSING")}));
  }
}

// Full screen on a headless sway, as the session's user: the resident memory
// after a warm start (the window's frames go through shared memory, and no
// GL driver is loaded). Last: the desktop's folders are handed to that user.
void BM_WaylandResident(benchmark::State& state) {
  SwaySession sway(480, 800);
  if (!sway.started()) {
    state.SkipWithError(sway.failure().c_str());
    return;
  }
  sway.enter();
  sway.hand_over(desktop().root());
  const std::vector<std::string> command = sway.as_session_user({(desktop().app() / "vantoro").string(), "--fullscreen"});
  const std::optional<StartFigures> figures = measure_starts(state, command, false);
  if (!figures) return;
  const double rss_mb = figures->rss_mb;
  state.counters["rss_MB"] = rss_mb;
  state.SetLabel(against_goal("RSS on Wayland", rss_mb, " MB", "<", 40, rss_mb < 40));
}

BENCHMARK(BM_StartToFirstFrameCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartToFirstFrameWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_IdleMainScreen)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_DisplayDark)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_WaylandResident)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

// The launcher program over a desktop of 300 programs with theme icons:
// start to the first frame of the main screen, cold (no caches) and warm
// (the caches of the previous start present), its resident memory after
// start, and the processor time it takes while it sits idle on the main
// screen. The program runs headless (SDL's offscreen driver) in real time;
// the first frame is the log line the main screen writes when it first
// draws, stamped with the same monotonic clock as the start here.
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
#include "platform/registry.h"
#include "base/utf.h"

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

// One run of the launcher, from its start to its stop.
class Launcher {
 public:
  Launcher() {
    fs::remove(desktop().log_file());
    started_ = now_ms();
    pid_ = fork();
    if (pid_ == 0) {
      const std::string program = (desktop().app() / "vantoro").string();
      execl(program.c_str(), program.c_str(), "--size", "480x800", nullptr);
      _exit(127);
    }
  }
  ~Launcher() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }

  // Milliseconds from the start to the main screen's first frame; none
  // when it did not come within 20 s.
  std::optional<unsigned> first_frame() const {
    const std::u16string line = u" MainScreen first frame";
    for (int i = 0; i < 4000; ++i) {
      const std::u16string log = read_text(from_utf8(desktop().log_file().string())).value_or(u"");
      const size_t at = log.find(line);
      if (at != std::u16string::npos) {
        const size_t begin = log.rfind(u'\n', at) == std::u16string::npos ? 0 : log.rfind(u'\n', at) + 1;
        return static_cast<unsigned>(std::stoul(to_utf8(log.substr(begin, at - begin)))) - started_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
  }

  // Kilobytes resident now.
  long rss_kb() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
  }

  // Processor seconds used so far (user and system).
  double cpu_seconds() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14 || i == 15) ticks += std::stol(field);
    }
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
  }

 private:
  pid_t pid_ = -1;
  unsigned started_ = 0;
};

void run_starts(benchmark::State& state, bool cold) {
  if (!cold) {
    desktop().remove_caches();
    Launcher warm_up;
    if (!warm_up.first_frame()) state.SkipWithError("the launcher did not start");
  }
  for (auto _ : state) {
    if (cold) desktop().remove_caches();
    Launcher launcher;
    const std::optional<unsigned> ms = launcher.first_frame();
    if (!ms) {
      state.SkipWithError("the launcher did not start");
      break;
    }
    state.SetIterationTime(*ms / 1000.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    state.counters["rss_MB"] = double(launcher.rss_kb()) / 1024.0;
  }
}

void BM_StartToFirstFrameCold(benchmark::State& state) { run_starts(state, true); }
void BM_StartToFirstFrameWarm(benchmark::State& state) { run_starts(state, false); }

// Idle on the main screen: processor time over 10 s after the start has settled.
void BM_IdleProcessor(benchmark::State& state) {
  for (auto _ : state) {
    Launcher launcher;
    if (!launcher.first_frame()) {
      state.SkipWithError("the launcher did not start");
      break;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double before = launcher.cpu_seconds();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    state.counters["core_percent"] = (launcher.cpu_seconds() - before) / 10.0 * 100.0;
    state.counters["rss_MB"] = double(launcher.rss_kb()) / 1024.0;
  }
}

BENCHMARK(BM_StartToFirstFrameCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartToFirstFrameWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_IdleProcessor)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

// The phone-state bridge against mocks of every service it follows, on
// private buses (the test fixture's): how soon a property change of the
// modem reaches the registry, and how often the bridge's thread wakes up
// while nothing changes (from /proc/self/task/<tid>/schedstat: the times the
// thread was put on a processor). The idle time is $VANTORO_BENCH_IDLE_SECONDS,
// 60 unless set.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "bench_registry.h"
#include "device/phone_state_bridge.h"
#include "device/phone_state_changes.h"
#include "device/state_monitors.h"
#include "platform/phone_services.h"
#include "support/phone_bus.h"

extern char** environ;

namespace {

// Sets the modem's signal to each number read from stdin and prints the
// monotonic time, in nanoseconds, taken just before the change was asked for.
const char* const driver = R"(
import sys, time, dbus
bus = dbus.SystemBus()
modem = bus.get_object('org.freedesktop.ModemManager1', '/org/freedesktop/ModemManager1/Modem/0')
properties = dbus.Interface(modem, 'org.freedesktop.DBus.Properties')
for line in sys.stdin:
    quality = dbus.Struct((dbus.UInt32(int(line)), True), signature='ub', variant_level=1)
    start = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
    properties.Set('org.freedesktop.ModemManager1.Modem', 'SignalQuality', quality)
    print(start, flush=True)
)";

int64_t monotonic_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The driver as a child with pipes to its stdin and from its stdout.
class Driver {
 public:
  Driver() {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const char* python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    char* argv[] = {const_cast<char*>(python), const_cast<char*>("-c"), const_cast<char*>(driver), nullptr};
    if (posix_spawnp(&pid_, python, &actions, nullptr, argv, environ) != 0) abort();
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
  }
  ~Driver() {
    fclose(to_);
    fclose(from_);
    waitpid(pid_, nullptr, 0);
  }
  // Asks for the signal and returns the time the driver took before asking.
  int64_t set_signal(int percent) {
    std::fprintf(to_, "%d\n", percent);
    std::fflush(to_);
    long long start = 0;
    if (std::fscanf(from_, "%lld", &start) != 1) abort();
    return start;
  }

 private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

// The bridge with every service present, and the times of its writes.
class Setup {
 public:
  Setup() {
    bus.start_modem("Vantel", 10);
    bus.start_power(57.0);
    bus.start_login("c1");
    bus.start_feedback("full");
    bus.start_program("org.example.Chat");
    bus.send_launcher_entry("org.example.Chat", "application://org.example.Chat.desktop",
                            "{'count': <int64 1>, 'count-visible': <true>}");
    set_phone_state_observer([this] {
      std::lock_guard lock(mutex);
      written[static_cast<int>(signal_strength() * 100 + 0.5)] = monotonic_ns();
      changed.notify_all();
    });
    bridge.start();
  }
  ~Setup() { set_phone_state_observer(nullptr); }

  // The time the registry first held `percent`.
  int64_t wait_written(int percent) {
    std::unique_lock lock(mutex);
    changed.wait_for(lock, std::chrono::seconds(10), [&] { return written.contains(percent); });
    return written.contains(percent) ? written[percent] : 0;
  }

  BenchRegistry registry;
  PhoneBus bus;
  PhoneStateBridge bridge;
  std::mutex mutex;
  std::condition_variable changed;
  std::map<int, int64_t> written;  // signal percent -> time of the write
};

void BM_PropertyChangeToRegistry(benchmark::State& state) {
  Setup setup;
  setup.wait_written(10);
  Driver driver;
  int percent = 10;
  double slowest = 0;
  for (auto _ : state) {
    percent = percent >= 100 ? 11 : percent + 1;
    const int64_t asked = driver.set_signal(percent);
    const int64_t written = setup.wait_written(percent);
    const double seconds = written ? (written - asked) * 1e-9 : 10.0;
    slowest = std::max(slowest, seconds);
    state.SetIterationTime(seconds);
    {
      std::lock_guard lock(setup.mutex);
      setup.written.erase(percent);
    }
  }
  state.counters["slowest_ms"] = slowest * 1000;
}
BENCHMARK(BM_PropertyChangeToRegistry)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// Times a thread has run, from its schedstat line.
long long runs_of(const std::filesystem::path& task) {
  std::ifstream in(task / "schedstat");
  long long on_cpu = 0, waiting = 0, runs = -1;
  in >> on_cpu >> waiting >> runs;
  return runs;
}

std::filesystem::path task_named(const std::string& name) {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string line;
    std::getline(comm, line);
    if (line == name) return task.path();
  }
  return {};
}

void BM_IdleWakeUps(benchmark::State& state) {
  const char* configured = std::getenv("VANTORO_BENCH_IDLE_SECONDS");
  const int idle_seconds = configured ? std::atoi(configured) : 60;
  Setup setup;
  setup.wait_written(10);
  std::this_thread::sleep_for(std::chrono::seconds(2));  // the start's own traffic ends
  const std::filesystem::path bridge = task_named(platform::phone_services_thread_name);
  const std::filesystem::path worker = task_named("gdbus");
  if (bridge.empty() || worker.empty() || runs_of(bridge) <= 0) {
    state.SkipWithError("the bridge's threads are not there");
    return;
  }
  for (auto _ : state) {
    const long long bridge_before = runs_of(bridge);
    const long long worker_before = runs_of(worker);
    std::this_thread::sleep_for(std::chrono::seconds(idle_seconds));
    state.counters["bridge_wakeups"] = static_cast<double>(runs_of(bridge) - bridge_before);
    state.counters["gdbus_worker_wakeups"] = static_cast<double>(runs_of(worker) - worker_before);
  }
  state.counters["idle_seconds"] = idle_seconds;
}
BENCHMARK(BM_IdleWakeUps)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

// Registry reads on a warm store, and the cost of a log call with logging off
// (one registry read per call).
#include <benchmark/benchmark.h>

#include <string>

#include "bench_registry.h"
#include "base/log.h"
#include "platform/registry.h"

namespace {

void read_dword_existing(benchmark::State& state) {
  BenchRegistry registry;
  const std::u16string key = u"HKEY_CURRENT_USER\\System\\State\\Phone";
  write_dword(key, u"Missed Call Count", 3);
  uint32_t value = 0;
  // Warm: connection and statements ready.
  if (!read_dword(key, u"Missed Call Count", value) || value != 3) state.SkipWithError("value not stored");
  for (auto _ : state) {
    benchmark::DoNotOptimize(read_dword(key, u"Missed Call Count", value));
  }
}
BENCHMARK(read_dword_existing);

void read_string_existing(benchmark::State& state) {
  BenchRegistry registry;
  const std::u16string key = u"HKEY_CURRENT_USER\\System\\State\\Phone";
  write_string(key, u"Current Operator Name", u"Operator");
  std::u16string value;
  if (!read_string(key, u"Current Operator Name", value) || value != u"Operator") state.SkipWithError("value not stored");
  for (auto _ : state) {
    benchmark::DoNotOptimize(read_string(key, u"Current Operator Name", value));
  }
}
BENCHMARK(read_string_existing);

void log_disabled(benchmark::State& state) {
  BenchRegistry registry;
  log();
  for (auto _ : state) {
    log() << "MainScreen::life_cycle " << int32_t{0} << "\n";
  }
}
BENCHMARK(log_disabled);

}  // namespace

BENCHMARK_MAIN();

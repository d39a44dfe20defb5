// Type to find over 1,000 entries: what each key typed costs, from the
// first letter to a longer word (the goal is under 2 ms a key), a text that
// finds nothing, and indexing the entries once when a search starts.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "catalogue/program_search.h"

namespace {

constexpr int kEntries = 1000;

// Names, generic names, keywords and desktop ids like a real desktop's,
// with accents and Cyrillic among them.
struct Entries {
  std::vector<CatalogueItem> items;
  std::vector<ShortcutInfo> programs;

  Entries() {
    const std::u16string words[] = {u"Calculator", u"Écran",  u"Notes",   u"Калькулятор", u"Browser", u"Files",
                                    u"Terminal",   u"Music",  u"Camera",  u"Maps",        u"Weather", u"Clock",
                                    u"Settings",   u"Office", u"Редактор", u"Mail",       u"Photos",  u"Games"};
    const size_t count = std::size(words);
    for (int i = 0; i < kEntries; ++i) {
      CatalogueItem item;
      item.name = words[size_t(i) % count] + u" " + words[size_t(i / 7) % count] + u" " + std::u16string(1, u'A' + i % 26);
      item.path = u"/usr/share/applications/app" + std::u16string(1, u'a' + i % 26) + u".desktop";
      ShortcutInfo info;
      info.generic_name = words[size_t(i / 3) % count] + u" Tool";
      info.keywords = {words[size_t(i / 5) % count], u"utility", u"desktop"};
      info.desktop_id = "org.example.App" + std::to_string(i);
      items.push_back(std::move(item));
      programs.push_back(std::move(info));
    }
  }

  ProgramSearch index() const {
    ProgramSearch search;
    for (size_t i = 0; i < items.size(); ++i) search.add(items[i], &programs[i]);
    return search;
  }
};

const Entries& entries() {
  static const Entries all;
  return all;
}

void BM_SearchKey(benchmark::State& state, const char16_t* text) {
  const ProgramSearch search = entries().index();
  size_t found = 0;
  for (auto _ : state) {
    const std::vector<size_t> result = search.find(text);
    found = result.size();
    benchmark::DoNotOptimize(result.data());
  }
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(BM_SearchKey, first_letter, u"c")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchKey, three_letters, u"cal")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchKey, word, u"calculator")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchKey, cyrillic, u"каль")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchKey, nothing, u"zzzz")->Unit(benchmark::kMicrosecond);

void BM_SearchIndex(benchmark::State& state) {
  for (auto _ : state) {
    ProgramSearch search = entries().index();
    benchmark::DoNotOptimize(search.size());
  }
}
BENCHMARK(BM_SearchIndex)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Building the launcher's catalogue over a desktop of 300 desktop entries
// (280 programs with their icons, a tenth of them SVG, and 20 settings
// panels) looked up through the Adwaita theme: cold (no caches) and warm
// (the caches of the previous build present), the list refill with 100
// windows open, and the rescan after a package added one program.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "catalogue/catalogue.h"
#include "base/utf.h"
#include "platform/window_list.h"

namespace {

namespace fs = std::filesystem;

// Of the 300 entries the first 280 are filed under Utility and the last 20 under Settings; the
// benchmarks expect only the 280 to appear in the applications and favourites lists together.
constexpr int kPrograms = 280;
constexpr int kPanels = 20;
constexpr int kWindows = 100;

// Creates any missing parent folders first, so callers can write deep paths under the temporary
// root directly.
void write_file(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// Table-driven CRC-32 over each byte, as every PNG chunk carries over its type and data; the table
// is built once, on the first call.
uint32_t crc32(const std::string& bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Big-endian, as PNG lengths, sizes and checksums need.
std::string be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// An RGBA PNG of one colour with a transparent border, its image data in
// stored (uncompressed) deflate blocks.
std::string png_icon(int size, uint8_t r, uint8_t g, uint8_t b) {
  // Each row starts with filter byte 0 and then four bytes per pixel; a pixel within 4 of an edge
  // gets alpha 0. At size 48 a row is 1 + 48*4 = 193 bytes, so raw holds 9264 bytes.
  std::string raw;
  for (int y = 0; y < size; ++y) {
    raw += '\0';
    for (int x = 0; x < size; ++x) {
      const bool border = x < 4 || y < 4 || x >= size - 4 || y >= size - 4;
      raw += {char(r), char(g), char(b), char(border ? 0 : 255)};
    }
  }
  std::string zlib = "\x78\x01";
  // Stored blocks hold at most 65535 bytes each, so 9264 bytes fit in one block, which is
  // therefore also the final one.
  for (size_t at = 0; at < raw.size(); at += 65535) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    // The block header's low bit marks the last block; the two bits of block type stay 0, meaning
    // stored.
    zlib += char(at + n == raw.size());
    // LEN and its one's complement NLEN, each little-endian.
    zlib += {char(n & 0xFF), char(n >> 8), char(~n & 0xFF), char((~n >> 8) & 0xFF)};
    zlib += raw.substr(at, n);
  }
  // Adler-32 of the uncompressed data, appended big-endian to close the zlib stream.
  uint32_t a = 1, s = 0;
  for (unsigned char c : raw) a = (a + c) % 65521, s = (s + a) % 65521;
  zlib += be32((s << 16) | a);
  auto chunk = [](const std::string& type, const std::string& data) {
    return be32(static_cast<uint32_t>(data.size())) + type + data + be32(crc32(type + data));
  };
  return "\x89PNG\r\n\x1a\n" + chunk("IHDR", be32(size) + be32(size) + std::string("\x08\x06\x00\x00\x00", 5)) +
         chunk("IDAT", zlib) + chunk("IEND", "");
}

// Reports the fixed windows it was given; every action on a window reports failure.
class FixedWindows final : public platform::WindowList {
 public:
  explicit FixedWindows(std::vector<platform::RunningWindow> windows) : windows_(std::move(windows)) {}
  std::vector<platform::RunningWindow> windows() override { return windows_; }
  bool close(platform::WindowId) override { return false; }
  bool alive(platform::WindowId) override { return false; }
  bool activate(platform::WindowId) override { return false; }
  bool terminate(platform::WindowId) override { return false; }

 private:
  std::vector<platform::RunningWindow> windows_;
};

// The desktop, the registry and the application folder of the benchmarks.
class Desktop {
 public:
  // Each path variable points into the temporary root, so the Catalogue built later reads only
  // this desktop.
  Desktop() {
    char pattern[] = "/tmp/vantoro-bench-XXXXXX";
    root_ = mkdtemp(pattern);
    setenv("HOME", (root_ / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ / "home/.local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ / "home/.config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root_ / "home/.cache").c_str(), 1);
    setenv("XDG_DATA_DIRS", (root_ / "share").c_str(), 1);
    setenv("VANTORO_REGISTRY", (root_ / "registry.db").c_str(), 1);
    // The look-up goes through the desktop's full theme first, as on a
    // GNOME desktop, when it is installed.
    setenv("VANTORO_ICON_THEME", "Adwaita", 1);
    const fs::path apps = root_ / "share/applications", icons = root_ / "share/icons/hicolor";
    // Without an installed Adwaita, look-ups fall back to the hicolor theme written below.
    if (fs::exists("/usr/share/icons/Adwaita/index.theme")) {
      fs::create_directories(root_ / "share/icons");
      fs::create_directory_symlink("/usr/share/icons/Adwaita", root_ / "share/icons/Adwaita");
    }
    write_file(icons / "index.theme",
               "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps,scalable/apps\n[48x48/apps]\nSize=48\n"
               "[scalable/apps]\nSize=48\nType=Scalable\nMinSize=8\nMaxSize=512\n");
    for (int i = 0; i < kPrograms + kPanels; ++i) {
      const std::string n = std::to_string(i);
      const fs::path program = root_ / "bin" / ("program-" + n);
      write_file(program, "#!/bin/true\n");
      fs::permissions(program, fs::perms::owner_all);
      const bool panel = i >= kPrograms;
      write_file(apps / ("app-" + n + ".desktop"),
                 "[Desktop Entry]\nType=Application\nName=Program " + n + "\nName[de]=Programm " + n +
                     "\nComment=A program\nExec=" + program.string() + " %U\nIcon=app-" + n +
                     "\nCategories=" + (panel ? "Settings;" : "Utility;") + "\n");
      // Every tenth entry (i = 9, 19, …) gets an SVG, 30 in all; the fill is six digits, e.g.
      // #100009 for i = 9.
      if (i % 10 == 9)
        write_file(icons / "scalable/apps" / ("app-" + n + ".svg"),
                   "<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48'><circle cx='24' cy='24' r='20' "
                   "fill='#" + std::to_string(100000 + i) + "'/></svg>");
      else
        write_file(icons / "48x48/apps" / ("app-" + n + ".png"), png_icon(48, uint8_t(i), uint8_t(i * 7), 200));
      // The first 100 programs (never panels) each get a window whose program path matches the
      // entry's Exec path; ids run from 1.
      if (!panel && windows_.size() < kWindows)
        windows_.push_back({static_cast<platform::WindowId>(i + 1), u"window", from_utf8(program.string())});
    }
    fs::create_directories(root_ / "app/system");
    // The plug-ins are copied from the build tree beside this binary, each only if it was built.
    const fs::path plugins = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "vantoro/system";
    for (const char* plugin : {"desktop.cpl", "cplmain.cpl"})
      if (fs::exists(plugins / plugin)) fs::copy_file(plugins / plugin, root_ / "app/system" / plugin);
    platform::set_window_list(std::make_shared<FixedWindows>(windows_));
  }
  ~Desktop() {
    platform::set_window_list(nullptr);
    fs::remove_all(root_);
  }

  fs::path applications() const { return root_ / "share/applications"; }
  CatalogueFiles files() const { return CatalogueFiles::in_app_folder(from_utf8((root_ / "app").string())); }
  // Removes the icon, settings and package-owner caches, so the next Catalogue builds from
  // nothing.
  void drop_caches() const {
    for (const char* file : {"app/icons_cache.db", "app/settings_cache.db", "home/.cache/vantoro/package-owners"})
      fs::remove(root_ / file);
  }

 private:
  fs::path root_;
  std::vector<platform::RunningWindow> windows_;
};

// Built on first use and shared by every benchmark in the run, so the 300 entries are written only
// once.
Desktop& desktop() {
  static Desktop d;
  return d;
}

void BM_CatalogueCold(benchmark::State& state) {
  for (auto _ : state) {
    // Cache removal is kept out of the measured time.
    state.PauseTiming();
    desktop().drop_caches();
    state.ResumeTiming();
    Catalogue tasks(desktop().files());
    benchmark::DoNotOptimize(tasks.applications_list().size());
    // The 20 settings panels belong to neither list, so both lists together must hold exactly 280.
    if (tasks.applications_list().size() + tasks.favorites_list().size() != kPrograms)
      state.SkipWithError("programs missing");
  }
}
BENCHMARK(BM_CatalogueCold)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CatalogueWarm(benchmark::State& state) {
  { Catalogue prime(desktop().files()); }
  for (auto _ : state) {
    Catalogue tasks(desktop().files());
    benchmark::DoNotOptimize(tasks.applications_list().size());
  }
}
BENCHMARK(BM_CatalogueWarm)->Unit(benchmark::kMillisecond);

void BM_FillListsWith100Windows(benchmark::State& state) {
  Catalogue tasks(desktop().files());
  // Only the refill is timed; the catalogue is built once, outside the loop.
  for (auto _ : state) tasks.fill_favorites_and_applications();
  // Each of the 100 windows must have put its program among the favourites.
  if (tasks.favorites_list().size() != kWindows) state.SkipWithError("running programs not found");
}
BENCHMARK(BM_FillListsWith100Windows)->Unit(benchmark::kMillisecond);

// What the live list does when a package adds one program: rescan, refill.
void BM_RescanAfterOneNewEntry(benchmark::State& state) {
  Catalogue tasks(desktop().files());
  const fs::path entry = desktop().applications() / "zz-new.desktop";
  for (auto _ : state) {
    state.PauseTiming();
    // The new entry has no Categories line, so it counts as a program, and both lists together
    // hold 281.
    write_file(entry, "[Desktop Entry]\nType=Application\nName=New\nExec=/bin/true\nIcon=app-1\n");
    state.ResumeTiming();
    tasks.scan_programs();
    tasks.fill_favorites_and_applications();
    // Checking, removing the entry and rescanning back to 280 are untimed, so every iteration
    // starts from the same catalogue.
    state.PauseTiming();
    if (tasks.applications_list().size() + tasks.favorites_list().size() != kPrograms + 1)
      state.SkipWithError("the new program is missing");
    fs::remove(entry);
    tasks.scan_programs();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RescanAfterOneNewEntry)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which runs the four benchmarks registered above.
BENCHMARK_MAIN();

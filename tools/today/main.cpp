// vantoro-today: the Today screen for Today items such as VantoroToday. It
// shows the items enabled under the Today items key of the registry, over a
// background, asking them every 2 seconds whether they changed.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "item_registry.h"
#include "platform/display.h"
#include "base/utf.h"
#include "today_host.h"
#include "base/log.h"
#include "platform/registry.h"

namespace {

// Printed for --help and after every argument error.
const char usage[] =
    "usage: vantoro-today [--size WxH] [--dpi N] [--screenshot FILE.png]\n"
    "       vantoro-today --add NAME LIBRARY\n"
    "\n"
    "Shows the Today items whose key under\n"
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Today\\Items\\ has \"Enabled\" 1; \"DLL\"\n"
    "names the item's library (path macros allowed), \"Order\" its place.\n"
    "  --size WxH         the screen (default 480x800)\n"
    "  --dpi N            its vertical dots per inch (default 96)\n"
    "  --screenshot FILE  write the first frame as a PNG and end\n"
    "  --add NAME LIBRARY write the item's key (enabled) and end; for example\n"
    "                     --add Vantoro %program_files%/vantoro/VantoroToday.so\n"
    "Without a display (or with SDL_VIDEODRIVER=offscreen) it runs headless.\n";

// An empty screenshot means the window loop runs.
struct Options {
  platform::DisplayOptions display;
  std::optional<std::string> screenshot;
};

// Prints the message and then the usage to standard error, and gives exit status 2.
int fail_usage(const std::string& message) {
  std::fprintf(stderr, "vantoro-today: %s\n%s", message.c_str(), usage);
  return 2;
}

// The whole text must parse and lie in [low, high], so "12a" and "0" with low 1 both fail; on
// failure out keeps its default.
bool parse_number(std::string_view text, int32_t low, int32_t high, int32_t& out) {
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
  out = value;
  return true;
}

// Splits at the first 'x', so "480x800" gives 480 by 800, while "480" and "x800" fail; the width
// may already be written when the height fails, but parse then reports an error.
bool parse_size(std::string_view text, platform::DisplayOptions& display) {
  const size_t x = text.find('x');
  return x != std::string_view::npos && parse_number(text.substr(0, x), 1, 16384, display.width) &&
         parse_number(text.substr(x + 1), 1, 16384, display.height);
}

// Empty when the arguments are good.
std::string parse(int argc, char** argv, Options& out) {
  out.display.title = u"Today";
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    // Every option takes a value, so any word in last place, known or not, is rejected here.
    if (i + 1 >= argc) return "unexpected argument " + std::string(name);
    const std::string_view value = argv[++i];
    if (name == "--size") {
      if (!parse_size(value, out.display)) return "--size needs WIDTHxHEIGHT, each from 1 to 16384";
    } else if (name == "--dpi") {
      if (!parse_number(value, 1, 2000, out.display.dpi)) return "--dpi needs a number from 1 to 2000";
    } else if (name == "--screenshot") {
      out.screenshot = std::string(value);
    } else {
      return "unexpected argument " + std::string(name);
    }
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  set_log_switch(&log_switch_in_registry);
  if (argc > 1 && std::string_view(argv[1]) == "--help") {
    std::fputs(usage, stdout);
    return 0;
  }
  if (argc > 1 && std::string_view(argv[1]) == "--add") {
    // --add works only as the first word with exactly two more; it writes the registry and ends
    // without opening a display.
    if (argc != 4) return fail_usage("--add needs a name and a library");
    if (!add_item(from_utf8(argv[2]), from_utf8(argv[3]))) {
      std::fprintf(stderr, "vantoro-today: cannot write the registry\n");
      return 1;
    }
    return 0;
  }
  Options options;
  if (std::string problem = parse(argc, argv, options); !problem.empty()) return fail_usage(problem);
  std::unique_ptr<platform::Display> display = platform::open_display(options.display);
  // No display could be opened, so the exit status is 1.
  if (!display) return 1;
  TodayHost host(*display, options.display.dpi);
  // Having no item is not fatal: the host still shows the background.
  if (host.load_items() == 0) std::fprintf(stderr, "vantoro-today: no Today item is enabled\n");
  return host.run(options.screenshot);
}

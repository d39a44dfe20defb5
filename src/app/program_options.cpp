/*
 * Parses the program's arguments into ProgramOptions and builds the usage text shown with errors
 * and for help. Words starting with "--" are options that take a value after "=" or as the next
 * argument. All other words, and all words after a lone "--", are joined with single spaces into
 * the command line. The first bad option ends parsing with an error that closes with the usage.
 */
#include "app/program_options.h"

#include <charconv>

#include "base/utf.h"

namespace {

constexpr int32_t kMaxSide = 16384;
constexpr int32_t kMaxDpi = 2000;

// from_chars must consume the whole text, so "12px" and an empty text both fail; out is left
// unchanged on failure.
bool parse_int(std::string_view text, int32_t min, int32_t max, int32_t& out) {
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

bool parse_size(std::string_view text, int32_t& width, int32_t& height) {
  // Splits at the first lowercase x: "480x800" gives 480 and 800, while "480X800" and "x800" fail.
  size_t x = text.find('x');
  return x != std::string_view::npos && parse_int(text.substr(0, x), 1, kMaxSide, width) &&
         parse_int(text.substr(x + 1), 1, kMaxSide, height);
}

}  // namespace

std::string program_usage() {
  return "usage: vantoro [--size WxH] [--dpi N] [--fullscreen] [--screenshot FILE.png] [--script FILE] "
         "[command line]\n"
         "\n"
         "Starts the launcher; when it already runs, hands the command line over to it and ends.\n"
         "\n"
         "  --size WxH           the emulated screen (default 480x800)\n"
         "  --dpi N              its vertical dots per inch (default 96; 192 or more doubles the skins)\n"
         "  --fullscreen         the whole real screen instead of an emulated one\n"
         "  --screenshot FILE    write a PNG of the screen once the start screen is still (or after\n"
         "                       the script) and end\n"
         "  --script FILE        replay taps, holds, drags, keys, text and waits from FILE at a fixed\n"
         "                       frame time, then end\n"
         "  --help               this text\n"
         "  autorun              the command line of the start at log-in: the launcher starts locked\n"
         "\n"
         "Keys: Escape is the back key, F1 and F2 the soft keys, F3 and F4 call and hang up, F6 and F7\n"
         "the volume keys, F8 and F9 the * and # keys. Hold an icon for its menu.\n";
}

bool parse_program_options(const std::vector<std::string>& arguments, ProgramOptions& out, std::string& error) {
  // out is reset first; after a failure it keeps what was parsed before the bad option.
  out = ProgramOptions{};
  out.display.title = u"Vantoro";
  std::vector<std::string> rest;
  bool options_end = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" or a word like "-x" joins the command line instead of being rejected.
    if (options_end || argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
      rest.push_back(argument);
      continue;
    }
    if (argument == "--") {
      options_end = true;
      continue;
    }
    std::string name = argument;
    std::string value;
    bool has_value = false;
    if (size_t equals = argument.find('='); equals != std::string::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
      has_value = true;
    }
    // --fullscreen and --help take no value; "--help=1" falls through to the unknown-option error.
    if (name == "--fullscreen" && !has_value) {
      out.display.full_screen = true;
      continue;
    }
    if (name == "--help" && !has_value) {
      out.help = true;
      continue;
    }
    if (name != "--size" && name != "--dpi" && name != "--screenshot" && name != "--script") {
      error = "unknown option " + name + "\n" + program_usage();
      return false;
    }
    if (!has_value) {
      if (i + 1 >= arguments.size()) {
        error = name + " needs a value\n" + program_usage();
        return false;
      }
      // The next argument is taken even when it starts with "--", so "--script --help" reads a
      // script named "--help".
      value = arguments[++i];
    }
    // A repeated option overwrites the earlier value.
    bool ok = true;
    if (name == "--size") {
      ok = parse_size(value, out.display.width, out.display.height);
    } else if (name == "--dpi") {
      // dpi_given is set only by a valid --dpi.
      ok = out.display.dpi_given = parse_int(value, 1, kMaxDpi, out.display.dpi);
    } else if (name == "--screenshot") {
      ok = !value.empty();
      out.screenshot = value;
    } else {
      ok = !value.empty();
      out.script = value;
    }
    if (!ok) {
      error = "bad value for " + name + ": \"" + value + "\"\n" + program_usage();
      return false;
    }
  }
  std::string joined;
  // The words are joined without quoting, so a space inside one of them reads the same as a
  // separator.
  for (size_t i = 0; i < rest.size(); ++i) joined += (i ? " " : "") + rest[i];
  out.command_line = from_utf8(joined);
  return true;
}

/*
 * Carries out --render. It parses the arguments, optionally loads a language file, then loads the
 * skin for a display of exactly the requested size and density. It builds the named node as a
 * Form, gives it the whole frame, paints it over black and writes the pixels as a PNG. Usage
 * errors return 2 and other failures return 1, each with a message on stderr.
 */
#include "render_command.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

#include "gfx/pixel_buffer.h"
#include "gfx/render_surface.h"
#include "platform/display_info.h"
#include "platform/png_writer.h"
#include "base/utf.h"
#include "widgets/builtin_kinds.h"
#include "widgets/button/button.h"
#include "skin/form.h"
#include "skin/properties.h"

const char render_usage[] =
    "\n"
    "       vantoro-skinc --render SKIN NODE WIDTHxHEIGHT OUT.png [--lang FILE] [--dpi N]\n"
    "                         build the named node of a compiled skin as a\n"
    "                         screen, lay it out at the size and write it as a\n"
    "                         PNG; --lang translates its texts with a language\n"
    "                         file, --dpi sets the screen density (default 96;\n"
    "                         192 and above doubles the skin)\n";

namespace {

// Upper bound for both sides in parse_size.
constexpr int32_t max_side = 16384;

// The launcher's own knob kind lives with the launcher; at rest it looks like
// the button it is made from, which is all a still picture shows.
const NodeKind launcher_kinds[] = {
    {u"unlock_button", make_node<Button>},
};

// The views point into the argument strings, which outlive the call. dpi keeps 96 unless --dpi is
// given.
struct RenderArgs {
  std::string_view skin;
  std::string_view node;
  Point size;
  std::string_view output;
  std::optional<std::string_view> language;
  int32_t dpi = 96;
};

int usage_error(const std::string& message) {
  std::fprintf(stderr, "vantoro-skinc: %s\n%s", message.c_str(), render_usage);
  return 2;
}

int failure(const std::string& message) {
  std::fprintf(stderr, "vantoro-skinc: %s\n", message.c_str());
  return 1;
}

// The whole text must be a decimal number in [low, high]. "12px" fails the end test, and "-5"
// parses but fails the range check.
std::optional<int32_t> number(std::string_view text, int32_t low, int32_t high) {
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

// Splits at the first lowercase 'x': "640x480" gives (640, 480). "640X480" has no 'x', and "0x480"
// fails because 0 is below 1.
std::optional<Point> parse_size(std::string_view text) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  auto width = number(text.substr(0, x), 1, max_side);
  auto height = number(text.substr(x + 1), 1, max_side);
  if (!width || !height) return std::nullopt;
  return Point(*width, *height);
}

// Empty message when the arguments are good.
std::string parse(const std::vector<std::string_view>& args, RenderArgs& out) {
  // Options may appear anywhere. A second --lang, or a --lang or --dpi with no value after it,
  // falls through to the "--" test and is rejected. --dpi may repeat, and the last one wins. Every
  // other argument counts as positional, and exactly four are needed.
  std::vector<std::string_view> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const bool has_value = i + 1 < args.size();
    if (args[i] == "--lang" && has_value && !out.language) {
      out.language = args[++i];
    } else if (args[i] == "--dpi" && has_value) {
      auto dpi = number(args[++i], 1, 10000);
      if (!dpi) return "--dpi needs a number from 1 to 10000";
      out.dpi = *dpi;
    } else if (args[i].starts_with("--")) {
      return "unexpected argument " + std::string(args[i]);
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.size() != 4) return "--render needs a skin, a node name, a size and an output file";
  auto size = parse_size(positional[2]);
  if (!size) return "the size must be WIDTHxHEIGHT, each from 1 to " + std::to_string(max_side);
  out.skin = positional[0];
  out.node = positional[1];
  out.size = *size;
  out.output = positional[3];
  return {};
}

}  // namespace

int run_render(const std::vector<std::string_view>& args) {
  RenderArgs render;
  if (std::string problem = parse(args, render); !problem.empty()) return usage_error(problem);

  // Both objects live until the function returns, so whatever they set up lasts through loading
  // and painting.
  ScopedNodeKinds kinds;
  ScopedNodeKinds knob_kinds(launcher_kinds);
  Properties skin;
  // The language file is read before the skin is loaded.
  if (render.language && !skin.reload_language(from_utf8(*render.language))) {
    return failure("cannot read the language file " + std::string(*render.language));
  }
  // The screen and client areas both equal the output size, so the skin loads for exactly that
  // frame and density.
  DisplayInfo display;
  display.screen_width = display.client_width = render.size.x;
  display.screen_height = display.client_height = render.size.y;
  display.dpi = render.dpi;
  if (!skin.load_skin(from_utf8(render.skin), display)) {
    return failure(std::string(render.skin) + " is not a skin, or one of its pictures does not load");
  }

  Form form;
  // load_from_skin reports a missing node by returning false, and other skin problems by throwing
  // skin::Error, which is reported with the node name.
  try {
    if (!form.load_from_skin(skin, from_utf8(render.node))) {
      return failure(std::string(render.skin) + " has no node " + std::string(render.node));
    }
  } catch (const skin::Error& error) {
    return failure(std::string(render.node) + ": " + error.what());
  }
  // The form is shown and spans the whole frame from the origin.
  form.set_visible(true);
  form.set_x(0, render.size.x);
  form.set_y(0, render.size.y);

  RenderSurface surface(render.size);
  // A null buffer means the frame could not be allocated.
  if (!surface.buffer()) return failure("no memory for a frame of that size");
  // Black shows wherever the form paints nothing.
  surface.fill(Point(), render.size, Color(0, 0, 0));
  form.paint(surface, Point());
  const PixelBuffer& pixels = *surface.buffer();
  // The pitch is passed as the row stride in bytes, which can differ from the width times the
  // pixel size.
  if (!platform::write_png(std::string(render.output), pixels.width(), pixels.height(), pixels.pixels(),
                           static_cast<size_t>(pixels.pitch()))) {
    return failure("cannot write " + std::string(render.output));
  }
  return 0;
}

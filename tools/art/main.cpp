// vantoro-art: turns a skin picture drawn as SVG (or PNG) into the 16-bit
// bitmap the skin engine loads.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "art_image.h"
#include "gfx/bmp_565.h"
#include "base/memory_stream.h"
#include "gfx/pixel_buffer.h"
#include "base/file.h"
#include "pixel_coding.h"
#include "base/utf.h"

namespace {

const char usage[] =
    "usage: vantoro-art [--translucent 0|25|50|75] [--matte #RRGGBB] IN.svg|IN.png OUT.bmp\n"
    "\n"
    "Writes the picture as a 16-bit RGB565 bitmap in the skin's pixel coding:\n"
    "0xF81F is transparent, a pixel with bit 5 set is opaque, one with bit 5\n"
    "clear is translucent (pre-multiplied). An SVG is drawn at its own size.\n"
    "  --translucent N  percent of the background a partly covered pixel lets\n"
    "                   through: 50 (the default) for images drawn with alpha\n"
    "                   128, 25 for alpha 64, 75 for alpha 192; 0 makes every\n"
    "                   pixel opaque or transparent\n"
    "  --matte #RRGGBB  blend partly covered pixels over this colour and keep\n"
    "                   them opaque (for pictures that always lie on it)\n"
    "An SVG may ask for either itself with the attributes data-translucent and\n"
    "data-matte of its root element; the options given here win.\n";

// Status 2 marks wrong usage and is followed by the full usage text; fail below returns 1 for
// failures while working.
int fail_usage(const std::string& message) {
  std::fprintf(stderr, "vantoro-art: %s\n%s", message.c_str(), usage);
  return 2;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "vantoro-art: %s\n", message.c_str());
  return 1;
}

struct Args {
  std::optional<int32_t> share;
  std::optional<uint32_t> matte;
  std::vector<std::string> files;
};

// Empty when the arguments are good.
std::string parse(int argc, char** argv, Args& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // An option given last with no value falls to the "--" branch, so a trailing "--matte" is
    // reported as unexpected.
    const bool has_value = i + 1 < argc;
    if (arg == "--translucent" && has_value) {
      // A repeated option overwrites the earlier one.
      out.share = parse_share(argv[++i]);
      if (!out.share) return "--translucent needs 0, 25, 50 or 75";
    } else if (arg == "--matte" && has_value) {
      out.matte = parse_colour(argv[++i]);
      if (!out.matte) return "--matte needs a colour #RRGGBB";
    } else if (arg.starts_with("--")) {
      return "unexpected argument " + std::string(arg);
    } else {
      // Every other word is a file, in order: the first is the input, the second the output.
      out.files.emplace_back(arg);
    }
  }
  if (out.files.size() != 2) return "give one input picture and one output file";
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  // --help is looked for before parsing, so it wins even when the other arguments are bad.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help") {
      std::fputs(usage, stdout);
      return 0;
    }
  }
  Args args;
  if (std::string problem = parse(argc, argv, args); !problem.empty()) return fail_usage(problem);

  std::string problem;
  std::optional<ArtImage> art = load_art_image(args.files[0], problem);
  if (!art) return fail(problem);

  PixelCoding coding;
  // The command line wins, then the SVG's own attribute, then PixelCoding's default: no option
  // plus data-translucent="25" gives 25.
  coding.background_share = args.share.value_or(art->background_share.value_or(coding.background_share));
  // The matte follows the same order but has no default.
  coding.matte = args.matte ? args.matte : art->matte;
  std::unique_ptr<PixelBuffer> pixels = code_picture(art->image, coding);
  if (!pixels) return fail("no memory for a picture of that size");

  MemoryStream bitmap;
  // The bitmap is built wholly in memory before any file is touched, and both failures give the
  // same message.
  if (!write_bmp_565(*pixels, bitmap) || !write_file_atomically(from_utf8(args.files[1]), bitmap.bytes())) {
    return fail("cannot write " + args.files[1]);
  }
  return 0;
}

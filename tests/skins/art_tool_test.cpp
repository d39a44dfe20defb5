// vantoro-art as the build runs it: SVG and PNG pictures in, 16-bit bitmaps
// in the skin's pixel coding out, and clear refusals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gfx/bmp_565.h"
#include "base/memory_stream.h"
#include "gfx/pixel_buffer.h"
#include "support/run_program.h"
#include "support/test_paths.h"

namespace {

// Runs the built vantoro-art with its path put before the given arguments.
ProgramRun art(std::vector<std::string> args) {
  args.insert(args.begin(), VANTORO_BINARY_DIR "/bin/vantoro-art");
  return run_program(std::move(args));
}

// Returns an empty row when the bitmap cannot be read or has another width, so the comparison
// fails instead of reading past the row.
std::vector<uint16_t> first_row(const std::filesystem::path& bitmap, int32_t width) {
  MemoryStream in(read_bytes(bitmap));
  std::unique_ptr<PixelBuffer> pixels = read_bmp_565(in);
  if (!pixels || pixels->width() != width) return {};
  return std::vector<uint16_t>(pixels->row(0), pixels->row(0) + width);
}

// Opaque red, white at half coverage, nothing, opaque blue.
const char kStrip[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="2" %s>
  <rect x="0" width="1" height="2" fill="#FF0000"/>
  <rect x="1" width="1" height="2" fill="#FFFFFF" fill-opacity="0.5"/>
  <rect x="3" width="1" height="2" fill="#0000FF"/>
</svg>)";

// Puts root_attributes in place of the single %s on the svg element. An empty string leaves the
// root with only its namespace and size.
std::string strip(const std::string& root_attributes) {
  std::string svg = kStrip;
  svg.replace(svg.find("%s"), 2, root_attributes);
  return svg;
}

TEST(ArtTool, CodesSvgAndPngPictures) {
  TempDir dir;
  struct Case {
    const char* what;
    std::string file;      // written to the folder unless a fixture
    std::string contents;  // empty: a fixture
    std::vector<std::string> options;
    std::vector<uint16_t> row;
  };
  // Expected for column 2, which no rectangle covers.
  const uint16_t key = 0xF81F;
  // The half-covered white pixel shows how coverage is coded. It comes out 0x7BCF by default and
  // 0x8430 over a black matte. It is 0xFFFF when --matte #FFFFFF overrides the file's data-matte,
  // and also 0xFFFF when translucency is turned off.
  const std::vector<Case> cases = {
      {"svg, half coverage translucent", "strip.svg", strip(""), {}, {0xF820, 0x7BCF, key, 0x003F}},
      {"svg asking for a matte", "matte.svg", strip(R"(data-matte="#000000")"), {}, {0xF820, 0x8430, key, 0x003F}},
      {"the command line wins", "matte2.svg", strip(R"(data-matte="#000000")"), {"--matte", "#FFFFFF"},
       {0xF820, 0xFFFF, key, 0x003F}},
      {"svg without translucency", "hard.svg", strip(R"(data-translucent="0")"), {}, {0xF820, 0xFFFF, key, 0x003F}},
      {"png", VANTORO_TEST_DIR "/fixtures/coverage.png", "", {}, {0xF820, 0x7BCF, key, 0x003F}},
  };
  // Cases with contents are written into the temporary folder. The PNG case names a fixture file
  // and is read where it lies.
  for (const Case& c : cases) {
    std::filesystem::path input = c.file;
    if (!c.contents.empty()) {
      input = dir / c.file;
      write_bytes(input, c.contents);
    }
    std::vector<std::string> args = c.options;
    args.push_back(input.string());
    args.push_back((dir / "out.bmp").string());
    const ProgramRun run = art(args);
    // A failed run stops the test, since there would be no bitmap to read.
    ASSERT_EQ(run.status, 0) << c.what << ": " << run.err;
    EXPECT_EQ(first_row(dir / "out.bmp", 4), c.row) << c.what;
  }
}

// Usage mistakes must exit with 2 and unusable pictures with 1, each naming the problem on the
// error stream. The empty text for bad.svg only requires a nonzero exit, because every stream
// contains the empty string.
TEST(ArtTool, RefusesBadArgumentsAndPictures) {
  TempDir dir;
  write_bytes(dir / "ok.svg", strip(""));
  write_bytes(dir / "bad.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect");
  write_bytes(dir / "nosize.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
  write_bytes(dir / "share.svg", strip(R"(data-translucent="33")"));
  write_bytes(dir / "matte.svg", strip(R"(data-matte="")"));
  write_bytes(dir / "picture.gif", "GIF89a");
  const std::string ok = (dir / "ok.svg").string(), out = (dir / "out.bmp").string();
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{ok}, 2, "one input picture and one output file"},
      {{"--translucent", "33", ok, out}, 2, "--translucent needs 0, 25, 50 or 75"},
      {{"--matte", "white", ok, out}, 2, "--matte needs a colour"},
      {{"--scale", "2", ok, out}, 2, "unexpected argument --scale"},
      {{(dir / "missing.svg").string(), out}, 1, "cannot read"},
      {{(dir / "bad.svg").string(), out}, 1, ""},
      {{(dir / "nosize.svg").string(), out}, 1, "width and a height"},
      {{(dir / "share.svg").string(), out}, 1, "data-translucent must be"},
      {{(dir / "matte.svg").string(), out}, 1, "data-matte must be"},
      {{(dir / "picture.gif").string(), out}, 1, "must be an .svg or a .png"},
      {{ok, (dir / "no" / "such" / "folder.bmp").string()}, 1, "cannot write"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = art(c.args);
    EXPECT_EQ(run.status, c.status) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  // No case writes to out.bmp: the only run given a valid picture and output targets a folder that
  // does not exist.
  EXPECT_FALSE(std::filesystem::exists(out)) << "nothing written for a refused picture";
}

}  // namespace

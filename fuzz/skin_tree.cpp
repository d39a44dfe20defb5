// Feeds arbitrary bytes to the element tree as a skin: load them with the
// two pictures "a" and "b" beside them, build every named node as a form
// with the basic element kinds, lay it out at two sizes, draw it, and give
// it some input. Odd-sized inputs load on a high-density screen.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gfx/bmp_565.h"
#include "base/memory_stream.h"
#include "gfx/pixel_buffer.h"
#include "gfx/render_surface.h"
#include "base/file.h"
#include "base/utf.h"
#include "widgets/builtin_kinds.h"
#include "skin/form.h"
#include "skin/properties.h"
#include "empty_registry.h"

namespace {

std::u16string picture_folder;

void write_picture(const std::string& folder, const char* name, Point size) {
  auto buffer = PixelBuffer::create(size);
  for (int32_t y = 0; y < size.y; ++y) {
    for (int32_t x = 0; x < size.x; ++x) buffer->row(y)[x] = static_cast<uint16_t>((x * 0x0841 + y * 0x1000) ^ (x & 1 ? 0x20 : 0));
  }
  buffer->row(0)[0] = 0xF81F;
  MemoryStream out;
  write_bmp_565(*buffer, out);
  write_file_atomically(from_utf8(folder + "/" + name + ".bmp"), out.bytes());
}

void exercise(Form& form, Point size) {
  form.set_x(0, size.x);
  form.set_y(0, size.y);
  form.life_cycle(0.05);
  RenderSurface surface(size);
  form.paint(surface, Point());
  form.on_pointer_button({size.x / 2, size.y / 2, 0, 1, 0});
  form.on_pointer_move({size.x / 3, size.y / 3, 0, 0, 0});
  form.on_pointer_button({size.x / 3, size.y / 3, 0, 0, 0});
  form.on_key({61, 1, 1});
  form.on_key({61, 0, 1});
  form.set_text(u"#text", u"fuzz");
  form.paint(surface, Point());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::set_registry_store(std::make_shared<EmptyRegistry>());
  const std::string folder = std::filesystem::temp_directory_path() / ("vantoro_fuzz_skin_tree." + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  write_picture(folder, "a", Point(4, 4));
  write_picture(folder, "b", Point(16, 12));
  picture_folder = from_utf8(folder);
  static ScopedNodeKinds kinds;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DisplayInfo display;
  display.dpi = size % 2 ? 192 : 96;
  Properties skin;
  if (!skin.load_skin_bytes(std::vector<uint8_t>(data, data + size), picture_folder, display)) return 0;
  for (const auto& [name, record] : skin.file().named_nodes()) {
    Form form;
    try {
      // A damaged index may list a node that its search does not find.
      if (!form.load_from_skin(skin, name)) form.load(skin, record);
    } catch (const skin::Error&) {
      // Unknown kinds and missing state buttons: the partly built tree must still work.
    }
    form.set_visible(true);
    exercise(form, Point(64, 48));
    exercise(form, Point(7, 3));
    form.set_visible(false);
  }
  return 0;
}

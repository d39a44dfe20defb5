// Helpers of the element-tree tests: a fixture with the built-in kinds
// registered and the log kept off the user's registry, small skins and
// bitmaps written into a temporary folder, and elements whose measures and
// drawing the tests control.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "gfx/bmp_565.h"
#include "base/memory_stream.h"
#include "gfx/pixel_buffer.h"
#include "platform/registry_store.h"
#include "base/utf.h"
#include "widgets/builtin_kinds.h"
#include "skin/form.h"
#include "skin/properties.h"
#include "skin_bytes.h"
#include "support/memory_registry_store.h"
#include "support/test_paths.h"

class SkinTest : public ::testing::Test {
 protected:
  SkinTest() : previous_(platform::replace_registry_store(std::make_shared<MemoryRegistryStore>())) {}
  ~SkinTest() override { platform::replace_registry_store(previous_); }

  // Compiles the source into the temporary folder as `file` and returns its path.
  std::u16string write_skin(std::string_view source, const std::string& file = "test.skin") {
    const Bytes bytes = compile_or_fail(source);
    write_bytes(dir_ / file, std::string(bytes.begin(), bytes.end()));
    return from_utf8((dir_ / file).string());
  }

  // A 16-bit bitmap of `size` at folder/name.bmp, pixel (x, y) = paint(x, y).
  void write_bitmap(const std::string& name, Point size, const std::function<uint16_t(int32_t, int32_t)>& paint) {
    auto buffer = PixelBuffer::create(size);
    for (int32_t y = 0; y < size.y; ++y) {
      for (int32_t x = 0; x < size.x; ++x) buffer->row(y)[x] = paint(x, y);
    }
    MemoryStream out;
    ASSERT_TRUE(write_bmp_565(*buffer, out));
    write_bytes(dir_ / (name + ".bmp"), out.bytes());
  }

  // Loads the skin compiled from source and builds `node` into form_.
  void build(std::string_view source, std::u16string_view node, int32_t dpi = 96) {
    DisplayInfo display;
    display.dpi = dpi;
    ASSERT_TRUE(skin_.load_skin(write_skin(source), display));
    ASSERT_TRUE(form_.load_from_skin(skin_, node));
  }

  // Shows the form and lays it out at size.
  void place(Point size) {
    form_.set_visible(true);
    form_.set_x(0, size.x);
    form_.set_y(0, size.y);
  }

  TempDir dir_;
  ScopedNodeKinds kinds_;
  Properties skin_;
  Form form_;

 private:
  std::shared_ptr<platform::RegistryStore> previous_;
};

// An element with measures set by the test; counts how often it is measured.
class Sized : public Node {
 public:
  Sized(Node* parent, Point preferred, Point minimum) : Node(parent), preferred_(preferred), minimum_(minimum) {}
  Sized(Node* parent, Point size) : Sized(parent, size, size) {}
  void measure_x(int32_t& preferred, int32_t& minimum) override {
    ++measured;
    Node::measure_x(preferred, minimum);
    preferred = std::max(preferred, preferred_.x);
    minimum = std::max(minimum, minimum_.x);
  }
  void measure_y(int32_t& preferred, int32_t& minimum) override {
    Node::measure_y(preferred, minimum);
    preferred = std::max(preferred, preferred_.y);
    minimum = std::max(minimum, minimum_.y);
  }
  int measured = 0;

 private:
  Point preferred_;
  Point minimum_;
};

// An element that counts its draw calls.
class CountingDraw : public Node {
 public:
  using Node::Node;
  void draw(RenderSurface& surface, Point offset) override {
    ++draws;
    Node::draw(surface, offset);
  }
  int draws = 0;
};

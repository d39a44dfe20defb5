// Helpers of the font tests: a fixture that keeps the log switch (a registry
// read per log line) off the user's registry, and a font engine that counts
// what it is asked, so that tests can tell cache hits from platform calls.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/font_engine.h"
#include "platform/registry_store.h"
#include "support/memory_registry_store.h"

class FontTest : public ::testing::Test {
 protected:
  FontTest() : previous_(platform::replace_registry_store(std::make_shared<MemoryRegistryStore>())) {}
  ~FontTest() override { platform::replace_registry_store(previous_); }

 private:
  std::shared_ptr<platform::RegistryStore> previous_;
};

class CountingFontEngine final : public platform::FontEngine {
 public:
  struct Counts {
    int faces = 0;                // open_face calls
    int advance_calls = 0;        // advances() calls
    std::u32string asked;         // every character passed to advances(), in order
    int rasterised = 0;           // rasterise() calls
  };

  CountingFontEngine() : real_(platform::make_platform_font_engine()) { platform::set_font_engine(this); }
  ~CountingFontEngine() override { platform::set_font_engine(nullptr); }

  std::unique_ptr<platform::FontFace> open_face(const platform::FaceRequest& request) override {
    ++counts.faces;
    last_request = request;
    auto face = real_->open_face(request);
    if (!face) return nullptr;
    return std::make_unique<CountingFace>(std::move(face), counts);
  }

  Counts counts;
  platform::FaceRequest last_request;

 private:
  class CountingFace final : public platform::FontFace {
   public:
    CountingFace(std::unique_ptr<platform::FontFace> real, Counts& counts) : real_(std::move(real)), counts_(counts) {}
    platform::FaceMetrics metrics() const override { return real_->metrics(); }
    void advances(std::span<const char32_t> chars, std::span<int32_t> out) override {
      ++counts_.advance_calls;
      counts_.asked.append(chars.begin(), chars.end());
      real_->advances(chars, out);
    }
    bool rasterise(char32_t ch, platform::GlyphBitmap& out) override {
      ++counts_.rasterised;
      return real_->rasterise(ch, out);
    }

   private:
    std::unique_ptr<platform::FontFace> real_;
    Counts& counts_;
  };

  std::unique_ptr<platform::FontEngine> real_;
};

// The advance of one character as the platform's own engine gives it.
inline int32_t platform_advance(const platform::FaceRequest& request, char32_t ch) {
  auto face = platform::make_platform_font_engine()->open_face(request);
  int32_t width = 0;
  face->advances(std::span<const char32_t>(&ch, 1), std::span<int32_t>(&width, 1));
  return width;
}

// Helpers of the text element tests: a font engine with fixed, known glyph
// metrics (so that word and line positions are exact numbers), the log kept
// off the user's registry, and a text element placed in a form.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gfx/font.h"
#include "widgets/text/text.h"
#include "platform/font_engine.h"
#include "platform/registry_store.h"
#include "base/utf.h"
#include "skin/form.h"
#include "support/memory_registry_store.h"

// Every face: cell height 10 with descent 2. Advances: blank 3, "…" 5,
// "i" 2, "W" 10, every other character 6 (plus `extra`, which tests change
// to see texts measured again). A glyph is a solid block one pixel
// narrower than its advance, from the top of the cell down to the baseline.
class FixedFontEngine final : public platform::FontEngine {
 public:
  static constexpr int32_t ascent = 8, descent = 2, height = 10;
  static constexpr int32_t blank = 3, ellipsis = 5, narrow = 2, wide = 10, other = 6;

  int32_t advance(char32_t ch) const {
    switch (ch) {
      case U' ': return blank;
      case U'\u2026': return ellipsis;
      case U'i': return narrow;
      case U'W': return wide;
      default: return other + extra;
    }
  }

  int32_t extra = 0;

  FixedFontEngine() { platform::set_font_engine(this); }
  ~FixedFontEngine() override { platform::set_font_engine(nullptr); }

  std::unique_ptr<platform::FontFace> open_face(const platform::FaceRequest&) override {
    return std::make_unique<Face>(*this);
  }

 private:
  class Face final : public platform::FontFace {
   public:
    explicit Face(const FixedFontEngine& engine) : engine_(engine) {}
    platform::FaceMetrics metrics() const override { return {ascent, descent, height, 1, 1}; }
    void advances(std::span<const char32_t> chars, std::span<int32_t> out) override {
      for (size_t i = 0; i < chars.size(); ++i) out[i] = engine_.advance(chars[i]);
    }
    bool rasterise(char32_t ch, platform::GlyphBitmap& out) override {
      out = {};
      if (ch == U' ') return false;
      out.width = engine_.advance(ch) - 1;
      out.height = ascent;
      out.top = ascent;
      out.coverage.assign(size_t(out.width) * out.height, 255);
      return true;
    }

   private:
    const FixedFontEngine& engine_;
  };
};

class TextTest : public ::testing::Test {
 protected:
  TextTest() : previous_(platform::replace_registry_store(std::make_shared<MemoryRegistryStore>())) {
    FontDesc desc;
    desc.face = u"Fixed";
    font_ = Font::create(desc);
  }
  ~TextTest() override { platform::replace_registry_store(previous_); }

  // A text element filling a form of the given size.
  Text& make_text(const std::u16string& text, Point size, bool wrap = false, HAlign halign = HAlign::left,
                  VAlign valign = VAlign::top) {
    auto* element = new Text(&form_);
    element->set_font(font_);
    element->set_wrap(wrap);
    element->set_halign(halign);
    element->set_valign(valign);
    element->assign_text(text);
    place(size);
    return *element;
  }

  void place(Point size) {
    form_.set_visible(true);
    form_.set_x(0, size.x);
    form_.set_y(0, size.y);
  }

  // Each line as its segments' texts joined by "|", then "/" width "x" height.
  static std::vector<std::string> describe_lines(const Text& text) {
    std::vector<std::string> out;
    for (const TextLine& line : text.lines()) {
      std::string s;
      for (int32_t i = 0; i < line.segment_count; ++i) {
        if (i > 0) s += "|";
        s += to_utf8(text.segments()[line.first_segment + i].text);
      }
      out.push_back(s + "/" + std::to_string(line.width) + "x" + std::to_string(line.height));
    }
    return out;
  }

  // Where the visible segments land, drawn at the form's origin.
  static std::vector<Point> segment_positions(const Text& text) {
    std::vector<Point> out;
    for (const Text::PlacedSegment& placed : text.visible_segments(text.position())) out.push_back(placed.pos);
    return out;
  }

  FixedFontEngine engine_;
  Font font_;
  Form form_;

 private:
  std::shared_ptr<platform::RegistryStore> previous_;
};

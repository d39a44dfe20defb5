/*
 * Font is a reference-counted handle. create() allocates a FontRep and a count of 1, each copy
 * adds one to the shared count, and release() deletes both when the last handle lets go. Default
 * fonts share a placeholder that is never freed.
 */
#include "gfx/font.h"

#include "gfx/font_layout.h"

Font::Font(FontRep* rep, std::atomic<int32_t>* count) : rep_(rep), count_(count) {}

Font Font::create(const FontDesc& desc, int32_t screen_dpi) {
  auto rep = std::make_unique<FontRep>(desc, screen_dpi);
  auto* count = new std::atomic<int32_t>(1);
  return Font(rep.release(), count);
}

namespace {

const Font& placeholder() {
  // Never destroyed: elements in static objects may still hold it at exit.
  static const Font* font = new Font(Font::create(FontDesc{0, 1, 0, 0, 0, u"Empty"}));
  return *font;
}

}  // namespace

const Font& Font::default_font() {
  static const Font* font = new Font(placeholder());
  return *font;
}

Font::Font() : Font(placeholder()) {}

Font::Font(const Font& other) : rep_(other.rep_), count_(other.count_) { count_->fetch_add(1); }

// Handles that already share the representation change nothing. Otherwise the new count is raised
// before the old one is dropped.
Font& Font::operator=(const Font& other) {
  if (rep_ != other.rep_) {
    other.count_->fetch_add(1);
    release();
    rep_ = other.rep_;
    count_ = other.count_;
  }
  return *this;
}

Font::~Font() { release(); }

void Font::release() {
  // fetch_sub returns the count before the decrement, so 1 means this was the last handle.
  if (count_->fetch_sub(1) == 1) {
    delete rep_;
    delete count_;
  }
}

Point Font::measure(std::u16string_view text, int32_t max_width, int32_t* fit, int32_t* descent,
                    std::vector<int32_t>* positions) const {
  return rep_->measure(text, max_width, fit, descent, positions);
}

Point Font::extent(std::u16string_view text) const { return text_extent(*this, text); }

/*
 * Keeps one scratch buffer across calls. Each call copies the visible part of the box into it,
 * lays out and renders the text there, then copies it back with MarkChangedBlitter limited to the
 * clip rectangle. The layout and both blitters are statics reused by every call.
 */
#include "gfx/draw_text.h"

#include <memory>

#include "gfx/blit.h"
#include "gfx/blitters.h"
#include "gfx/font.h"
#include "gfx/font_layout.h"
#include "gfx/font_render.h"
#include "gfx/pixel_buffer.h"
#include "gfx/render_surface.h"

namespace {

// Lives from call to call and only grows: a new one of exactly the box size
// replaces it when a box is wider or higher.
std::unique_ptr<PixelBuffer>& scratch() {
  static auto* buffer = new std::unique_ptr<PixelBuffer>;
  return *buffer;
}

PixelBuffer* scratch_for(Point box) {
  auto& buffer = scratch();
  if (!buffer || buffer->width() < box.x || buffer->height() < box.y) {
    // Freeing the old buffer first means the two are never held at once; a failed create leaves no
    // scratch, and draw_text then returns.
    buffer.reset();
    buffer = PixelBuffer::create(box);
  }
  return buffer.get();
}

uint32_t format_of(HAlign halign, VAlign valign, bool wrap) {
  // Both ellipsis flags are always set; justify and unknown alignments add no flag, so they come
  // out left and top.
  uint32_t format = text_format::end_ellipsis | text_format::word_ellipsis;
  format |= wrap ? text_format::word_break : text_format::single_line;
  if (halign == HAlign::center) format |= text_format::center;
  if (halign == HAlign::right) format |= text_format::right;
  if (valign == VAlign::vcenter) format |= text_format::vcenter;
  if (valign == VAlign::bottom) format |= text_format::bottom;
  return format;
}

}  // namespace

void draw_text(const Font& font, RenderSurface& surface, Color colour, std::u16string_view text, Point pos,
               Point size, HAlign halign, VAlign valign, bool wrap, Point clip_pos, Point clip_size) {
  PixelBuffer* target = surface.buffer();
  if (!target || text.empty() || !font.rep().face()) return;
  if (size.x < 1 || size.y < 1) return;

  // The visible part: the box cut to the surface.
  const Point visible_min = component_max(pos, {0, 0});
  const Point visible_max = component_min(pos + size, target->size());
  const Point visible = visible_max - visible_min;
  if (visible.x < 1 || visible.y < 1) return;

  PixelBuffer* box = scratch_for(size);
  if (!box) return;
  static CopyBlitter copy;
  static MarkChangedBlitter mark_changed;
  // Example: pos (−5, 10) and size (20, 8) on a 100 × 100 surface give visible (0, 10)..(15, 18)
  // and inside (5, 0).
  const Point inside = visible_min - pos;
  // Clipped to size because the reused scratch may be larger than this box.
  blit(*box, inside.x, inside.y, visible.x, visible.y, *target, visible_min.x, visible_min.y, {0, 0}, size, copy);

  static TextLayout layout;
  layout_text(font, text, size, format_of(halign, valign, wrap), layout);
  render_text(font.rep(), text, layout, colour, *box, size);

  const Point clip_min = clip_pos == kVisiblePart ? visible_min : clip_pos;
  const Point clip_max = clip_min + (clip_size == kVisiblePart ? visible : clip_size);
  // Box pixels still equal to the surface pixels go back unchanged; those the text changed get bit
  // 5 set.
  blit(*target, visible_min.x, visible_min.y, visible.x, visible.y, *box, inside.x, inside.y, clip_min, clip_max,
       mark_changed);
}

Point draw_text_scratch_size() {
  const auto& buffer = scratch();
  return buffer ? buffer->size() : Point{};
}

// Drawing of the edit field: a single-line field draws its records itself,
// shifted by its horizontal scroll; every field adds the blinking caret.
#include <algorithm>

#include "gfx/draw_text.h"
#include "widgets/edit/edit.h"
#include "gfx/render_surface.h"

namespace {

// Pixels of a scroll offset, rounded half up (as the text element rounds).
int32_t rounded(double v) { return static_cast<int32_t>(v + 0.5); }

// How far down vertical alignment moves a block `slack` pixels shorter than
// the element.
int32_t aligned(VAlign valign, int32_t slack) {
  if (slack <= 0) return 0;
  if (valign == VAlign::bottom) return slack;
  // Centering rounds the shift up: a slack of 5 moves the block down 3.
  if (valign == VAlign::vcenter) return (slack + 1) / 2;
  return 0;
}

}  // namespace

Point Edit::single_line_origin(Point offset) const {
  const CaretPlace caret = caret_place();
  // The line's height is that of the caret's record, or the caret's own height when there is no
  // text.
  const int32_t height = words().empty() ? caret_size().y : words()[caret.word].size.y;
  return Point(offset.x + left_width() + scroll_x(), offset.y + aligned(valign(), size().y - height));
}

std::vector<int32_t> Edit::line_tops(Point offset) const {
  // The same placement as the text element's drawing: whole lines scrolled
  // away, then vertical alignment when the rest fits.
  const std::vector<TextLine>& all = lines();
  const size_t count = all.size();
  size_t first = 0;
  int32_t skipped = 0;
  while (first < count && skipped + all[first].height <= scroll_y()) skipped += all[first++].height;
  int32_t y = skipped - rounded(scroll_y());
  size_t inside = first;
  int64_t bottom = y;
  while (inside < count && bottom + all[inside].height <= size().y) bottom += all[inside++].height;
  // Alignment applies only when every line from the first shown one fits within the element's
  // height.
  if (inside == count) y += aligned(valign(), static_cast<int32_t>(size().y - bottom));
  std::vector<int32_t> tops(count);
  int64_t top = int64_t(offset.y) + y - skipped;
  for (size_t l = 0; l < count; ++l) {
    tops[l] = static_cast<int32_t>(top);
    top += all[l].height;
  }
  return tops;
}

std::pair<Point, Point> Edit::caret_rect(Point offset) const {
  if (words().empty()) {
    const int32_t slack = size().y - caret_size().y;
    return {Point(offset.x, offset.y + aligned(valign(), slack)), caret_size()};
  }
  const CaretPlace caret = caret_place();
  const TextWord& word = words()[caret.word];
  // The caret is a quarter of its record's blank width wide, rounded half up.
  const int32_t width = static_cast<int32_t>(word.space_width * 0.25 + 0.5);
  const std::vector<CaretStop> stops = caret_stops(words(), segments(), lines());
  // Only a multi-line field moved by a key shows a caret that ends a line at the start of the next
  // line.
  const CaretStop* stop = find_stop(stops, caret, !single_line() && moved_by_key());
  if (!stop) return {offset, Point()};
  Point pos;
  int32_t height = word.size.y;
  if (single_line()) {
    const Point origin = single_line_origin(offset);
    pos = Point(origin.x + stop->x, origin.y);
    if (stop->segment >= 0) height = segments()[stop->segment].height;
    // Raises the caret so its bottom meets the bottom of the record.
    pos.y += word.size.y - height;
  } else {
    const std::vector<int32_t> tops = line_tops(offset);
    const TextLine& line = lines()[stop->line];
    if (stop->segment >= 0) {
      const std::vector<PlacedSegment> placed = visible_segments(offset);
      auto found = std::find_if(placed.begin(), placed.end(),
                                [&](const PlacedSegment& p) { return p.segment == stop->segment; });
      // The caret's segment is not drawn, so the caret gets a zero size and is not filled.
      if (found == placed.end()) return {offset, Point()};
      pos.x = found->pos.x + stop->dx;
      height = segments()[stop->segment].height;
    } else {
      // On a line without segments, x is the room's left edge at that line's height below the
      // first line.
      pos.x = offset.x + room().left_at(tops[stop->line] - tops[0]);
    }
    pos.y = tops[stop->line] + line.height - height;  // standing on the line's bottom
  }
  // A caret exactly at the element's right edge is moved left by its width so it stays inside.
  if (pos.x == offset.x + size().x) pos.x -= width;
  return {pos, Point(width, height)};
}

void Edit::draw_lines(RenderSurface& surface, Point offset) {
  if (words().empty()) {
    draw_caret(surface, offset);
  } else if (single_line()) {
    draw_single_line(surface, offset);
  } else {
    Text::draw_lines(surface, offset);
    draw_caret(surface, offset);
  }
}

void Edit::draw_single_line(RenderSurface& surface, Point offset) {
  // The text routine does not apply the surface's clip: pass it on.
  const Point clip_min = surface.clip_min(), clip_max = surface.clip_max();
  const Point origin = single_line_origin(offset);
  const int64_t right = int64_t(offset.x) + size().x;
  const int32_t caret_word = caret_place().word;
  int64_t x = origin.x;
  // The loop stops once a record would start right of the element's right edge.
  for (size_t i = 0; i < words().size() && x <= right; ++i) {
    const TextWord& word = words()[i];
    if (!word.word.empty()) {
      // Each record's box is cut at the element's right edge.
      const int32_t box = static_cast<int32_t>(std::min<int64_t>(word.size.x, right - x));
      draw_text(word.font, surface, word.color, word.word, Point(static_cast<int32_t>(x), origin.y),
                Point(box, word.size.y), halign(), VAlign::bottom, false, clip_min, clip_max - clip_min);
    }
    if (static_cast<int32_t>(i) == caret_word) draw_caret(surface, offset);
    // Advances past the record and all its blanks.
    x += int64_t(word.size.x) + word.space_total;
  }
}

void Edit::draw_caret(RenderSurface& surface, Point offset) {
  if (!caret_visible() || !focused()) return;
  const auto [pos, size] = caret_rect(offset);
  // A zero size means the caret has no stop or its segment is not drawn.
  if (size.x > 0 && size.y > 0) surface.fill(pos, size, caret_color());
}

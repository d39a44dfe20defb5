/*
 * Draws a styled, scrollable text: build_text_words splits it into words, then build_text_lines
 * breaks those into lines and segments for the width left beside the optional "#left" and "#right"
 * decorations. Every setter that changes words or lines goes through relayout. relayout rebuilds
 * both and then marks the layout stale for a growing text or requests a repaint otherwise.
 * layout_x places the decorations and rebuilds the lines for the new width. layout_y rebuilds them
 * again when a wrapped text's cut height changes. Drawing walks visible_segments, which applies
 * the vertical scroll, the vertical alignment and the horizontal alignment or justification.
 */
#include "widgets/text/text.h"

#include <algorithm>
#include <climits>

#include "gfx/clip_scope.h"
#include "gfx/text_words.h"
#include "skin/properties.h"
#include "skin/text_align.h"

namespace {

// Pixels of a scroll offset, rounded half up.
int32_t rounded(double v) { return static_cast<int32_t>(v + 0.5); }

Node* direct_child(const Node& parent, std::u16string_view name) {
  for (Node* child : parent.children()) {
    // Only immediate children are searched.
    if (child->name() == name) return child;
  }
  return nullptr;
}

// Share of the spare width that justification adds after segment i of a
// line with `gaps` gaps; the shares add up to exactly `extra`.
int32_t justify_share(int64_t i, int64_t extra, int64_t gaps) {
  // Example: extra 10 over 3 gaps gives 3, 3 and 4.
  return static_cast<int32_t>((i + 1) * extra / gaps - i * extra / gaps);
}

}  // namespace

Text::Text(Node* parent) : Node(parent) {}

Text::~Text() = default;

void Text::load(const Properties& skin, NodeRecord record) {
  Node::load(skin, record);
  left_ = ElementRef<Node>(direct_child(*this, u"#left"));
  right_ = ElementRef<Node>(direct_child(*this, u"#right"));
  for (Node* decoration : {left_.get(), right_.get()}) {
    if (decoration) decoration->set_geometry_listener(nullptr);
  }
  font_ = skin.get_font(record, u"font", Font::default_font());
  text_ = skin.translate(skin.get_string(record, u"text", u""));
  color_ = skin.get_color(record, u"color", Color(0, 0, 0));
  halign_ = parse_halign(skin.get_string(record, u"halign", u""));
  valign_ = parse_valign(skin.get_string(record, u"valign", u""));
  wrap_ = skin.get_integer(record, u"wrap", 0) != 0;
  grow_min_ = skin.get_integer(record, u"grow_min", 0) != 0;
  // grow_min implies grow.
  grow_ = skin.get_integer(record, u"grow", 0) != 0 || grow_min_;
  ellipsis_ = skin.get_integer(record, u"ellipsis", 0) != 0;
  // Also rebuilds the lines.
  rebuild_words();
}

void Text::set_text(std::u16string_view name, const std::u16string& text) {
  if (name == this->name()) assign_text(text);
  Node::set_text(name, text);
}

void Text::assign_text(const std::u16string& text) {
  // Unchanged text skips the rebuild.
  if (text == text_) return;
  text_ = text;
  relayout();
}

void Text::reset() { relayout(); }

void Text::relayout() {
  rebuild_words();
  // A growing text's measure depends on its words, so the layout must run again; otherwise a
  // repaint is enough.
  if (grow_) {
    mark_stale_up();
  } else {
    mark_dirty_up();
  }
}

void Text::set_font(const Font& font) {
  font_ = font;
  relayout();
}

void Text::set_color(Color color) {
  // Color is baked into the words when they are built, so the words are rebuilt.
  color_ = color;
  relayout();
}

void Text::set_halign(HAlign halign) {
  halign_ = halign;
  relayout();
}

void Text::set_valign(VAlign valign) {
  // Vertical alignment is applied only while drawing, so no rebuild is needed.
  valign_ = valign;
  mark_dirty_up();
}

void Text::set_wrap(bool wrap) {
  wrap_ = wrap;
  relayout();
}

void Text::set_grow(bool grow, bool grow_min) {
  grow_ = grow || grow_min;
  grow_min_ = grow_min;
  // The measure changes with grow, so the layout is marked stale.
  mark_stale_up();
}

void Text::set_ellipsis(bool on) {
  ellipsis_ = on;
  relayout();
}

void Text::set_caret_mode(bool on) {
  caret_mode_ = on;
  // Caret mode changes the word building and the line mode.
  rebuild_words();
}

TextLineMode Text::line_mode() const {
  // Precedence: wrap, then right alignment, then caret mode's every_word, else one_line.
  if (wrap_) return TextLineMode::wrap;
  if (halign_ == HAlign::right) return TextLineMode::right;
  return caret_mode_ ? TextLineMode::every_word : TextLineMode::one_line;
}

void Text::rebuild_words() {
  TextWords built = build_text_words(text_, font_, color_, wrap_, caret_mode_);
  words_ = std::move(built.words);
  text_width_ = built.text_width;
  // The caret goes to the last character of the last word; with no words it takes Caret's default.
  caret_ = words_.empty() ? Caret{} : Caret{static_cast<int32_t>(words_.size() - 1), words_.back().chars - 1};
  rebuild_lines();
}

TextCut Text::cut() const {
  TextCut cut;
  // Caret mode never ellipsizes. A growing text takes its height from the text, so no height cut
  // applies to it.
  cut.ellipsis = ellipsis_ && !caret_mode_;
  if (cut.ellipsis && !grow_) cut.height = size().y;
  return cut;
}

void Text::rebuild_lines() {
  const TextCut lines_cut = cut();
  // Kept so that layout_y can tell when the cut height has changed.
  cut_height_ = lines_cut.height;
  build_text_lines(words_, room(), line_mode(), segments_, lines_, lines_cut);
  text_height_ = lines_height(lines_);
  // A text that became shorter must not stay scrolled past its end.
  scroll_y_ = std::clamp(scroll_y_, 0.0, double(std::max(text_height_ - size().y, 0)));
  lines_rebuilt();
}

TextRoom Text::room() const {
  TextRoom room;
  room.width = size().x;
  auto measured = [](Node* decoration) {
    if (!decoration) return Point();
    int32_t preferred = 0, minimum = 0;
    decoration->cached_measure(Axis::y, preferred, minimum);
    // A decoration takes its current width and its measured minimum height, never below 0. Lines
    // beside it get less width.
    return Point(decoration->size().x, std::max(minimum, 0));
  };
  room.left = measured(left_.get());
  room.right = measured(right_.get());
  return room;
}

void Text::layout_x() {
  for (size_t i = 0; i < children().size(); ++i) {
    // Every child except the decorations is placed as by Node.
    if (!decoration(children()[i])) place_child(Axis::x, *children()[i]);
  }
  Node* left = left_.get();
  Node* right = right_.get();
  int32_t left_width = 0, right_width = 0, unused = 0;
  if (left) left->cached_measure(Axis::x, left_width, unused);
  if (right) right->cached_measure(Axis::x, right_width, unused);
  left_width = std::max(left_width, 0);
  right_width = std::max(right_width, 0);
  const int32_t width = size().x;
  if (width >= 1 && int64_t(left_width) + right_width > width) {
    // Too wide together: they share the width in proportion.
    left_width = static_cast<int32_t>(double(width) * left_width / (double(left_width) + right_width) + 0.5);
    right_width = width - left_width;
  }
  if (left) left->set_x(position().x, left_width);
  if (right) right->set_x(wrap_add(position().x, wrap_sub(width, right_width)), right_width);
  const int32_t old_height = text_height_;
  // The lines depend on the width just set, so they are rebuilt here.
  rebuild_lines();
  // The height a growing text asks for depends on its width.
  if (grow_ && text_height_ != old_height) mark_stale_up();
}

void Text::layout_y() {
  for (size_t i = 0; i < children().size(); ++i) {
    Node* child = children()[i];
    if (!decoration(child)) {
      place_child(Axis::y, *child);
      continue;
    }
    int32_t preferred = 0, minimum = 0;
    child->cached_measure(Axis::y, preferred, minimum);
    // Decorations sit at the top with their minimum height.
    child->set_y(position().y, std::max(minimum, 0));
  }
  // Wrapped lines cut to the height are cut again when the height changes.
  if (wrap_ && cut().height != cut_height_) {
    rebuild_lines();
    mark_dirty_up();
  }
  // The element's height may have changed, so the scroll is clamped again.
  scroll_y_ = std::clamp(scroll_y_, 0.0, double(std::max(text_height_ - size().y, 0)));
}

void Text::measure_x(int32_t& preferred, int32_t& minimum) {
  Node::measure_x(preferred, minimum);
  if (grow_) preferred = std::max(preferred, text_width_);
  // grow_min also keeps the element from going narrower than the unwrapped text.
  if (grow_min_) minimum = std::max(minimum, text_width_);
}

void Text::measure_y(int32_t& preferred, int32_t& minimum) {
  Node::measure_y(preferred, minimum);
  if (!grow_) return;
  preferred = std::max(preferred, text_height_);
  if (!wrap_ || grow_min_) {
    minimum = std::max(minimum, text_height_);
  } else {
    // A wrapping text without grow_min asks for at least the smaller of its height and
    // grow_minimum_height.
    minimum = std::max(minimum, std::min(text_height_, grow_minimum_height));
  }
}

bool Text::on_pointer_button(const PointerEvent& event) {
  // Every button event is consumed and feeds the drag tracker.
  drag_.on_pointer_button(event);
  return true;
}

void Text::on_pointer_move(const PointerEvent& event) {
  drag_.on_pointer_move(event);
  // The text follows the pointer only while the drag is pressed.
  if (drag_.pressed()) scroll_by(drag_.last_delta());
}

void Text::scroll_by(Point delta) {
  const int32_t old_x = scroll_x_;
  const double old_y = scroll_y_;
  if (!wrap_ && (halign_ == HAlign::left || halign_ == HAlign::center)) {
    // Horizontal scroll applies only to unwrapped left- or center-aligned text, in the range
    // -text_width_ to 0. Example: text width 300 at scroll 0 dragged by -50 goes to -50.
    scroll_x_ = static_cast<int32_t>(std::clamp<int64_t>(int64_t(scroll_x_) + delta.x, -int64_t(text_width_), 0));
  }
  // Dragging up, with a negative delta.y, scrolls further down the text. The range is 0 to text
  // height minus element height.
  scroll_y_ = std::clamp(scroll_y_ - delta.y, 0.0, double(std::max(text_height_ - size().y, 0)));
  if (scroll_x_ != old_x || scroll_y_ != old_y) mark_dirty_up();
}

void Text::draw(RenderSurface& surface, Point offset) {
  // Clips the decorations and the lines to the element while drawing.
  ClipScope clip(surface, offset, size());
  draw_decorations(surface, offset);
  draw_lines(surface, offset);
}

void Text::draw_decorations(RenderSurface& surface, Point offset) {
  // Decorations scroll with the text.
  const int32_t top = wrap_sub(offset.y, rounded(scroll_y_));
  Node* left = left_.get();
  Node* right = right_.get();
  // A decoration is drawn only while part of it lies below the scrolled-off height.
  if (left && left->size().y > scroll_y_) left->paint(surface, Point(offset.x, top));
  if (right && right->size().y > scroll_y_) {
    right->paint(surface, Point(wrap_add(offset.x, wrap_sub(size().x, right->size().x)), top));
  }
}

void Text::draw_lines(RenderSurface& surface, Point offset) {
  // The text routine does not apply the surface's clip: pass it on.
  const Point clip_min = surface.clip_min(), clip_max = surface.clip_max();
  // An empty clip draws nothing.
  if (clip_max.x <= clip_min.x || clip_max.y <= clip_min.y) return;
  for (const PlacedSegment& placed : visible_segments(offset)) {
    const TextSegment& segment = segments_[placed.segment];
    const TextWord& word = words_[segment.word];
    draw_text(word.font, surface, word.color, segment.text, placed.pos, placed.box, halign_, VAlign::bottom, false,
              clip_min, clip_max - clip_min);
  }
}

std::vector<Text::PlacedSegment> Text::visible_segments(Point offset) const {
  std::vector<PlacedSegment> placed;
  const int32_t height = size().y;
  const size_t count = lines_.size();
  // Whole lines scrolled away above the element.
  size_t first = 0;
  int32_t skipped = 0;
  while (first < count && skipped + lines_[first].height <= scroll_y_) skipped += lines_[first++].height;
  int32_t y = skipped - rounded(scroll_y_);
  // Lines ending inside the element, then the one the element cuts.
  size_t inside = first;
  int64_t bottom = y;
  while (inside < count && bottom + lines_[inside].height <= height) bottom += lines_[inside++].height;
  // One line past those that end inside is included, because the element cuts it.
  const size_t end = std::min(count, inside + 1);
  if (inside == count && bottom < height) {
    const int32_t slack = static_cast<int32_t>(height - bottom);
    if (valign_ == VAlign::bottom) y += slack;
    // Alignment slack applies only when the whole remaining text fits. Example: height 100 with
    // text ending at 60 moves the text 40 down for bottom and 20 down for vcenter.
    if (valign_ == VAlign::vcenter) y += (slack + 1) / 2;
  }

  const TextRoom room = this->room();
  int32_t line_top = skipped;  // in the laid-out text, where the decorations are
  for (size_t l = first; l < end; ++l) {
    const TextLine& line = lines_[l];
    // Widths and insets come from the line's top in the laid-out text, where the decorations are,
    // not from the scrolled position.
    const int32_t available = room.available(line_top);
    const int32_t right_edge = room.width - room.right_at(line_top);
    int32_t x = room.left_at(line_top);
    if (halign_ == HAlign::center) x += (available - line.width) / 2;
    if (halign_ == HAlign::right) x += available - line.width;
    const int64_t extra = int64_t(available) - line.width;
    const int64_t gaps = line.segment_count - 1;
    // Justification needs at least two segments. A single-segment line keeps its plain left
    // position.
    const bool justify = halign_ == HAlign::justify && gaps >= 1;
    for (int32_t i = 0; i < line.segment_count; ++i) {
      const int32_t index = line.first_segment + i;
      const TextSegment& segment = segments_[index];
      const TextWord& word = words_[segment.word];
      PlacedSegment out;
      out.segment = index;
      out.line = static_cast<int32_t>(l);
      // With bottom alignment in a box of line height, shifting by word.descent minus line.descent
      // puts every segment's baseline at line.descent above the line's bottom.
      out.pos = Point(wrap_add(offset.x, x), wrap_add(offset.y, y + word.descent - line.descent));
      // A segment's box is cut at the right decoration's edge.
      out.box = Point(std::min(segment.width, right_edge - x), line.height);
      placed.push_back(out);
      // The next segment starts after this one's width, plus the word's spacing when blanks follow
      // and the justification share for this gap.
      x += segment.width + (segment.blanks_follow ? word.space_total : 0);
      if (justify && i < gaps) x += justify_share(i, extra, gaps);
    }
    y += line.height;
    line_top += line.height;
  }
  return placed;
}

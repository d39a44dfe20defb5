// Kind "text": a rectangle of text laid out in words and lines with the
// font's own measures. It wraps or cuts the text, aligns it horizontally
// (justification included) and vertically, flows it around the decoration
// children "#left" and "#right", can ask for the size its text needs
// ("grow"), scrolls when dragged, and as a label ("ellipsis") ends in "…"
// after a whole word when its text does not fit. The edit field builds on it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/color.h"
#include "input/drag_tracker.h"
#include "gfx/draw_text.h"
#include "gfx/font.h"
#include "gfx/font_cache.h"
#include "gfx/text_lines.h"
#include "gfx/text_records.h"
#include "skin/node.h"

class Text : public Node, public CacheHolder {
 public:
  // Where a segment is drawn: its text box on the surface. The box is as
  // high as its line, as wide as the segment or the room left on the line.
  struct PlacedSegment {
    int32_t segment = 0;
    int32_t line = 0;
    Point pos;
    Point box;
  };

  // Below this, a wrapped text with "grow" but without "grow_min" does not
  // raise its minimum height further.
  static constexpr int32_t grow_minimum_height = 20;

  explicit Text(Node* parent);
  ~Text() override;

  // Reads "font", "text" (translated), "color", "halign", "valign", "wrap",
  // "grow", "grow_min" and "ellipsis", and binds the decorations "#left" and
  // "#right" among the children.
  void load(const Properties& skin, NodeRecord record) override;
  // Takes the text when name is this element's name, then passes it on.
  void set_text(std::u16string_view name, const std::u16string& text) override;
  void draw(RenderSurface& surface, Point offset) override;
  void layout_x() override;
  void layout_y() override;
  void measure_x(int32_t& preferred, int32_t& minimum) override;
  void measure_y(int32_t& preferred, int32_t& minimum) override;
  // Every event goes to the drag tracker; moves while the pointer is down
  // scroll the text. A Text takes every press it is given.
  void on_pointer_move(const PointerEvent& event) override;
  bool on_pointer_button(const PointerEvent& event) override;
  // Lays the text out again (the screen was rotated, font widths changed).
  void reset() override;

  // Replaces the text unless it is the same; with "grow" the element asks
  // for a new layout, otherwise it is laid out at its width and redrawn.
  // The edit field extends it to tell its listener.
  virtual void assign_text(const std::u16string& text);
  const std::u16string& text() const { return text_; }

  // The attributes, for elements made by program; each lays the text out again.
  void set_font(const Font& font);
  void set_color(Color color);
  void set_halign(HAlign halign);
  void set_valign(VAlign valign);
  void set_wrap(bool wrap);
  // grow_min implies grow.
  void set_grow(bool grow, bool grow_min = false);
  // A label: a text that does not fit ends in "…" after its last whole word
  // that leaves room for it; wrapped, it keeps the lines that fit the
  // element's height (a growing text gets the height it needs). Not in
  // caret mode, nor right-aligned on one line (which keeps its end).
  void set_ellipsis(bool on);

  const Font& font() const { return font_; }
  Color color() const { return color_; }
  HAlign halign() const { return halign_; }
  VAlign valign() const { return valign_; }
  bool wrap() const { return wrap_; }
  bool grow() const { return grow_; }
  bool grow_min() const { return grow_min_; }
  bool ellipsis() const { return ellipsis_; }
  Node* left_decoration() const { return left_.get(); }
  Node* right_decoration() const { return right_.get(); }

  const std::vector<TextWord>& words() const { return words_; }
  const std::vector<TextSegment>& segments() const { return segments_; }
  const std::vector<TextLine>& lines() const { return lines_; }
  int32_t text_width() const { return text_width_; }
  int32_t text_height() const { return text_height_; }
  double scroll_y() const { return scroll_y_; }
  int32_t scroll_x() const { return scroll_x_; }
  const DragTracker& drag() const { return drag_; }

  // The room beside the decorations as the lines were built.
  TextRoom room() const;
  // The segments drawn with the element's top-left corner at offset, with
  // the scroll and the vertical and horizontal alignment applied.
  std::vector<PlacedSegment> visible_segments(Point offset) const;

 protected:
  const std::type_info& quiet_class() const override { return typeid(Text); }

  // The caret of the edit field: the word record it is in and the index of
  // the character of that record it follows (-1: before the first).
  struct Caret {
    int32_t word = 0;
    int32_t index = -1;
  };

  // Caret mode (the edit field): a line that is not wrapped takes every word,
  // and blanks opening a line are kept.
  void set_caret_mode(bool on);
  bool caret_mode() const { return caret_mode_; }
  Caret& caret() { return caret_; }
  void set_scroll_x(int32_t x) { scroll_x_ = x; }
  DragTracker& drag_tracker() { return drag_; }

  // Tokenizes and measures the text again, then rebuilds the lines.
  void rebuild_words();
  // Rebuilds segments and lines for the current width and text_height.
  void rebuild_lines();
  // Called after every rebuild of the lines (the edit field keeps its caret
  // in view here).
  virtual void lines_rebuilt() {}
  // Draws the lines after the decorations, inside the element's clip.
  virtual void draw_lines(RenderSurface& surface, Point offset);
  void draw_decorations(RenderSurface& surface, Point offset);

 private:
  TextLineMode line_mode() const;
  // How the lines are cut to the element.
  TextCut cut() const;
  bool decoration(const Node* child) const { return child == left_.get() || child == right_.get(); }
  // Lays out again after an attribute change and asks for a new layout
  // (grow) or a redraw.
  void relayout();
  void scroll_by(Point delta);

  InstanceCount count_{CountedClass::text};
  DragTracker drag_;
  Font font_;
  Color color_{0, 0, 0};
  std::u16string text_;
  bool grow_ = false;
  bool grow_min_ = false;
  HAlign halign_ = HAlign::center;
  VAlign valign_ = VAlign::vcenter;
  bool wrap_ = false;
  bool ellipsis_ = false;
  int32_t cut_height_ = 0;  // the height the lines were last cut to
  ElementRef<Node> left_;
  ElementRef<Node> right_;
  std::vector<TextWord> words_;
  std::vector<TextSegment> segments_;
  std::vector<TextLine> lines_;
  double scroll_y_ = 0;
  int32_t text_width_ = 0;
  int32_t text_height_ = 0;
  bool caret_mode_ = false;
  Caret caret_;
  int32_t scroll_x_ = 0;
};

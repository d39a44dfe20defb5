// Kind "edit": a text element that accepts typing. A tap gives it the input
// focus (the window host's text input, with the platform's input panel),
// and it then shows a blinking caret, inserts typed text, deletes with
// Backspace, breaks lines with Enter and moves the caret with the arrow
// keys. A single-line field scrolls sideways to keep its caret in view.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "input/text_input_element.h"
#include "skin/form_host.h"
#include "widgets/edit/edit_caret.h"
#include "widgets/text/text.h"

class Edit;

// Told after every change of an edit field's text.
class TextChangeListener {
 public:
  virtual ~TextChangeListener() = default;
  virtual void on_text_changed(Edit& edit) = 0;
};

class Edit : public Text, public TextInputElement {
 public:
  // The caret shows for the first half of every blink period (seconds).
  static constexpr double blink_period = 1.0;

  // Joins its form's interactive list.
  explicit Edit(Node* parent);
  // Gives the text input back when it has it.
  ~Edit() override;

  // The "text" attributes, then "background_color".
  void load(const Properties& skin, NodeRecord record) override;
  // Advances the drag tracker, the blink timer and the children.
  void life_cycle(double dt) override;
  void layout_y() override;
  // A press focuses the field, or places the caret when it has the focus.
  bool on_pointer_button(const PointerEvent& event) override;
  // Backspace, Enter and the arrows while focused.
  bool on_key(const KeyEvent& event) override;
  // Inserts the typed text at the caret while focused; always true.
  bool on_char(std::u16string_view text) override;
  // Any change of visibility ends the editing.
  void on_visibility_changed(bool now) override;

  // Replaces the text (caret at its end) and tells the listener, also when
  // the text stays the same.
  void assign_text(const std::u16string& text) override;
  // Takes the input focus: the window host's text input, the caret at the end.
  void focus();
  bool focused() const;
  // The host of the form this field is in; null while no program shows it.
  FormHost* host() const;

  // TextInputElement: the window host asks where the field is and, with an
  // edit overlay, exchanges its text.
  platform::Rect text_input_rect() override;
  bool text_input_multiline() override { return wrap(); }
  std::u16string text_input_text() override { return text(); }
  void set_text_input_text(const std::u16string& text) override { assign_text(text); }

  void set_listener(TextChangeListener* listener) { listener_ = listener; }
  TextChangeListener* listener() const { return listener_; }
  Color background_color() const { return background_color_; }
  Color caret_color() const { return caret_color_; }
  Point caret_size() const { return caret_size_; }
  double blink_timer() const { return blink_timer_; }
  bool caret_visible() const { return blink_timer_ < blink_period / 2; }
  bool moved_by_key() const { return moved_by_key_; }
  CaretPlace caret_place() const;
  // The caret's rectangle for the field drawn at offset; (0,0) size when the
  // caret has nowhere to stand.
  std::pair<Point, Point> caret_rect(Point offset) const;

 protected:
  const std::type_info& quiet_class() const override { return typeid(Edit); }
  // The caret's blink counts frame time: every frame while focused.
  double own_quiet_time() const override;

  void lines_rebuilt() override;
  void draw_lines(RenderSurface& surface, Point offset) override;

 private:
  // Not wrapped and aligned LEFT or CENTER: one line that scrolls sideways.
  bool single_line() const;
  int32_t left_width() const;
  // Where single-line text starts (element left + decoration + scroll) and
  // how far down its records are drawn.
  Point single_line_origin(Point offset) const;
  // Top of each laid-out line for the field drawn at offset.
  std::vector<int32_t> line_tops(Point offset) const;

  void set_caret(CaretPlace place);
  void insert(std::u16string_view typed);
  void delete_back();
  // Takes `text` as the new text with the caret after its first `caret_units`.
  void replace_text(const std::u16string& text, size_t caret_units);
  void keep_caret_visible();
  void place_caret(Point point);
  bool move_caret(uint32_t key);
  void text_changed();
  void restart_blink();

  void draw_single_line(RenderSurface& surface, Point offset);
  void draw_caret(RenderSurface& surface, Point offset);

  Color caret_color_{0, 0, 0};
  Point caret_size_;
  double blink_timer_ = 1.0;
  bool moved_by_key_ = false;
  Color background_color_{0, 0, 0, 255};
  TextChangeListener* listener_ = nullptr;
};

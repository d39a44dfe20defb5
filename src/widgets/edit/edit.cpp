/*
 * Implements the editable text field on top of Text: being focused means being the host's current
 * text input, which shows a blinking caret sized from the font's space. Typing, backspace and
 * enter rebuild the whole text through replace_text, which reassigns it, places the caret by text
 * offset, scrolls it into view and tells the listener. A pointer press focuses the field or places
 * the caret at the tapped stop; arrow keys move the caret between caret stops, and up and down
 * work only for wrapping text.
 */
#include "widgets/edit/edit.h"

#include "input/key_names.h"
#include "gfx/font_chars.h"
#include "skin/form.h"
#include "skin/properties.h"

Edit::Edit(Node* parent) : Text(parent) {
  set_caret_mode(true);
  if (form()) form()->add_interactive(this);
}

Edit::~Edit() {
  // The window host must not keep a field that is gone.
  if (focused()) host()->set_text_input(nullptr, false);
  if (form()) form()->remove_interactive(this);
}

void Edit::load(const Properties& skin, NodeRecord record) {
  Text::load(skin, record);
  caret_color_ = color();
  background_color_ = skin.get_color(record, u"background_color", Color(0, 0, 0, 255));
}

void Edit::assign_text(const std::u16string& text) {
  Text::assign_text(text);
  keep_caret_visible();
  text_changed();
}

FormHost* Edit::host() const { return form() ? form()->host() : nullptr; }

bool Edit::focused() const {
  FormHost* shown_by = host();
  return shown_by && shown_by->text_input() == static_cast<const TextInputElement*>(this);
}

void Edit::focus() {
  FormHost* shown_by = host();
  if (focused() || !shown_by) return;
  form()->move_interactive_to_end(this);
  shown_by->set_text_input(this, false);
  set_caret(caret_end(words()));
  const Point blank = font().measure(u" ");
  // The caret is a quarter of a space wide, rounded: a space 9 pixels wide gives 2, since
  // 9*0.25+0.5 = 2.75 is truncated.
  caret_size_ = Point(static_cast<int32_t>(blank.x * 0.25 + 0.5), blank.y);
  restart_blink();
}

platform::Rect Edit::text_input_rect() { return {position().x, position().y, size().x, size().y}; }

CaretPlace Edit::caret_place() const {
  const Caret& caret = const_cast<Edit*>(this)->caret();
  return {caret.word, caret.index};
}

bool Edit::single_line() const { return !wrap() && (halign() == HAlign::left || halign() == HAlign::center); }

int32_t Edit::left_width() const { return left_decoration() ? left_decoration()->size().x : 0; }

// While focused, the field is marked dirty twice per blink period, at the half period and when the
// timer wraps to 0; while unfocused, the timer waits at a full period.
void Edit::life_cycle(double dt) {
  drag_tracker().update(dt);
  if (!focused()) {
    blink_timer_ = blink_period;
  } else {
    const double before = blink_timer_;
    blink_timer_ += dt;
    if (before < blink_period / 2 && blink_timer_ >= blink_period / 2) mark_dirty_up();
    if (blink_timer_ >= blink_period) {
      blink_timer_ = 0;
      mark_dirty_up();
    }
  }
  Text::life_cycle(dt);
}

double Edit::own_quiet_time() const { return focused() ? kChangesEveryFrame : Text::own_quiet_time(); }

void Edit::restart_blink() {
  blink_timer_ = 0;
  mark_dirty_up();
}

void Edit::layout_y() {
  Text::layout_y();
  // After layout, the host moves its text input to the field's new place.
  if (FormHost* shown_by = host()) shown_by->move_text_input(this);
}

bool Edit::on_pointer_button(const PointerEvent& event) {
  // Only an uncancelled press acts: the first press only focuses the field, and later ones place
  // the caret.
  if (event.pressed && !event.cancelled) {
    if (form()) form()->move_interactive_to_end(this);
    if (focused()) {
      place_caret(Point(event.x, event.y));
    } else {
      focus();
    }
  }
  return Text::on_pointer_button(event);
}

bool Edit::on_key(const KeyEvent& event) {
  if (!event.pressed || !focused()) return false;
  restart_blink();
  switch (event.key) {
    case key::backspace:
      // Backspace on an empty field is left unhandled.
      if (words().empty()) return false;
      delete_back();
      return true;
    case key::enter:
      on_char(u"\n");
      moved_by_key_ = false;
      return true;
    case key::left:
    case key::right:
    case key::up:
    case key::down: return move_caret(event.key);
    default: return false;
  }
}

bool Edit::on_char(std::u16string_view text) {
  // Unfocused or empty input is still reported as handled.
  if (!focused() || text.empty()) return true;
  restart_blink();
  // An empty field takes the typed text whole through assign_text; otherwise the text is inserted
  // at the caret.
  if (words().empty()) {
    assign_text(std::u16string(text));
  } else {
    insert(text);
  }
  return true;
}

void Edit::on_visibility_changed(bool now) {
  Text::on_visibility_changed(now);
  // Any visibility change of a focused field gives up the host's text input.
  if (focused()) host()->set_text_input(nullptr, false);
}

void Edit::set_caret(CaretPlace place) {
  caret() = Caret{place.word, place.index};
  keep_caret_visible();
  mark_dirty_up();
}

// Example: with text "abc", the caret after "a" (offset 1) and prepare_typed leaving "X" as it is,
// typing "X" gives "aXbc" with the caret at offset 2.
void Edit::insert(std::u16string_view typed) {
  const std::u16string shown = records_text(words());
  const size_t at = static_cast<size_t>(caret_offset(words(), caret_place()));
  const std::u16string added = prepare_typed(typed, wrap());
  replace_text(shown.substr(0, at) + added + shown.substr(at), at + added.size());
}

void Edit::delete_back() {
  const CaretPlace caret = caret_place();
  if (caret.word == 0 && caret.index < 0) return;  // nothing before the caret
  const std::u16string shown = records_text(words());
  const size_t at = static_cast<size_t>(caret_offset(words(), caret));
  // Two code units go when splits_pair reports a pair at at - 1 and at is at least 2, otherwise
  // one; example: at 5 with a pair removes units 3 and 4 and leaves the caret at offset 3.
  const size_t units = at >= 2 && splits_pair(shown, at - 1) ? 2 : 1;
  replace_text(shown.substr(0, at - units) + shown.substr(at), at - units);
}

void Edit::replace_text(const std::u16string& text, size_t caret_units) {
  Text::assign_text(text);
  set_caret(caret_at_offset(words(), static_cast<int32_t>(caret_units)));
  mark_stale_up();
  text_changed();
}

void Edit::text_changed() {
  if (listener_) listener_->on_text_changed(*this);
}

void Edit::lines_rebuilt() {
  // For single-line fields with a caret, rebuilt lines reset the horizontal scroll to 0, then
  // scroll only as far as the caret needs.
  if (!caret_mode() || !single_line()) return;
  set_scroll_x(0);
  keep_caret_visible();
}

void Edit::keep_caret_visible() {
  if (!single_line()) return;
  const std::vector<CaretStop> stops = caret_stops(words(), segments(), lines());
  const CaretStop* stop = find_stop(stops, caret_place(), false);
  const int64_t x = stop ? stop->x : 0;
  const int64_t available = room().available(0);
  int64_t scroll = scroll_x();
  // Example: with 100 available, caret x 130 and scroll 0, scroll becomes -30; with caret x 20 and
  // scroll -30, 20 - 30 = -10 is below 0, so scroll becomes -20.
  if (x + scroll > available) scroll = available - x;
  if (x + scroll < 0) scroll = -x;
  if (scroll == scroll_x()) return;
  set_scroll_x(static_cast<int32_t>(scroll));
  mark_dirty_up();
}

void Edit::place_caret(Point point) {
  restart_blink();
  const std::vector<CaretStop> stops = caret_stops(words(), segments(), lines());
  const CaretStop* stop = nullptr;
  if (single_line()) {
    stop = stop_for_x(stops, 0, point.x - position().x - left_width() - scroll_x());
  } else if (wrap() && !lines().empty()) {
    const std::vector<int32_t> tops = line_tops(position());
    int32_t line = 0;
    while (line + 1 < static_cast<int32_t>(tops.size()) && point.y >= tops[line + 1]) ++line;
    const int32_t line_y = tops[line] - tops[0];
    stop = stop_for_x(stops, line, point.x - position().x - room().left_at(line_y));
  }
  // Non-wrapping multi-line text, empty lines or no stop found leave the caret where it was,
  // though the blink was already restarted.
  if (!stop) return;
  // A tap at the start of a wrapped line keeps the caret there, not at the
  // end of the line above (the same place in the text).
  moved_by_key_ = find_stop(stops, stop->place, false) != stop;
  set_caret(stop->place);
}

bool Edit::move_caret(uint32_t code) {
  const bool vertical = code == key::up || code == key::down;
  // Up and down are declined unless the text wraps, and any move is declined when there are no
  // words.
  if (vertical && !wrap()) return false;
  if (words().empty() || (lines().empty() && !single_line())) return false;
  CaretPlace place = caret_place();
  if (code == key::left) {
    place = caret_left(words(), place);
  } else if (code == key::right) {
    place = caret_right(words(), place);
  } else {
    const std::vector<CaretStop> stops = caret_stops(words(), segments(), lines());
    const CaretStop* current = find_stop(stops, place, moved_by_key_);
    if (current) {
      // Up and down go to the stop that stop_for_x picks for the current x on the line above or
      // below; when there is none, the caret stays but the key still counts as handled.
      const CaretStop* target = stop_for_x(stops, current->line + (code == key::up ? -1 : 1), current->x);
      if (target) place = target->place;
    }
  }
  // The flag set here is what the next vertical move passes to find_stop.
  moved_by_key_ = true;
  set_caret(place);
  return true;
}

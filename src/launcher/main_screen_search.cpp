// Type to find on the main screen: a letter or digit typed on the unlocked
// screen (or the search button) turns the list into the search row with
// the text and the programs and settings it finds, best first. Backspace
// takes back a character, and clearing the text or Escape returns to the
// whole list; Enter starts the first item found unless the key focus
// stands on another.
#include "app/application.h"
#include "base/log.h"
#include "input/key_names.h"
#include "launcher/element_text.h"
#include "launcher/main_screen.h"
#include "platform/search_text.h"
#include "platform/virtual_keys.h"
#include "widgets/edit/edit.h"

namespace {

constexpr char16_t kSearchRow[] = u"ElementSearch";

// The text without its last character (a surrogate pair is one).
std::u16string without_last(std::u16string text) {
  if (text.empty()) return text;
  text.pop_back();
  if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
  return text;
}

}  // namespace

int32_t MainScreen::row_count() const { return searching_ ? search_rows() : sections_.row_count(); }

int32_t MainScreen::search_rows() const { return 1 + rows_for(found_.size(), per_row_); }

const CatalogueItem* MainScreen::search_result(int32_t row, int32_t slot) const {
  if (row < 1) return nullptr;
  const size_t index = static_cast<size_t>(row - 1) * static_cast<size_t>(per_row_) + static_cast<size_t>(slot);
  return index < found_.size() ? &search_.item(found_[index]) : nullptr;
}

std::vector<const CatalogueItem*> MainScreen::search_results() const {
  std::vector<const CatalogueItem*> items;
  for (size_t index : found_) items.push_back(&search_.item(index));
  return items;
}

void MainScreen::start_search(const std::u16string& text, bool input_panel) {
  if (locked_ || !skin_.find_named_node(kSearchRow)) return;
  log() << "search started\n";
  searching_ = true;
  search_input_panel_ = input_panel;
  search_text_ = text;
  search_.index(*tasks_);
  found_ = search_.find(search_text_);
  list_->reset(search_rows());
  focus_first_found();
}

void MainScreen::end_search() {
  if (!searching_) return;
  searching_ = false;
  search_input_panel_ = false;
  search_text_.clear();
  found_.clear();
  list_->reset(sections_.row_count());
}

void MainScreen::set_search_text(std::u16string text) {
  if (text.empty()) {
    end_search();
    return;
  }
  search_text_ = std::move(text);
  find_again();
}

// The key focus goes to the best item found.
void MainScreen::focus_first_found() {
  Application::instance().key_focus().place(*this, FocusPlace{nullptr, list_, 1, 0});
}

void MainScreen::find_again() {
  const int32_t old_rows = search_rows();
  found_ = search_.find(search_text_);
  focus_first_found();
  const int32_t new_rows = search_rows();
  // Rows come and go at the end; the others, the search row among them,
  // stay and show their new items.
  for (int32_t row = old_rows; row < new_rows; ++row) list_->inserted(row);
  for (int32_t row = old_rows; row > new_rows; --row) list_->removed(row - 1);
  for (int32_t row = 0; row < std::min(old_rows, new_rows); ++row) list_->refresh(row);
}

bool MainScreen::on_char(std::u16string_view text) {
  if (Form::on_char(text)) return true;
  if (locked_ || text.empty()) return false;
  if (searching_) {
    set_search_text(search_text_ + std::u16string(text));
    return true;
  }
  // Only a letter or a digit starts a search.
  if (platform::search_form(text).empty()) return false;
  start_search(std::u16string(text));
  return searching_;
}

bool MainScreen::search_key(const KeyEvent& event) {
  const bool down = event.pressed != 0;
  if (event.key == key::backspace) {
    if (!down) return true;
    if (event.virtual_key == vk::back) {
      set_search_text(without_last(search_text_));
    } else if (event.first) {
      end_search();
    }
    return true;
  }
  // Enter starts the best item, unless the focus stands on one to tap.
  if (event.key != key::enter || Application::instance().key_focus().shown()) return false;
  if (down && event.first && !found_.empty()) {
    const CatalogueItem item = search_.item(found_.front());
    end_search();
    run_item(item);
  }
  return true;
}

void MainScreen::bind_search_row(ListRow& row) {
  // The row's edit field asks the window host for the text input itself.
  row.set_host(&Application::instance());
  if (Button* close = dynamic_cast<Button*>(row.find_child(u"btnSearchClose"))) {
    close->set_geometry_listener(this);
    close->set_on_click([this] { end_search(); });
  }
}

void MainScreen::show_search_row(ListRow& row) {
  if (Node* text = row.find_child(u"query")) show_text(*text, search_text_);
  if (Node* nothing = row.find_child(u"nothing")) nothing->set_visible(found_.empty() && !search_text_.empty());
}

// Once the row shows (its field gives the text input back whenever it is
// hidden, also when the list makes the row again).
void MainScreen::keep_search_input() {
  if (!searching_ || !search_input_panel_) return;
  const VListRow* row = list_->row(0);
  if (auto* field = row && row->shown() ? dynamic_cast<Edit*>(row->find_child(u"query")) : nullptr) field->focus();
}

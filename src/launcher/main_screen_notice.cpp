// Failures the user must see: a page of the menu panel in the skin's style,
// with a caption (the program or the launcher), the message in a row that
// cannot be chosen, and "Cancel". A notice never covers the lock screen: it
// waits until the screen is unlocked, settled and no other page is up.
#include "app/application.h"
#include "launcher/main_screen.h"
#include "model/log.h"

namespace {

constexpr char16_t kNoticeKey[] = u"Notice";

}  // namespace

void MainScreen::show_notice(const std::u16string& caption, const std::u16string& text) {
  pending_notice_ = Notice{caption, text};
  show_pending_notice();
}

void MainScreen::show_pending_notice() {
  const Application& application = Application::instance();
  if (!pending_notice_ || locked_ || application.top_form() != this || application.transition()) return;
  set_notice(std::move(*pending_notice_));
  pending_notice_.reset();
  open_menu(kNoticeKey);
}

void MainScreen::notice_page(Notice notice, std::u16string& caption, std::vector<MenuEntry>& entries) {
  set_notice(std::move(notice));
  entries.clear();
  notice_entries(kNoticeKey, caption, entries);
}

void MainScreen::set_notice(Notice notice) {
  log() << "Notice: " << notice.caption << ": " << notice.text << "\n";
  notice_ = std::move(notice);
}

void MainScreen::notice_entries(const std::u16string& key, std::u16string& caption, std::vector<MenuEntry>& entries) {
  if (key != kNoticeKey) return;
  caption = notice_.caption;
  MenuEntry message;
  message.key = u"NoticeText";
  message.text = notice_.text;
  message.enabled = false;
  entries.push_back(std::move(message));
  MenuEntry cancel;
  cancel.key = u"Cancel";
  cancel.row = u"MenuElementCancel";
  entries.push_back(std::move(cancel));
}

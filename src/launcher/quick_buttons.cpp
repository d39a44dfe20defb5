/*
 * Binds the four quick buttons found below a skin node and keeps their count badges current, and
 * maps each button index to the program it starts and the count it shows. quick_program and
 * quick_count switch on the same index 0 to 3; any other index gives an empty program and a count
 * of 0. bind must run before update, which reads the buttons through the stored references and
 * skips any that are gone or have no "indicator" child.
 */
#include "launcher/quick_buttons.h"

#include "device/state_monitors.h"
#include "launcher/element_text.h"
#include "catalogue/launch.h"

namespace {

// Install keys and file names passed to find_install_dir; when found, the messenger replaces
// button 0's built-in program and the contacts program replaces button 3's.
constexpr char16_t kMessengerKey[] = u"ORBA Quip-Talk";
constexpr char16_t kMessengerFile[] = u"QuipTalk.exe";
constexpr char16_t kContactsKey[] = u"ORBA Peoplewave";
constexpr char16_t kContactsFile[] = u"Peoplewave.exe";

// Adds a single digit, so it holds only for i from 0 to 9, which the loops keep: 2 gives
// "button2".
std::u16string button_name(int32_t i) { return u"button" + std::u16string(1, static_cast<char16_t>(u'0' + i)); }

}  // namespace

QuickProgram quick_program(int32_t button) {
  std::u16string path;
  switch (button) {
    case 0:
      if (find_install_dir(kMessengerKey, kMessengerFile, path)) return {path, u""};
      return {u"%windows%/Tmail.exe", u"-service \"SMS\""};
    case 1:
      return {u"%windows%/poutlook.exe", u"tasks"};
    case 2:
      return {u"%windows%/Tmail.exe", u""};
    case 3:
      if (find_install_dir(kContactsKey, kContactsFile, path)) return {path, u"recents"};
      return {u"%windows%/cprog.exe", u""};
    default:
      return {};
  }
}

int32_t quick_count(int32_t button) {
  switch (button) {
    case 0: {
      std::u16string path;
      int32_t unread = 0;
      // The messenger's count is used only when it is installed and its count could be read;
      // otherwise button 0 falls back to the phone's unread SMS count.
      if (find_install_dir(kMessengerKey, kMessengerFile, path) && messenger_unread_count(unread)) return unread;
      return unread_sms_count();
    }
    case 1: return active_tasks_count();
    case 2: return unread_email_count();
    case 3: return missed_call_count();
    default: return 0;
  }
}

void QuickButtons::bind(const Node& root, ButtonListener* listener, std::function<void(int32_t)> on_tap) {
  for (int32_t i = 0; i < 4; ++i) {
    Button& button = root.child_as<Button>(button_name(i));
    button.set_listener(listener);
    // The lambda copies on_tap and its own i, so it stays valid after bind returns; without on_tap
    // no click handler is set.
    if (on_tap) button.set_on_click([on_tap, i] { on_tap(i); });
    buttons_[static_cast<size_t>(i)] = ElementRef<Button>(&button);
  }
}

void QuickButtons::update() {
  for (int32_t i = 0; i < 4; ++i) {
    Button* button = buttons_[static_cast<size_t>(i)].get();
    if (!button) continue;
    Node* indicator = button->find_child(u"indicator");
    if (!indicator) continue;
    const int32_t count = quick_count(i);
    // A count of 0 hides the whole indicator, so the text below is only seen for a non-zero count.
    indicator->set_visible(count != 0);
    if (Node* text = indicator->find_child(u"text")) show_text(*text, badge_text(static_cast<uint32_t>(count)));
  }
}

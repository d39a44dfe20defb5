// The lock of the main screen: the lock panel in place of the list, every
// hardware key taken while locked, and the watch that locks the unlocked
// screen once the device has gone unattended (its display went dark).
#include <algorithm>

#include "app/application.h"
#include "device/power_messager.h"
#include "input/key_names.h"
#include "launcher/element_text.h"
#include "launcher/language_reload_form.h"
#include "launcher/main_screen.h"
#include "base/log.h"

void MainScreen::lock(bool locked) {
  if (locked == locked_) return;
  log() << "lock(" << (locked ? "true" : "false") << ")\n";
  locked_ = locked;
  if (locked) {
    close_forms_above();
    end_search();
  }
  top_buttons_->set_enabled(!locked);
  unlocked_panel_->set_visible(!locked);
  locked_panel_->set_visible(locked);
  if (locked) {
    locking_->set_visible(true);
    list_->reset(sections_.row_count());
    update_clock(true);
  } else {
    locking_->show(false);
  }
  Application& application = Application::instance();
  application.grab_hardware_keys(locked);
  unattended_seen = 0;
  // This platform has no power policy to tell: asking for unattended mode
  // (rather than suspend) while unlocked is what lets the screen notice the
  // display going dark. The request is logged as the phone would send it.
  if (locked) {
    lock_timer_.cancel();
    log() << "PowerPolicyNotify(PPN_UNATTENDEDMODE, FALSE)\n";
  } else {
    lock_timer_.start(lock_watch_seconds);
    log() << "PowerPolicyNotify(PPN_UNATTENDEDMODE, TRUE)\n";
  }
}

void MainScreen::unlock_reached(UnlockButton& button) {
  if (&button == lock_button_) lock(false);
}

void MainScreen::watch_lock() {
  if (unattended_seen) {
    Application::instance().bring_to_front();
    lock(true);
    return;
  }
  lock_timer_.start(lock_watch_seconds);
}

// Only the lock screen may take input once locked: the menus, the about
// screen and the close waiter (as by its Cancel) leave the stack; the
// uninstall waiter leaves too, its work ends out of sight. The one-frame
// language reload stays and finishes its work.
void MainScreen::close_forms_above() {
  Application& application = Application::instance();
  std::vector<Node*> above;
  bool found = false;
  for (const Application::FormEntry& entry : application.forms()) {
    if (found && entry.form != reload_form_.get()) above.push_back(entry.form);
    found = found || entry.form == this;
  }
  std::for_each(above.rbegin(), above.rend(), [&](Node* form) { application.remove_form(*form); });
}

void MainScreen::show_unlock_hint() {
  Node* hint = find_child(u"unlock_key_hint");
  auto* knob = dynamic_cast<UnlockButton*>(lock_button_);
  std::u16string name;
  if (!hint || !knob || !key_name(knob->unlock_key(), name)) return;
  std::u16string text = skin_.translate(u"KeyUnlockHint");
  if (const size_t at = text.find(u"%1"); at != std::u16string::npos) text.replace(at, 2, name);
  show_text(*hint, text);
}

/*
 * Shows the waiter over the main screen and polls the selected item once per frame. The waiter
 * closes and the list is refilled when the task is gone, and it closes without a refill when the
 * program's own window comes forward. In every other frame the dots step and the thread sleeps.
 */
#include "launcher/close_waiter.h"

#include <chrono>
#include <thread>

#include "app/application.h"
#include "input/key_names.h"
#include "launcher/element_text.h"
#include "launcher/main_screen.h"
#include "catalogue/running_tasks.h"
#include "skin/skin_errors.h"

CloseWaiter::CloseWaiter(Properties& skin, MainScreen& screen) : ReloadListener(skin), screen_(screen) {
  reload_skin(skin);
}

CloseWaiter::~CloseWaiter() {
  if (Application::exists()) Application::instance().remove_form(*this);
}

void CloseWaiter::reload_skin(Properties& skin) {
  if (!load_from_skin(skin, u"CloseWaiter")) throw skin::NodeNotFoundInSkin(u"CloseWaiter");
  // Looked up only so that a skin without "caption" fails while loading.
  child(u"caption");
  cancel_ = &bind_button(*this, u"btnCancel", *this);
  terminate_ = &bind_button(*this, u"btnTerminate", *this);
  dots_.bind(*this);
}

void CloseWaiter::start() {
  // The watch is set up for the item before the waiter is shown.
  watch_ = CloseWatch(screen_.selected_item());
  show_text(child(u"caption"), shown_name(screen_.selected_item().name));
  Application::instance().push_form(*this, true);
}

void CloseWaiter::life_cycle(double dt) {
  Form::life_cycle(dt);
  // Only this path refills the list, because only here has the program's window gone.
  if (!task_alive(screen_.selected_item())) {
    Application::instance().remove_form(*this);
    screen_.refill_list();
    return;
  }
  if (watch_.bring_answer_to_front()) {
    Application::instance().remove_form(*this);
    return;
  }
  dots_.step();
  // This sleep on the user-interface thread sets the pace, about ten frames a second.
  std::this_thread::sleep_for(std::chrono::milliseconds(frame_sleep_ms));
}

void CloseWaiter::on_click(Button& button, const ClickInfo&) {
  if (&button == terminate_) {
    // The waiter stays up and closes in a later frame, once task_alive reports the program gone.
    terminate_task(screen_.selected_item());
  } else if (&button == cancel_) {
    Application::instance().remove_form(*this);
  }
}

bool CloseWaiter::on_key(const KeyEvent& event) {
  if (Form::on_key(event)) return true;
  if (event.key != key::backspace) return false;
  if (event.pressed && event.first) Application::instance().remove_form(*this);
  return true;
}

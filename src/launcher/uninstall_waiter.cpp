/*
 * Overlays the screen while the selected item is uninstalled on a worker thread. start copies the
 * item's names, shows the caption and starts the worker, then pushes this form. Each frame
 * life_cycle calls finish_if_done, steps the dots and sleeps. waiting_ makes the finish happen
 * once: the form is removed, the programs are rescanned, the list is refilled and any failure is
 * shown with the display name.
 */
#include "launcher/uninstall_waiter.h"

#include <chrono>
#include <optional>
#include <thread>

#include "app/application.h"
#include "launcher/element_text.h"
#include "launcher/main_screen.h"
#include "base/log.h"
#include "skin/skin_errors.h"

namespace {

// The language key of the text that says how an uninstall went wrong; none
// when the program was removed.
std::optional<std::u16string> uninstall_failure_key(platform::RemovalEnd end) {
  switch (end) {
    case platform::RemovalEnd::removed: return std::nullopt;
    case platform::RemovalEnd::refused: return u"UninstallRefused";
    // failed and any value not listed here both fall through to the generic failure key.
    case platform::RemovalEnd::failed: break;
  }
  return u"UninstallFailed";
}

}  // namespace

UninstallWaiter::UninstallWaiter(Properties& skin, MainScreen& screen) : ReloadListener(skin), screen_(screen) {
  reload_skin(skin);
}

UninstallWaiter::~UninstallWaiter() {
  if (Application::exists()) Application::instance().remove_form(*this);
}

void UninstallWaiter::reload_skin(Properties& skin) {
  // A skin without this node cannot be used, so loading stops with an exception.
  if (!load_from_skin(skin, u"UninstallWaiter")) throw skin::NodeNotFoundInSkin(u"UninstallWaiter");
  // Looking up the caption here makes a skin that lacks it fail at load, not later in start.
  child(u"caption");
  dots_.bind(*this);
}

void UninstallWaiter::start() {
  const CatalogueItem& item = screen_.selected_item();
  name_ = item.uninstall_name;
  program_ = item.name;
  show_text(child(u"caption"), shown_name(item.name));
  worker_.start_uninstall(name_);
  waiting_ = true;
  Application& application = Application::instance();
  application.set_dirty();
  application.push_form(*this, true);
}

void UninstallWaiter::life_cycle(double dt) {
  Form::life_cycle(dt);
  if (finish_if_done()) return;
  dots_.step();
  // This sleep adds 100 ms to every frame while waiting, which throttles the loop.
  std::this_thread::sleep_for(std::chrono::milliseconds(frame_sleep_ms));
}

bool UninstallWaiter::finish_if_done() {
  // waiting_ keeps a second call from finishing the same uninstall again, for example from the
  // main screen after this form already finished it.
  if (!waiting_ || worker_.running()) return false;
  waiting_ = false;
  log() << "Uninstall complete\n";
  Application::instance().remove_form(*this);
  screen_.tasks().scan_programs();
  screen_.refill_list();
  if (const std::optional<std::u16string> failure = uninstall_failure_key(worker_.end()))
    screen_.show_failure(program_, *failure);
  return true;
}

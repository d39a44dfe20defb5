#include "launcher/uninstall_waiter.h"

#include <chrono>
#include <thread>

#include "app/application.h"
#include "launcher/element_text.h"
#include "launcher/main_screen.h"
#include "model/log.h"
#include "skin/zuridi.h"

UninstallWaiter::UninstallWaiter(Properties& skin, MainScreen& screen) : ReloadListener(skin), screen_(screen) {
  reload_skin(skin);
}

UninstallWaiter::~UninstallWaiter() {
  if (Application::exists()) Application::instance().remove_form(*this);
}

void UninstallWaiter::reload_skin(Properties& skin) {
  if (!load_from_skin(skin, u"UninstallWaiter")) throw zuridi::NodeNotFoundInSkin(u"UninstallWaiter");
  child(u"caption");
  dots_.bind(*this);
}

void UninstallWaiter::start() {
  const TaskItem& item = screen_.selected_item();
  name_ = item.uninstall_name;
  show_text(child(u"caption"), shown_name(item.name));
  worker_.start_uninstall(name_);
  Application& application = Application::instance();
  application.set_dirty();
  application.push_form(*this, true);
}

void UninstallWaiter::life_cycle(double dt) {
  Form::life_cycle(dt);
  if (!worker_.running()) {
    log() << "Uninstall complete\n";
    Application::instance().remove_form(*this);
    screen_.tasks().read_lnk_paths();
    screen_.refill_list();
    return;
  }
  dots_.step();
  std::this_thread::sleep_for(std::chrono::milliseconds(frame_sleep_ms));
}

// Failures found while the launcher starts (no power notifications, so no
// auto-lock): the failure page says them once the user can read it, when the
// screen is unlocked, settled and no other page is up.
#include "app/application.h"
#include "launcher/main_screen.h"

void MainScreen::show_notice(const std::u16string& caption, const std::u16string& key) {
  pending_notices_.push_back(Notice{caption, key});
  show_pending_notice();
}

void MainScreen::show_pending_notice() {
  const Application& application = Application::instance();
  if (pending_notices_.empty() || locked_ || application.top_form() != this || application.transition()) return;
  const Notice notice = std::move(pending_notices_.front());
  pending_notices_.erase(pending_notices_.begin());
  show_failure(notice.caption, notice.key);
}

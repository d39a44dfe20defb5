#include "launcher/splash_form.h"

#include "app/application.h"
#include "launcher/launcher_texts.h"
#include "launcher/main_screen.h"
#include "launcher/skin_messages.h"
#include "base/log.h"
#include "base/stopwatch.h"
#include "i18n/language_files.h"
#include "skin/skin_errors.h"

namespace {

// The brightness of the picture behind the splash once it has dimmed.
constexpr int32_t kDimmed = 128;

void log_step(const char* text) { log() << tick_count() << text; }

}  // namespace

SplashForm::SplashForm(Properties& splash_skin, std::u16string command_line)
    : ReloadListener(splash_skin), command_line_(std::move(command_line)) {
  reload_skin(splash_skin);
  main_skin_ = std::make_unique<Properties>();
  Application::instance().push_form(*this, true);
}

SplashForm::~SplashForm() {
  if (Application::exists()) {
    Application& application = Application::instance();
    if (application.listener() == main_screen_.get()) application.set_listener(nullptr);
    application.remove_form(*this);
  }
  main_screen_.reset();
  main_skin_.reset();
}

void SplashForm::reload_skin(Properties& skin) {
  if (!load_from_skin(skin, u"Splash")) throw skin::NodeNotFoundInSkin(u"Splash");
}

void SplashForm::life_cycle(double dt) {
  Form::life_cycle(dt);
  if (Application::instance().brightness() != kDimmed) return;
  second_stage();
}

void SplashForm::second_stage() {
  Application& application = Application::instance();
  log_step(" WinMain splash 0\n");
  if (!load_start_language(*main_skin_, kAppName)) {
    give_up(kNoLanguagesText);
    return;
  }
  log_step(" WinMain splash 1\n");
  if (!main_skin_->load_skin(kMainSkin, application.client_info())) {
    give_up(no_skins_text(*main_skin_));
    return;
  }
  log_step(" WinMain splash 2\n");
  if (application.listener() == main_screen_.get()) application.set_listener(nullptr);
  main_screen_.reset();
  try {
    main_screen_ = std::make_unique<MainScreen>(*main_skin_, launcher_catalogue(*main_skin_));
  } catch (const skin::Error& error) {
    give_up(incomplete_skin_text(error, no_skins_text(*main_skin_)));
    return;
  }
  application.set_listener(main_screen_.get());
  if (command_line_ != kAutorun) main_screen_->lock(false);
  main_screen_->on_resolution_changed();
  log_step(" WinMain splash 3\n");
  application.push_form(*main_screen_, false);
  application.remove_form(*this);
  for (const std::u16string& key : start_notices_) main_screen_->show_notice(kAppName, key);
  log_step(" WinMain splash 4\n");
}

void SplashForm::give_up(const std::u16string& text) {
  Application& application = Application::instance();
  application.remove_form(*this);
  application.message_box(text);
  application.quit();
}

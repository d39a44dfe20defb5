#include "launcher/splash_form.h"

#include "app/application.h"
#include "launcher/launcher_texts.h"
#include "launcher/main_screen.h"
#include "model/log.h"
#include "model/stopwatch.h"
#include "platform/utf.h"
#include "skin/language_files.h"
#include "skin/zuridi.h"

namespace {

// The brightness of the picture behind the splash once it has dimmed.
constexpr int32_t kDimmed = 128;

void log_step(const char* text) { log() << tick_count() << text; }

}  // namespace

std::u16string incomplete_skin_text(const zuridi::Error& error) {
  log() << "Skin error: " << error.what() << "\n";
  return u"The skin is incomplete, please reinstall:\n" + platform::from_utf8(error.what());
}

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
  if (!load_from_skin(skin, u"Splash")) throw zuridi::NodeNotFoundInSkin(u"Splash");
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
    give_up(main_skin_->translate(u"NoSkins"));
    return;
  }
  log_step(" WinMain splash 2\n");
  if (application.listener() == main_screen_.get()) application.set_listener(nullptr);
  main_screen_.reset();
  try {
    main_screen_ = std::make_unique<MainScreen>(*main_skin_, launcher_catalogue(*main_skin_));
  } catch (const zuridi::Error& error) {
    give_up(incomplete_skin_text(error));
    return;
  }
  application.set_listener(main_screen_.get());
  if (command_line_ != kAutorun) main_screen_->lock(false);
  main_screen_->on_resolution_changed();
  log_step(" WinMain splash 3\n");
  application.push_form(*main_screen_, false);
  application.remove_form(*this);
  for (const std::u16string& key : start_notices_) main_screen_->show_notice(kAppName, main_skin_->translate(key));
  log_step(" WinMain splash 4\n");
}

void SplashForm::give_up(const std::u16string& text) {
  Application& application = Application::instance();
  application.remove_form(*this);
  application.message_box(text);
  application.quit();
}

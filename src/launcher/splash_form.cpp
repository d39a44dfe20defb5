/*
 * Runs the rest of start-up behind the splash in steps. prepare_step, run as the application's
 * rest work, moves stage_ from skin to catalogue to ready or failed, one step per call; life_cycle
 * finishes whatever is left once the brightness reaches kDimmed. The catalogue is prepared by
 * std::async on another thread, and make_main_screen collects it. On success the main screen
 * becomes the listener and top form; on failure give_up shows failure_ and quits.
 */
#include "launcher/splash_form.h"

#include <chrono>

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
  // Throws before the form is pushed, so a missing Splash node leaves nothing registered with the
  // application.
  reload_skin(splash_skin);
  main_skin_ = std::make_unique<Properties>();
  Application::instance().push_form(*this, true);
  Application::instance().set_rest_work([this] { return prepare_step(); });
}

SplashForm::~SplashForm() {
  if (Application::exists()) {
    Application& application = Application::instance();
    application.set_rest_work(nullptr);
    // The listener is cleared only while it still points at the screen freed below.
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

bool SplashForm::prepare_step() {
  switch (stage_) {
    case Stage::skin: load_main_skin(); break;
    case Stage::catalogue:
      // A zero wait only polls: while the thread runs the step returns false and is tried again at
      // the next rest.
      if (catalogue_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
      make_main_screen();
      break;
    case Stage::ready:
    case Stage::failed: break;
  }
  return stage_ == Stage::ready || stage_ == Stage::failed;
}

// The language and the main skin, then the program list is started on a
// thread of its own: it needs the skin's icon size and colour.
void SplashForm::load_main_skin() {
  Application& application = Application::instance();
  log_step(" WinMain splash 0\n");
  if (!load_start_language(*main_skin_, kAppName)) {
    failure_ = kNoLanguagesText;
    stage_ = Stage::failed;
    return;
  }
  log_step(" WinMain splash 1\n");
  if (!main_skin_->load_skin(kMainSkin, application.client_info())) {
    failure_ = no_skins_text(*main_skin_);
    stage_ = Stage::failed;
    return;
  }
  log_step(" WinMain splash 2\n");
  catalogue_ = std::async(std::launch::async, prepare_catalogue, launcher_catalogue(*main_skin_));
  stage_ = Stage::catalogue;
}

void SplashForm::make_main_screen() {
  Application& application = Application::instance();
  // The listener is cleared before the old screen is freed, so it never points at a deleted
  // screen.
  if (application.listener() == main_screen_.get()) application.set_listener(nullptr);
  main_screen_.reset();
  try {
    main_screen_ = std::make_unique<MainScreen>(*main_skin_, catalogue_.get());
    stage_ = Stage::ready;
  } catch (const skin::Error& error) {
    failure_ = incomplete_skin_text(error, no_skins_text(*main_skin_));
    stage_ = Stage::failed;
  }
}

void SplashForm::second_stage() {
  Application& application = Application::instance();
  application.set_rest_work(nullptr);
  // Whatever the rests left undone is done now; get in make_main_screen blocks until the catalogue
  // thread is finished.
  if (stage_ == Stage::skin) load_main_skin();
  if (stage_ == Stage::catalogue) make_main_screen();
  if (stage_ == Stage::failed) {
    give_up(failure_);
    return;
  }
  application.set_listener(main_screen_.get());
  if (command_line_ != kAutorun) main_screen_->lock(false);
  main_screen_->on_resolution_changed();
  log_step(" WinMain splash 3\n");
  application.push_form(*main_screen_, false);
  application.remove_form(*this);
  // The main screen is already the top form here, which show_pending_notice requires, so the first
  // notice can open at once.
  for (const std::u16string& key : start_notices_) main_screen_->show_notice(kAppName, key);
  log_step(" WinMain splash 4\n");
}

void SplashForm::give_up(const std::u16string& text) {
  Application& application = Application::instance();
  application.remove_form(*this);
  // The splash is removed before the message box, so the box is not shown over it.
  application.message_box(text);
  application.quit();
}

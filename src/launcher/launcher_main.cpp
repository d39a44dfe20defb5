#include "launcher/launcher_main.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "app/application.h"
#include "app/program_options.h"
#include "app/program_start.h"
#include "app/script_player.h"
#include "device/phone_state_bridge.h"
#include "device/power_messager.h"
#include "gfx/font_rep.h"
#include "launcher/display_power_watch.h"
#include "launcher/launcher_texts.h"
#include "launcher/skin_messages.h"
#include "launcher/splash_form.h"
#include "launcher/unlock_button.h"
#include "platform/font_engine.h"
#include "platform/icon_theme.h"
#include "platform/memory_use.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/stopwatch.h"
#include "base/utf.h"
#include "catalogue/launcher_install.h"
#include "skin/properties.h"
#include "skin/skin_errors.h"
#include "platform/end_requests.h"
#include "platform/registry.h"

namespace {

void log_step(const char* text) { log() << tick_count() << text; }

// Frames before the splash hands over to the main screen: the eight of the
// dimming behind it and the one that builds the main screen.
constexpr int32_t kSplashFrames = 10;

// The program's display. A screenshot without a script is taken once the
// main screen has settled: the splash alone may look still while the
// picture behind it dims, so the wait for stillness starts after it.
std::unique_ptr<platform::Display> open_launcher_display(const ProgramOptions& options, std::string& error) {
  if (!options.script.empty() || options.screenshot.empty()) return open_program_display(options, error);
  std::unique_ptr<platform::Display> display = platform::open_display(options.display);
  if (!display) {
    error = "no display could be opened";
    return nullptr;
  }
  std::vector<ScriptStep> steps(2);
  steps[0].kind = ScriptStep::Kind::wait;
  steps[0].numbers = {kSplashFrames};
  steps[1].kind = ScriptStep::Kind::settle;
  steps[1].numbers = {500};
  return std::make_unique<ScriptPlayer>(std::move(display), std::move(steps), options.screenshot);
}

// From the splash skin to the end of the loop; the objects go in the
// reverse order of their making: the phone-state bridge, the power listener,
// the display's power watch, the splash form (with the main screen and its
// skin), the launcher's element kinds.
void run_screens(Application& application, Properties& splash_skin, const std::u16string& command_line) {
  log_step(" WinMain 3\n");
  ScopedNodeKinds launcher_kinds(launcher_node_kinds());
  log_step(" WinMain 4\n");
  application.use_window_mode(false);
  application.grab_hardware_keys(false);
  application.use_direct_mode(application.client_info().orientation);
  log_step(" WinMain 5\n");
  std::optional<SplashForm> splash;
  try {
    splash.emplace(splash_skin, command_line);
  } catch (const skin::Error& error) {
    application.message_box(incomplete_skin_text(error, no_skins_text_at_start()));
    return;
  }
  log_step(" WinMain 6\n");
  DisplayPowerWatch display_power(application.host());
  PowerMessager power;
  power.set_listener([&display_power](const PowerRecord& record) { display_power.on_record(record); });
  power.start();
  // The lock is a safety feature: the user is told when it cannot follow the display.
  if (!power.has_queue()) splash->add_start_notice(u"NoPowerLock");
  PhoneStateBridge phone_state;
  phone_state.start();
  log_step(" WinMain 7\n");
  try {
    application.run();
  } catch (const skin::Error& error) {
    application.message_box(incomplete_skin_text(error, no_skins_text_at_start()));
  }
}

// SVG icons are drawn by a program of their own when the installation has
// it: the SVG libraries then never load into the launcher.
void draw_svg_icons_apart() {
  const std::string program = to_utf8(expand_path(u"%windows%/vantoro-svg"));
  if (access(program.c_str(), X_OK) == 0) platform::draw_svg_in_program(program);
}

}  // namespace

int run_launcher(const std::vector<std::string>& arguments) {
  const unsigned t0 = tick_count();
  platform::use_one_heap();
  const std::future<void> font_setup = platform::start_font_setup();
  // A session that ends, Ctrl+C or a closed terminal stops the launcher in
  // order, from any moment of its life.
  platform::watch_end_requests();
  set_log_switch(&log_switch_in_registry);
  // The shell is ready once the program runs: nothing to wait for here.
  log() << t0 << " " << tick_count() << " WinMain 0\n";
  ProgramStart start = start_program(arguments, kAppName, open_launcher_display);
  if (start.exit_code) return *start.exit_code;
  log_step(" WinMain 1\n");
  record_launcher_install_dir();
  draw_svg_icons_apart();
  const ProgramOptions& options = start.options;
  Application application(kAppName, std::move(start.display));
  if (!fonts_available()) {
    application.message_box(kNoFontsText);
    return 0;
  }
  Properties splash_skin;
  if (!splash_skin.load_skin(kSplashSkin, application.client_info())) {
    application.message_box(no_skins_text_at_start());
    return 0;
  }
  run_screens(application, splash_skin, options.command_line);
  return 0;
}

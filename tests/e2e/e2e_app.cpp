// A test program that runs the application framework the way the launcher
// does (options, single instance, display with script and screenshot,
// direct mode, one form), with the fixture skin's one-button screen. It
// prints the clicks and the command lines it receives; the command line
// "quit" ends it.
#include <cstdio>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/program_options.h"
#include "app/script_player.h"
#include "platform/utf.h"
#include "skin/button.h"
#include "skin/form.h"
#include "skin/properties.h"

namespace {

class TestScreen : public Form, public ButtonListener, public ApplicationListener {
 public:
  bool build(const Properties& skin) {
    if (!load_from_skin(skin, u"Test")) return false;
    child_as<Button>(u"press").set_listener(this);
    return true;
  }

  void on_click(Button& button, const ClickInfo&) override {
    std::printf("click %s\n", platform::to_utf8(button.name()).c_str());
    std::fflush(stdout);
  }
  void on_command_line(const std::u16string& text) override {
    std::printf("command line: %s\n", platform::to_utf8(text).c_str());
    std::fflush(stdout);
    Application::instance().bring_to_front();
    if (text == u"quit") Application::instance().quit();
  }
};

}  // namespace

int main(int argc, char** argv) {
  ProgramOptions options;
  std::string error;
  if (!parse_program_options(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), program_usage().c_str());
    return 2;
  }
  if (Application::show_running_instance(options.command_line, u"Vantoro")) return 0;
  std::unique_ptr<platform::Display> display = open_program_display(options, error);
  if (!display) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  Application app(u"Vantoro", std::move(display));
  Properties skin;
  TestScreen screen;
  if (!skin.load_skin(platform::from_utf8(VANTORO_E2E_SKIN), app.client_info()) || !screen.build(skin)) {
    app.message_box(u"The test skin cannot be loaded");
    return 1;
  }
  app.set_listener(&screen);
  app.use_window_mode(false);
  app.grab_hardware_keys(false);
  app.use_direct_mode(app.client_info().orientation);
  app.push_form(screen, false);
  app.run();
  app.remove_form(screen);
  return 0;
}

// A test program that runs the application framework the way the launcher
// does (options, single instance, display with script and screenshot,
// direct mode, one form), with the fixture skin's one-button screen. It
// prints the clicks and the command lines it receives; the command line
// "quit" ends it.
//
// For measurements by hand, the first command line may hold the words
// "animate" (the screen changes every frame) and "window" (window mode
// instead of direct mode); a later launch with "stats" makes it print the
// number of frames drawn so far and their spacing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/program_start.h"
#include "app/program_options.h"
#include "app/script_player.h"
#include "base/utf.h"
#include "widgets/button/button.h"
#include "skin/form.h"
#include "skin/properties.h"
#include "base/log.h"
#include "platform/registry.h"

namespace {

class TestScreen : public Form, public ButtonListener, public ApplicationListener {
 public:
  bool build(const Properties& skin) {
    if (!load_from_skin(skin, u"Test")) return false;
    child_as<Button>(u"press").set_listener(this);
    return true;
  }

  void draw(RenderSurface& surface, Point offset) override {
    Form::draw(surface, offset);
    drawn_.push_back(std::chrono::steady_clock::now());
  }
  void life_cycle(double dt) override {
    Form::life_cycle(dt);
    if (animate) mark_dirty_up();
  }

  void on_click(Button& button, const ClickInfo&) override {
    std::printf("click %s\n", to_utf8(button.name()).c_str());
    std::fflush(stdout);
  }
  void on_command_line(const std::u16string& text) override {
    std::printf("command line: %s\n", to_utf8(text).c_str());
    std::fflush(stdout);
    Application::instance().bring_to_front();
    if (text == u"quit") Application::instance().quit();
    if (text == u"stats") print_stats();
  }

  bool animate = false;

 private:
  void print_stats() {
    double mean = 0, longest = 0;
    for (size_t i = 1; i < drawn_.size(); ++i) {
      double ms = std::chrono::duration<double, std::milli>(drawn_[i] - drawn_[i - 1]).count();
      mean += ms / double(drawn_.size() - 1);
      longest = std::max(longest, ms);
    }
    std::printf("frames %zu mean %.2f ms longest %.2f ms\n", drawn_.size(), mean, longest);
    std::fflush(stdout);
  }

  std::vector<std::chrono::steady_clock::time_point> drawn_;
};

}  // namespace

int main(int argc, char** argv) {
  ProgramStart start = start_program(std::vector<std::string>(argv + 1, argv + argc), u"Vantoro");
  if (start.exit_code) return *start.exit_code;
  const ProgramOptions& options = start.options;
  Application app(u"Vantoro", std::move(start.display));
  Properties skin;
  TestScreen screen;
  if (!skin.load_skin(from_utf8(VANTORO_FIXTURE_SKIN), app.client_info()) || !screen.build(skin)) {
    app.message_box(u"The test skin cannot be loaded");
    return 1;
  }
  app.set_listener(&screen);
  screen.animate = options.command_line.find(u"animate") != std::u16string::npos;
  app.use_window_mode(false);
  app.grab_hardware_keys(false);
  if (options.command_line.find(u"window") == std::u16string::npos) {
    app.use_direct_mode(app.client_info().orientation);
  }
  app.push_form(screen, false);
  app.run();
  app.remove_form(screen);
  return 0;
}

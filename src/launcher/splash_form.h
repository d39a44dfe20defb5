// SplashForm: the first screen, built from the splash skin's node "Splash".
// While the picture behind it dims, the second half of start-up is prepared
// in the rests between the dimming frames: the language, the main skin, the
// program list (on a thread of its own) and the main screen. Once the
// picture has dimmed to half brightness whatever is left is done at once and
// the main screen replaces the splash.
#pragma once
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/prepared_catalogue.h"
#include "skin/form.h"
#include "skin/properties.h"

class MainScreen;

class SplashForm final : public Form, public ReloadListener {
 public:
  // Builds itself (throws skin::NodeNotFoundInSkin("Splash")) and pushes
  // itself as an overlay.
  SplashForm(Properties& splash_skin, std::u16string command_line);
  // Deletes the main screen, then the main skin.
  ~SplashForm() override;

  void reload_skin(Properties& skin) override;
  void life_cycle(double dt) override;

  // A failure to say on the main screen once it is up: the language key of its text.
  void add_start_notice(std::u16string key) { start_notices_.push_back(std::move(key)); }

  MainScreen* main_screen() const { return main_screen_.get(); }
  Properties& main_skin() const { return *main_skin_; }

 private:
  // The next step of the preparation; true once nothing is left.
  bool prepare_step();
  void load_main_skin();
  void make_main_screen();
  void second_stage();
  // Takes the splash off, tells the user and ends the loop.
  void give_up(const std::u16string& text);

  std::u16string command_line_;
  std::unique_ptr<Properties> main_skin_;
  std::unique_ptr<MainScreen> main_screen_;
  std::vector<std::u16string> start_notices_;
  enum class Stage { skin, catalogue, ready, failed };
  Stage stage_ = Stage::skin;
  std::future<PreparedCatalogue> catalogue_;
  std::u16string failure_;  // said when the main screen cannot be made
};

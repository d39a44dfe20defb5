// The close waiter: an overlay shown after the item menu asked a program to
// close. It waits, at about ten frames a second, until the program's window
// is gone, then refills the list; "btnTerminate" ends the program at once,
// "btnCancel" leaves it running and closes the waiter. When the program
// answers with a window of its own (a question about unsaved work), that
// window comes to the front and the waiter goes as by "btnCancel".
#pragma once
#include "catalogue/running_tasks.h"
#include "launcher/activity_dots.h"
#include "widgets/button/button.h"
#include "skin/form.h"
#include "skin/properties.h"

class MainScreen;

class CloseWaiter final : public Form, public ReloadListener, public ButtonListener, public GeometryListener {
 public:
  // Milliseconds each waiter frame leaves to the closing program.
  static constexpr int frame_sleep_ms = 100;

  // Throws skin::NodeNotFoundInSkin("CloseWaiter") or skin::NodeNotFound.
  CloseWaiter(Properties& skin, MainScreen& screen);
  ~CloseWaiter() override;

  void reload_skin(Properties& skin) override;
  // Captioned with the selected item's name, pushed as an overlay.
  void start();
  void life_cycle(double dt) override;
  // Back cancels, as "btnCancel" does, also where the skin binds it to no key.
  bool on_key(const KeyEvent& event) override;
  const ActivityDots& dots() const { return dots_; }

 private:
  void on_click(Button& button, const ClickInfo& info) override;

  MainScreen& screen_;
  ActivityDots dots_;
  CloseWatch watch_;
  Button* cancel_ = nullptr;
  Button* terminate_ = nullptr;
};

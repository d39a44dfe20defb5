// The uninstall waiter: an overlay shown while a program is uninstalled on
// a worker thread. When the worker ends it rescans the programs, refills
// the list and, when the uninstall failed or was not allowed, says so on
// screen with the program's name.
#pragma once
#include <string>

#include "launcher/activity_dots.h"
#include "catalogue/running_tasks.h"
#include "skin/form.h"
#include "skin/properties.h"

class MainScreen;

class UninstallWaiter final : public Form, public ReloadListener {
 public:
  static constexpr int frame_sleep_ms = 100;

  // Throws skin::NodeNotFoundInSkin("UninstallWaiter") or skin::NodeNotFound.
  UninstallWaiter(Properties& skin, MainScreen& screen);
  // Waits for a running uninstall to end.
  ~UninstallWaiter() override;

  void reload_skin(Properties& skin) override;
  // Uninstalls the selected item on the worker and pushes the waiter.
  void start();
  void life_cycle(double dt) override;
  // Once the worker has ended: leaves the stack (if still there), rescans
  // the programs, refills the list and says when the uninstall failed. True when it did that now; the main
  // screen asks every frame, for an uninstall whose waiter was closed by the lock.
  bool finish_if_done();
  const std::u16string& uninstall_name() const { return name_; }
  const ActivityDots& dots() const { return dots_; }

 private:
  MainScreen& screen_;
  ActivityDots dots_;
  UninstallWorker worker_;
  std::u16string name_;
  std::u16string program_;  // the display name, for a failure
  bool waiting_ = false;  // an uninstall was started and not finished yet
};

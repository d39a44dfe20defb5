// DisplayPowerWatch: brings the power notifications that turn the display
// off and on from the power worker to the user-interface thread, where the
// window host stops and starts drawing. The unattended state darkens the
// display; a resume or the "on" state lights it.
#pragma once
#include <atomic>
#include <optional>

#include "app/active.h"
#include "app/window_host.h"
#include "device/power_record.h"

// True when the notification darkens the display, false when it lights it,
// nothing when it leaves the display as it is.
std::optional<bool> display_dark_after(const PowerRecord& record);

class DisplayPowerWatch final : public ActiveObject {
 public:
  explicit DisplayPowerWatch(WindowHost& host);
  // The power worker must be stopped first.
  ~DisplayPowerWatch() override;

  // Any thread (the power worker): a notification arrived.
  void on_record(const PowerRecord& record);

  void on_complete() override;
  void do_cancel() override;

 private:
  enum : int { kNoChange, kDark, kLit };

  WindowHost& host_;
  ActiveScheduler& scheduler_;
  std::atomic<int> latest_{kNoChange};  // the last notification's verdict
  std::atomic<bool> notified_{false};   // the scheduler has this object to complete
};

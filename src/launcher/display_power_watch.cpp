/*
 * Carries display power changes from the power worker to the user-interface thread through two
 * atomics. latest_ keeps only the newest verdict, notified_ allows one scheduler notification at a
 * time, and on_complete re-arms the object and applies the verdict.
 */
#include "launcher/display_power_watch.h"

std::optional<bool> display_dark_after(const PowerRecord& record) {
  // The unattended flag is checked first, so it wins over a resume or the on flag in the same
  // record.
  if (record.flags & power::state_unattended) return true;
  if ((record.message & power::resume) || (record.flags & power::state_on)) return false;
  return std::nullopt;
}

DisplayPowerWatch::DisplayPowerWatch(WindowHost& host) : host_(host), scheduler_(host.scheduler()) {
  scheduler_.set_active(*this);
}

DisplayPowerWatch::~DisplayPowerWatch() { scheduler_.cancel(*this); }

// Notifications that come before the user-interface thread has taken the
// last one only change what it will find.
void DisplayPowerWatch::on_record(const PowerRecord& record) {
  const std::optional<bool> dark = display_dark_after(record);
  if (!dark) return;
  latest_ = *dark ? kDark : kLit;
  if (!notified_.exchange(true)) scheduler_.notify(*this);
}

void DisplayPowerWatch::on_complete() {
  scheduler_.set_active(*this);
  // notified_ is cleared before latest_ is taken. A record that arrives in between then notifies
  // again rather than being lost, and the extra completion finds kNoChange.
  notified_ = false;
  const int latest = latest_.exchange(kNoChange);
  if (latest != kNoChange) host_.set_display_dark(latest == kDark);
}

void DisplayPowerWatch::do_cancel() {
  // This uses the same exchange as on_record, so the scheduler is notified at most once per
  // activation.
  if (!notified_.exchange(true)) scheduler_.notify(*this);
}

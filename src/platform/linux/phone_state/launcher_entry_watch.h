// The counts that running programs publish for their launcher icons: the
// Update signal of the launcher-entry interface, from any sender. Each
// sender's connection is watched, so that its counts go when it ends.
#pragma once
#include <map>
#include <string>

#include "platform/linux/phone_state/bus_connection.h"
#include "platform/phone_services.h"

namespace platform::phone_state {

class LauncherEntryWatch {
 public:
  LauncherEntryWatch(BusConnection& bus, PhoneServicesListener& listener);
  ~LauncherEntryWatch();
  LauncherEntryWatch(const LauncherEntryWatch&) = delete;
  LauncherEntryWatch& operator=(const LauncherEntryWatch&) = delete;

 private:
  void update(const SignalInfo& signal);
  void sender_changed(std::string sender, const std::string& owner);

  BusConnection& bus_;
  PhoneServicesListener& listener_;
  guint subscription_ = 0;
  std::map<std::string, guint> senders_;  // unique name -> its name watch
};

}  // namespace platform::phone_state

// PhoneStateBridge: keeps the registry's phone-state values true to the
// phone's own services. The modem gives the operator, the signal, the unread
// text messages and the missed calls; the power service the battery; the
// login service's lock and sleep become unattended power records (the lock
// of the launcher); the feedback service and the sound profile follow each
// other; running programs' icon counts become badges. A value is written
// only when it changes, and each change is announced (phone_state_changes.h).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "device/phone_counters.h"
#include "device/program_badges.h"
#include "platform/phone_services.h"

class PhoneStateBridge final : private platform::PhoneServicesListener {
 public:
  PhoneStateBridge();
  // Stops following the services, puts the plain sound store back and drops
  // the values that only hold while the bridge runs (badges, battery).
  ~PhoneStateBridge() override;
  PhoneStateBridge(const PhoneStateBridge&) = delete;
  PhoneStateBridge& operator=(const PhoneStateBridge&) = delete;

  // Starts following the services on their own thread and makes the sound
  // profile also set the feedback service's. False when no thread can start.
  bool start();

 private:
  class FeedbackSoundStore;

  void modem_changed(const platform::ModemStatus& modem) override;
  void battery_changed(const std::optional<platform::BatteryStatus>& battery) override;
  void session_event(platform::SessionEvent event) override;
  void profile_changed(const std::optional<std::string>& profile) override;
  void launcher_entry_updated(const platform::LauncherEntryUpdate& update) override;
  void launcher_entry_sender_gone(const std::string& sender) override;

  // From here on only the services' thread touches the state below.
  std::unique_ptr<platform::PhoneServices> services_;
  UnreadMessages unread_;
  uint32_t unread_written_ = 0;
  MissedCalls missed_;
  BadgeBook badges_;
  bool post_failed_ = false;  // logged once
};

// The operator text of the modem: its name, else its code; nothing (the
// screen's "no service" text) when it is not registered with a network.
std::optional<std::u16string> operator_of(const platform::ModemStatus& modem);
// The battery's percent, 255 when the system has no battery.
uint8_t battery_percent_of(const platform::BatteryStatus& battery);
// The sound profile of a feedback profile name, and back.
std::optional<int> profile_of_feedback(const std::string& name);
const char* feedback_of_profile(int profile);

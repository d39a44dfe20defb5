// The phone's own services as the platform reports them: the modem (network,
// signal, text messages, calls), the battery, the session's lock and sleep,
// the feedback profile, and the counts that running programs publish for
// their icons. Values come in the services' own terms; device/ maps them to
// the registry values the screens read. One thread of the platform's own
// watches the services and calls the listener on that thread.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Numbers of the modem service.
namespace modem {
// 3GPP registration states.
constexpr uint32_t registration_idle = 0;
constexpr uint32_t registration_home = 1;
constexpr uint32_t registration_searching = 2;
constexpr uint32_t registration_denied = 3;
constexpr uint32_t registration_unknown = 4;
constexpr uint32_t registration_roaming = 5;
constexpr uint32_t registration_home_sms_only = 6;
constexpr uint32_t registration_roaming_sms_only = 7;
constexpr uint32_t registration_emergency_only = 8;
constexpr uint32_t registration_home_csfb_not_preferred = 9;
constexpr uint32_t registration_roaming_csfb_not_preferred = 10;
// Text message states.
constexpr uint32_t sms_received = 3;
// Call states and directions.
constexpr int32_t call_ringing_in = 3;
constexpr int32_t call_active = 4;
constexpr int32_t call_waiting = 6;
constexpr int32_t call_terminated = 7;
constexpr int32_t call_incoming = 1;
}  // namespace modem

struct TextMessage {
  std::string path;  // the message's object, unique while the modem service runs
  uint32_t state = 0;
  bool operator==(const TextMessage&) const = default;
};

struct VoiceCall {
  std::string path;
  int32_t direction = 0;
  int32_t state = 0;
  bool operator==(const VoiceCall&) const = default;
};

// The first modem, or present = false when there is none (or no modem service).
struct ModemStatus {
  bool present = false;
  uint32_t registration = modem::registration_unknown;
  std::u16string operator_name;
  std::u16string operator_code;  // MCC and MNC
  uint32_t signal_percent = 0;
  std::vector<TextMessage> messages;
  std::vector<VoiceCall> calls;
  bool operator==(const ModemStatus&) const = default;
};

// Battery device kinds and states of the power service.
namespace battery {
constexpr uint32_t kind_battery = 2;
constexpr uint32_t state_empty = 3;
constexpr uint32_t state_fully_charged = 4;
}  // namespace battery

// The power service's summary of the system's batteries.
struct BatteryStatus {
  bool present = false;
  uint32_t kind = 0;
  uint32_t state = 0;
  double percentage = 0;
  bool operator==(const BatteryStatus&) const = default;
};

enum class SessionEvent { lock, unlock, sleep, wake };

// One count update a running program sent for its icon.
struct LauncherEntryUpdate {
  std::string sender;   // the program's connection: its counts go when it does
  std::string app_uri;  // "application://<desktop file id>"
  std::optional<int64_t> count;
  std::optional<bool> count_visible;
};

class PhoneServicesListener {
 public:
  virtual ~PhoneServicesListener() = default;
  virtual void modem_changed(const ModemStatus& modem) = 0;
  // Nothing while no power service runs.
  virtual void battery_changed(const std::optional<BatteryStatus>& battery) = 0;
  virtual void session_event(SessionEvent event) = 0;
  // The feedback profile ("full", "quiet", "silent" ...); nothing while no
  // feedback service runs.
  virtual void profile_changed(const std::optional<std::string>& profile) = 0;
  virtual void launcher_entry_updated(const LauncherEntryUpdate& update) = 0;
  virtual void launcher_entry_sender_gone(const std::string& sender) = 0;
};

class PhoneServices {
 public:
  // Stops the thread; no listener call runs after the destructor returns.
  virtual ~PhoneServices() = default;
  // Any thread: asks the feedback service to switch to `profile`. Dropped
  // while no feedback service runs.
  virtual void request_profile(const std::string& profile) = 0;
};

// Name of the thread that watches the services (as /proc shows it).
constexpr const char* phone_services_thread_name = "phone-state";

// Starts watching on a thread of its own. Each service is optional: one
// that is missing is reported as such and picked up when it appears.
std::unique_ptr<PhoneServices> start_phone_services(PhoneServicesListener& listener);

}  // namespace platform

/*
 * Implements the listener that the platform's phone services call on their own thread, turning
 * each report into registry values. Modem reports set the operator, the signal and the unread and
 * missed-call counts. Battery reports set or remove the percent, and session events post power
 * records. Profile reports and FeedbackSoundStore keep the registry's sound type and the feedback
 * profile in step, and badge updates go to the BadgeBook. Each handler announces a change only
 * when something was written.
 */
#include "device/phone_state_bridge.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "device/phone_state_changes.h"
#include "device/power_record.h"
#include "device/sound_profile.h"
#include "device/sound_store.h"
#include "device/state_keys.h"
#include "device/state_values.h"
#include "base/log.h"
#include "platform/battery.h"
#include "platform/power_queue.h"

namespace {

using namespace platform::modem;

bool registered(uint32_t registration) {
  // Only the registered statuses, at home or roaming in any of their variants, count as having a
  // network.
  switch (registration) {
    case registration_home:
    case registration_roaming:
    case registration_home_sms_only:
    case registration_roaming_sms_only:
    case registration_home_csfb_not_preferred:
    case registration_roaming_csfb_not_preferred: return true;
    default: return false;
  }
}

}  // namespace

std::optional<std::u16string> operator_of(const platform::ModemStatus& modem) {
  if (!modem.present || !registered(modem.registration)) return std::nullopt;
  if (!modem.operator_name.empty()) return modem.operator_name;
  if (!modem.operator_code.empty()) return modem.operator_code;
  return std::nullopt;
}

uint8_t battery_percent_of(const platform::BatteryStatus& battery) {
  if (!battery.present || battery.kind != platform::battery::kind_battery) return platform::battery_unknown;
  if (battery.state == platform::battery::state_fully_charged) return 100;
  if (battery.state == platform::battery::state_empty) return 0;
  if (!std::isfinite(battery.percentage)) return platform::battery_unknown;
  // NaN and infinity were caught above; clamping and then rounding maps 99.5 to 100 and -3 to 0.
  return static_cast<uint8_t>(std::lround(std::clamp(battery.percentage, 0.0, 100.0)));
}

std::optional<int> profile_of_feedback(const std::string& name) {
  if (name == "full") return profile_ring;
  if (name == "quiet") return profile_vibrate;
  if (name == "silent") return profile_silent;
  return std::nullopt;
}

const char* feedback_of_profile(int profile) {
  // Any profile other than ring or vibrate maps to "silent".
  return profile == profile_ring ? "full" : profile == profile_vibrate ? "quiet" : "silent";
}

// The registry's sound type that also switches the feedback service: what
// the profiles menu chooses reaches the phone's sounds.
class PhoneStateBridge::FeedbackSoundStore final : public SoundStore {
 public:
  explicit FeedbackSoundStore(platform::PhoneServices& services)
      : registry_(make_registry_sound_store()), services_(services) {}

  uint32_t sound_type() override { return registry_->sound_type(); }
  void set_sound_type(uint32_t type) override {
    registry_->set_sound_type(type);
    services_.request_profile(feedback_of_profile(profile_of_sound_type(type)));
  }

 private:
  std::shared_ptr<SoundStore> registry_;
  platform::PhoneServices& services_;
};

PhoneStateBridge::PhoneStateBridge() = default;

PhoneStateBridge::~PhoneStateBridge() {
  // There is nothing to undo when start never succeeded.
  if (!services_) return;
  // The sound store is restored before services_ is reset, because FeedbackSoundStore holds a
  // reference into the services.
  restore_sound_store();
  services_.reset();
  BadgeBook::clear();
  remove_state_value(state_keys::battery, state_keys::battery_percent);
}

bool PhoneStateBridge::start() {
  if (services_) return true;
  // Badges of programs that ran before cannot be told from live ones.
  BadgeBook::clear();
  // Seeding with the stored count lets the first modem report treat a zero in the registry as a
  // clear only when a nonzero count was there.
  unread_written_ = state_dword(state_keys::unread_sms, state_keys::count);
  try {
    // On failure services_ stays empty, so a later start() tries again and the sound store is left
    // as it was.
    services_ = platform::start_phone_services(*this);
  } catch (const std::system_error& error) {
    log() << "PhoneState: not started, " << error.what() << "\n";
    return false;
  }
  // Installed only after services_ exists, since the store keeps a reference to it.
  set_sound_store(std::make_shared<FeedbackSoundStore>(*services_));
  return true;
}

void PhoneStateBridge::modem_changed(const platform::ModemStatus& modem) {
  bool changed = false;
  if (const std::optional<std::u16string> name = operator_of(modem)) {
    changed = set_state_text(state_keys::machine_phone, state_keys::operator_name, *name);
  } else {
    changed = remove_state_value(state_keys::machine_phone, state_keys::operator_name);
  }
  // The write is placed left of || changed so it runs even when an earlier value already changed.
  changed = set_state_dword(state_keys::machine_phone, state_keys::signal_raw, modem.present ? modem.signal_percent : 0) ||
            changed;
  // Anyone may clear the count (the messages button does): what was there
  // then counts as read.
  const bool cleared = unread_written_ != 0 && state_dword(state_keys::unread_sms, state_keys::count) == 0;
  unread_written_ = unread_.update(modem, cleared);
  changed = set_state_dword(state_keys::unread_sms, state_keys::count, unread_written_) || changed;
  if (const uint32_t missed = missed_.newly_missed(modem)) {
    // New misses are added to the stored total rather than replacing it, so earlier misses stay
    // counted.
    const uint32_t total = state_dword(state_keys::user_phone, state_keys::missed_calls) + missed;
    changed = set_state_dword(state_keys::user_phone, state_keys::missed_calls, total) || changed;
  }
  if (changed) announce_phone_state_change();
}

void PhoneStateBridge::battery_changed(const std::optional<platform::BatteryStatus>& battery) {
  const bool changed = battery ? set_state_dword(state_keys::battery, state_keys::battery_percent,
                                                 battery_percent_of(*battery))
                               : remove_state_value(state_keys::battery, state_keys::battery_percent);
  if (changed) announce_phone_state_change();
}

// The launcher locks on an unattended record, as when the display goes
// dark; the same records reach a launcher of another process.
void PhoneStateBridge::session_event(platform::SessionEvent event) {
  using platform::SessionEvent;
  const bool away = event == SessionEvent::lock || event == SessionEvent::sleep;
  // Lock and sleep post an unattended transition; any other session event posts a resume to on.
  const PowerRecord record = away ? PowerRecord{power::transition, power::state_unattended, u"unattended"}
                                  : PowerRecord{power::resume, power::state_on, u"on"};
  std::string error;
  if (platform::post_power_record(platform::power_queue_name(), encode_power_record(record), error)) {
    post_failed_ = false;
  } else if (!post_failed_) {
    post_failed_ = true;
    log() << "PhoneState: power record not posted, " << error << "\n";
  }
}

void PhoneStateBridge::profile_changed(const std::optional<std::string>& profile) {
  // Without the feedback service the registry's value stays the store.
  if (!profile) return;
  const std::optional<int> chosen = profile_of_feedback(*profile);
  if (!chosen) {
    log() << "PhoneState: unknown feedback profile \"" << *profile << "\"\n";
    return;
  }
  std::shared_ptr<SoundStore> registry = make_registry_sound_store();
  // When the registry's sound type already maps to the chosen profile, nothing is written or
  // announced.
  if (profile_of_sound_type(registry->sound_type()) == *chosen) return;
  registry->set_sound_type(sound_type_of_profile(*chosen));
  announce_phone_state_change();
}

void PhoneStateBridge::launcher_entry_updated(const platform::LauncherEntryUpdate& update) {
  if (badges_.update(update)) announce_phone_state_change();
}

void PhoneStateBridge::launcher_entry_sender_gone(const std::string& sender) {
  if (badges_.sender_gone(sender)) announce_phone_state_change();
}

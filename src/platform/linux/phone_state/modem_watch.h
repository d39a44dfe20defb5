// The modem service: the first modem's network registration, operator and
// signal, its text messages and its voice calls, kept up to date from the
// service's object and property signals (no polling). Each change that
// alters the picture is reported as a whole ModemStatus.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/phone_state/service_watch.h"
#include "platform/phone_services.h"

namespace platform::phone_state {

class ModemWatch final : public ServiceWatch {
 public:
  ModemWatch(BusConnection& bus, PhoneServicesListener& listener);

 private:
  void appeared() override;
  void vanished() override;

  // Picks the first modem of the service and reads it whole.
  void load();
  void interfaces_added(GVariant* parameters);
  void interfaces_removed(GVariant* parameters);
  void properties_changed(const SignalInfo& signal);
  // One interface of the modem object.
  void apply_modem(const std::string& interface, GVariant* properties);
  void forget_interface(const std::string& interface);
  void sync_messages(const std::vector<std::string>& paths);
  void sync_calls(const std::vector<std::string>& paths);
  void add_message(const std::string& path);
  void add_call(const std::string& path);
  TextMessage* message(const std::string& path);
  VoiceCall* call(const std::string& path);
  // Tells the listener when the status differs from the last one told.
  void report();

  PhoneServicesListener& listener_;
  std::string modem_;  // object path of the modem followed, empty when none
  ModemStatus status_;
  std::optional<ModemStatus> reported_;
};

}  // namespace platform::phone_state

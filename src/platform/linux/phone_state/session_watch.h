// The login service: our session's lock and unlock requests and the
// system's sleep and wake.
#pragma once
#include <string>

#include "platform/linux/phone_state/service_watch.h"
#include "platform/phone_services.h"

namespace platform::phone_state {

class SessionWatch final : public ServiceWatch {
 public:
  SessionWatch(BusConnection& bus, PhoneServicesListener& listener);

 private:
  void appeared() override;
  void vanished() override { session_.clear(); }
  // $XDG_SESSION_ID's session, else the one this process belongs to.
  std::string find_session();

  PhoneServicesListener& listener_;
  std::string session_;  // object path of our session, empty when unknown
};

}  // namespace platform::phone_state

// The power service's display device: the one battery summary the system
// shows, followed through its property changes.
#pragma once
#include "platform/linux/phone_state/service_watch.h"
#include "platform/phone_services.h"

namespace platform::phone_state {

class BatteryWatch final : public ServiceWatch {
 public:
  BatteryWatch(BusConnection& bus, PhoneServicesListener& listener);

 private:
  void appeared() override;
  void vanished() override;
  void apply(GVariant* properties);

  PhoneServicesListener& listener_;
  BatteryStatus battery_;
};

}  // namespace platform::phone_state

// The feedback service's profile ("full", "quiet", "silent"): followed
// through its property changes and set on request.
#pragma once
#include <optional>
#include <string>

#include "platform/linux/phone_state/service_watch.h"
#include "platform/phone_services.h"

namespace platform::phone_state {

class FeedbackWatch final : public ServiceWatch {
 public:
  FeedbackWatch(BusConnection& bus, PhoneServicesListener& listener);
  // Nothing while the service is gone.
  void set_profile(const std::string& profile);

 private:
  void appeared() override;
  void vanished() override;
  void report(const std::optional<std::string>& profile);

  PhoneServicesListener& listener_;
};

}  // namespace platform::phone_state

#include "platform/linux/phone_state/service_watch.h"

#include "base/log.h"

namespace platform::phone_state {

ServiceWatch::ServiceWatch(BusConnection& bus, const char* name) : bus_(bus), name_(name) {
  // The first answer comes from the main loop, after the derived class is made.
  watch_ = bus_.watch_name(name, [this](const std::string& owner) { owner_changed(owner); });
}

ServiceWatch::~ServiceWatch() {
  for (guint id : subscriptions_) bus_.unsubscribe(id);
  bus_.unwatch_name(watch_);
}

void ServiceWatch::subscribe(const char* interface, const char* member, const char* path, SignalHandler handler) {
  subscriptions_.push_back(bus_.subscribe(name_, interface, member, path, std::move(handler)));
}

// A service missing from the start is only logged: the values it would
// write stay as they are until it comes.
void ServiceWatch::owner_changed(const std::string& owner) {
  if (owner == owner_) {
    if (!told_) log() << "PhoneState: " << name_ << " is not on the bus\n";
    told_ = true;
    return;
  }
  told_ = true;
  if (!owner_.empty()) {
    owner_.clear();
    log() << "PhoneState: " << name_ << " left the bus\n";
    vanished();
  }
  if (owner.empty()) return;
  owner_ = owner;
  log() << "PhoneState: " << name_ << " is on the bus\n";
  appeared();
}

}  // namespace platform::phone_state

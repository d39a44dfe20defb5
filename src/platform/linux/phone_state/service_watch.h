// The base of the watches of one service: its well-known name is followed
// on the bus, appeared() runs once the service has an owner (at start or
// later) and vanished() when an owner goes, each with one log line. A
// service that is missing at start is logged once and vanished() is not run.
#pragma once
#include <string>
#include <vector>

#include "platform/linux/phone_state/bus_connection.h"

namespace platform::phone_state {

class ServiceWatch {
 public:
  ServiceWatch(BusConnection& bus, const char* name);
  virtual ~ServiceWatch();
  ServiceWatch(const ServiceWatch&) = delete;
  ServiceWatch& operator=(const ServiceWatch&) = delete;

  bool running() const { return !owner_.empty(); }
  // The unique name of the service's connection, empty while it is gone.
  const std::string& owner() const { return owner_; }

 protected:
  virtual void appeared() = 0;
  virtual void vanished() = 0;
  // A subscription to the service's signals that ends with this watch.
  void subscribe(const char* interface, const char* member, const char* path, SignalHandler handler);

  BusConnection& bus_;
  const char* const name_;

 private:
  void owner_changed(const std::string& owner);

  guint watch_ = 0;
  std::vector<guint> subscriptions_;
  std::string owner_;
  bool told_ = false;  // the first state was logged
};

}  // namespace platform::phone_state

// The two counters the phone-state bridge keeps from the modem's messages
// and calls. Both are told the modem's whole state each time it changes.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/phone_services.h"

// Received text messages not yet read: read are the ones that were already
// there when the count was cleared (the user opened the messages).
class UnreadMessages {
 public:
  // The unread count for the modem's messages now. `cleared`: the count was
  // set to 0 since the last call, so every message known then is read.
  uint32_t update(const platform::ModemStatus& modem, bool cleared);

 private:
  std::set<std::string> known_;  // paths of the last call
  std::set<std::string> read_;
};

// Incoming calls that ended without being answered. A call counts when it is
// seen to end; one that was over before it was first seen does not.
class MissedCalls {
 public:
  // The number of calls that were missed since the last call.
  uint32_t newly_missed(const platform::ModemStatus& modem);

 private:
  struct Seen {
    bool answered = false;
    bool ended = false;
  };
  std::map<std::string, Seen> calls_;
};

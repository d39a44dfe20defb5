/*
 * Turns the modem's full message and call lists into counts. UnreadMessages remembers which
 * received messages were present at a clear, and MissedCalls remembers which calls it has seen
 * answered or ended, both keyed by object path.
 */
#include "device/phone_counters.h"

namespace {

using platform::modem::sms_received;

}  // namespace

uint32_t UnreadMessages::update(const platform::ModemStatus& modem, bool cleared) {
  if (cleared) read_.insert(known_.begin(), known_.end());
  // Without a modem the messages are only out of sight: their read marks stay.
  if (modem.present) {
    std::erase_if(read_, [&](const std::string& path) {
      for (const platform::TextMessage& message : modem.messages) {
        if (message.path == path) return false;
      }
      return true;
    });
  }
  known_.clear();
  uint32_t unread = 0;
  for (const platform::TextMessage& message : modem.messages) {
    if (message.state != sms_received) continue;
    known_.insert(message.path);
    // For example, with a and b received, then a clear, then c arriving: read holds a and b, so
    // the count is 1.
    if (!read_.contains(message.path)) ++unread;
  }
  return unread;
}

uint32_t MissedCalls::newly_missed(const platform::ModemStatus& modem) {
  using namespace platform::modem;
  uint32_t missed = 0;
  std::map<std::string, Seen> now;
  for (const platform::VoiceCall& call : modem.calls) {
    const bool ended = call.state == call_terminated;
    auto it = calls_.find(call.path);
    // A call first seen already terminated starts as ended, so it is never counted; calls absent
    // from the list are forgotten.
    Seen seen = it != calls_.end() ? it->second : Seen{false, ended};
    seen.answered = seen.answered || call.state == call_active;
    if (ended && !seen.ended) {
      seen.ended = true;
      if (call.direction == call_incoming && !seen.answered) ++missed;
    }
    now[call.path] = seen;
  }
  calls_ = std::move(now);
  return missed;
}

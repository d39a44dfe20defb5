/*
 * Turns launcher-entry Update signals from any sender into LauncherEntryUpdate reports that carry
 * the count and count-visible properties. The first signal from a sender starts a watch on its
 * name. When that name loses its owner, the watch ends and the listener is told the sender is
 * gone. The destructor cancels the subscription and every watch still held.
 */
#include "platform/linux/phone_state/launcher_entry_watch.h"

#include "base/log.h"
#include "platform/linux/phone_state/variant_values.h"

namespace platform::phone_state {
namespace {

// Bounds on what one session's programs can make us keep.
constexpr size_t senders_max = 64;
constexpr size_t app_uri_max = 512;

}  // namespace

LauncherEntryWatch::LauncherEntryWatch(BusConnection& bus, PhoneServicesListener& listener)
    : bus_(bus), listener_(listener) {
  subscription_ = bus_.subscribe(nullptr, "com.canonical.Unity.LauncherEntry", "Update", nullptr,
                                 [this](const SignalInfo& signal) { update(signal); });
}

LauncherEntryWatch::~LauncherEntryWatch() {
  bus_.unsubscribe(subscription_);
  for (const auto& [sender, watch] : senders_) bus_.unwatch_name(watch);
}

void LauncherEntryWatch::update(const SignalInfo& signal) {
  if (!signal.sender || !g_variant_is_of_type(signal.parameters, G_VARIANT_TYPE("(sa{sv})"))) return;
  const std::string sender = signal.sender;
  if (!senders_.contains(sender)) {
    // A new sender beyond senders_max gets no watch and no reports, while senders already known
    // keep being reported.
    if (senders_.size() >= senders_max) {
      log() << "PhoneState: launcher entry from " << sender << " ignored, too many programs\n";
      return;
    }
    // This handler also runs as soon as the owner is first known; sender_changed ignores any
    // non-empty owner.
    senders_[sender] = bus_.watch_name(sender.c_str(), [this, sender](const std::string& owner) {
      sender_changed(sender, owner);
    });
  }
  const gchar* app_uri = nullptr;
  GVariant* properties = nullptr;
  g_variant_get(signal.parameters, "(&s@a{sv})", &app_uri, &properties);
  // The "@" format gives a new reference, and owned releases it on every return, including the
  // early return for a long app_uri below.
  Variant owned(properties);
  LauncherEntryUpdate entry;
  entry.sender = sender;
  entry.app_uri = app_uri;
  if (entry.app_uri.size() > app_uri_max) return;
  for_each_property(properties, [&entry](const std::string& name, GVariant* value) {
    if (name == "count") entry.count = integer_value(value);
    if (name == "count-visible") entry.count_visible = bool_value(value);
  });
  listener_.launcher_entry_updated(entry);
}

// `sender` is a copy: the watch that holds the original ends here.
void LauncherEntryWatch::sender_changed(std::string sender, const std::string& owner) {
  // Only an empty owner, meaning the name lost its owner, ends the sender.
  if (!owner.empty()) return;
  auto it = senders_.find(sender);
  if (it == senders_.end()) return;
  bus_.unwatch_name(it->second);
  senders_.erase(it);
  listener_.launcher_entry_sender_gone(sender);
}

}  // namespace platform::phone_state

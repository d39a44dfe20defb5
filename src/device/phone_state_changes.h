// Word from the phone-state bridge that it changed the values in the
// registry, so that the screen shows them at once instead of at its next
// refresh. One observer at a time.
#pragma once
#include <functional>

// Null removes the observer; once this returns, the old one is not running
// and will not be called again.
void set_phone_state_observer(std::function<void()> observer);
// The bridge's thread: calls the observer, which must only hand the news on.
void announce_phone_state_change();

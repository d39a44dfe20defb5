// Requests from outside to end the program: SIGTERM (a session ending),
// SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal going away). Once
// watched, none of them ends the process in the middle of its work: each one
// becomes a call of the current action on a thread of its own, which asks
// the program to stop in order (the window host quits its loop).
#pragma once
#include <functional>

namespace platform {

// Starts watching; from then on the three signals no longer end the process
// at once. Idempotent.
void watch_end_requests();

// The action run for each request (any thread; keep it short and
// thread-safe). A request that came while there was no action runs the
// action as soon as one is set. An empty action unsets it.
void set_end_request_action(std::function<void()> action);

// True once a request has come.
bool end_requested();

}  // namespace platform

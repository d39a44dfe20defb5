// The user-interface thread's event queue: input and window events, timer
// ticks, and wake-ups posted from any thread. The window host reads it; the
// active-object scheduler posts to it and sets its timer.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// wait_up_to without a time limit.
inline constexpr uint32_t kWaitForever = UINT32_MAX;

// Periodic timers, one of each.
enum class TimerId : uint32_t { frame = 1, scheduler = 2 };

// Wake-ups posted to the user-interface thread.
enum class WakeKind : uint32_t {
  actives = 1,       // completed active objects are waiting
  command_line = 2,  // a handed-over command line is waiting
};

enum class EventType : uint8_t {
  quit,             // end the loop
  close_requested,  // the user asked to close the window
  activated,
  deactivated,
  exposed,          // the window's pixels were lost and must be drawn again
  display_changed,  // screen size, orientation or density may have changed
  pointer_down,     // primary button or touch
  pointer_up,
  pointer_move,
  key_down,
  key_up,
  text,             // typed characters
  timer,
  wake,
};

struct Event {
  EventType type = EventType::quit;
  uint32_t time = 0;         // milliseconds, on the queue's clock
  int32_t x = 0, y = 0;      // pointer events, client coordinates
  uint32_t virtual_key = 0;  // key events (virtual_keys.h numbering; 0 for keys without one)
  bool repeat = false;       // key_down: the key was already down
  std::u16string text;       // text events
  TimerId timer = TimerId::frame;
  WakeKind wake = WakeKind::actives;
};

class EventQueue {
 public:
  virtual ~EventQueue() = default;
  // Milliseconds on the queue's clock (wraps at 32 bits).
  virtual uint32_t now() = 0;
  // Any thread: queue one wake event of this kind.
  virtual void post(WakeKind kind) = 0;
  // Queue the quit event.
  virtual void post_quit() = 0;
  // User-interface thread: block until a wake event of this kind is queued and
  // remove it, leaving every other event queued. False once a quit is queued.
  virtual bool wait_for(WakeKind kind) = 0;
  // (Re)start a periodic timer; kill_timer also drops its ticks still queued.
  virtual void set_timer(TimerId id, uint32_t milliseconds) = 0;
  virtual void kill_timer(TimerId id) = 0;
  // Take the next event without blocking; false when the queue is empty.
  virtual bool poll(Event& event) = 0;
  // Block until an event arrives and take it.
  virtual void wait(Event& event) = 0;
  // Block until an event arrives (true, taken) or `milliseconds` have passed
  // (false). Timers that come due meanwhile arrive as events.
  virtual bool wait_up_to(Event& event, uint32_t milliseconds) = 0;
  virtual void sleep(uint32_t milliseconds) = 0;
};

}  // namespace platform

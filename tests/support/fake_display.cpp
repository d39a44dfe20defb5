#include "support/fake_display.h"

#include <algorithm>

using platform::Event;
using platform::EventType;

FakeDisplay::FakeDisplay() {
  screen = DisplayInfo{480, 800, 0, 0, 480, 800, 0, 96};
}

void FakeDisplay::push(const Event& event) {
  std::lock_guard lock(mutex_);
  events_.push_back(event);
  changed_.notify_all();
}

void FakeDisplay::advance(uint32_t milliseconds) {
  std::lock_guard lock(mutex_);
  uint32_t target = clock_ + milliseconds;
  // Step from one due time to the next so that ticks queue in due order.
  for (;;) {
    std::optional<uint32_t> next;
    for (auto& [id, state] : timers_) {
      if (int32_t(state.next_due - target) <= 0 && (!next || int32_t(state.next_due - *next) < 0)) next = state.next_due;
    }
    if (!next) break;
    clock_ = *next;
    fire_due_timers();
  }
  clock_ = target;
}

void FakeDisplay::fire_due_timers() {
  for (auto& [id, state] : timers_) {
    if (int32_t(state.next_due - clock_) > 0) continue;
    Event tick;
    tick.type = EventType::timer;
    tick.timer = id;
    tick.time = clock_;
    // A timer tick is never queued twice, like the platform's.
    bool pending = std::any_of(events_.begin(), events_.end(),
                               [&](const Event& e) { return e.type == EventType::timer && e.timer == id; });
    if (!pending) events_.push_back(tick);
    state.next_due = clock_ + std::max<uint32_t>(state.interval, 1);
  }
  changed_.notify_all();
}

size_t FakeDisplay::queued() const {
  std::lock_guard lock(mutex_);
  return events_.size();
}

std::optional<uint32_t> FakeDisplay::timer_interval(platform::TimerId id) const {
  std::lock_guard lock(mutex_);
  auto it = timers_.find(id);
  if (it == timers_.end()) return std::nullopt;
  return it->second.interval;
}

uint32_t FakeDisplay::now() {
  std::lock_guard lock(mutex_);
  return clock_;
}

void FakeDisplay::post(platform::WakeKind kind) {
  Event wake;
  wake.type = EventType::wake;
  wake.wake = kind;
  push(wake);
}

void FakeDisplay::post_quit() { push(Event{}); }

bool FakeDisplay::wait_for(platform::WakeKind kind) {
  std::unique_lock lock(mutex_);
  for (;;) {
    for (auto it = events_.begin(); it != events_.end(); ++it) {
      if (it->type == EventType::quit) return false;
      if (it->type == EventType::wake && it->wake == kind) {
        events_.erase(it);
        return true;
      }
    }
    changed_.wait(lock);
  }
}

void FakeDisplay::set_timer(platform::TimerId id, uint32_t milliseconds) {
  kill_timer(id);
  std::lock_guard lock(mutex_);
  timers_[id] = TimerState{milliseconds, clock_ + milliseconds};
}

void FakeDisplay::kill_timer(platform::TimerId id) {
  std::lock_guard lock(mutex_);
  timers_.erase(id);
  std::erase_if(events_, [&](const Event& e) { return e.type == EventType::timer && e.timer == id; });
}

bool FakeDisplay::poll(Event& event) {
  std::lock_guard lock(mutex_);
  if (events_.empty()) return false;
  event = events_.front();
  events_.pop_front();
  return true;
}

void FakeDisplay::wait(Event& event) {
  for (;;) {
    if (poll(event)) return;
    std::optional<uint32_t> next;
    {
      std::unique_lock lock(mutex_);
      for (auto& [id, state] : timers_) {
        uint32_t in = state.next_due - clock_;
        if (!next || in < *next) next = in;
      }
      if (!next) {
        changed_.wait(lock, [&] { return !events_.empty(); });
        continue;
      }
    }
    advance(*next);
  }
}

void FakeDisplay::place_window(const platform::Rect& rect, bool full_screen) { placements.emplace_back(rect, full_screen); }

bool FakeDisplay::open_direct(int32_t orientation, platform::DirectDisplayInfo& out) {
  ++direct_opens;
  if (direct_fails) return false;
  out = platform::DirectDisplayInfo{screen.screen_width, screen.screen_height, orientation};
  return true;
}

bool FakeDisplay::begin_frame(int32_t width, int32_t height, platform::FrameBuffer& out) {
  if (width <= 0 || height <= 0) return false;
  pixels_.assign(size_t(width) * size_t(height), 0);
  last_frame_size = platform::Rect{0, 0, width, height};
  out = platform::FrameBuffer{pixels_.data(), width, height, width * 2};
  return true;
}

std::vector<uint16_t> FakeDisplay::capture_screen(int32_t width, int32_t height) {
  return std::vector<uint16_t>(size_t(width) * size_t(height), capture_value);
}

void FakeDisplay::grab_keyboard(bool on) {
  keyboard_grabbed = on;
  keyboard_grab_calls.push_back(on);
}

void FakeDisplay::show_input_panel(bool up) {
  panel_requests.push_back(up);
  if (panel) panel->up = up;
}

void FakeDisplay::message_box(const std::u16string& caption, const std::u16string& text) {
  messages.push_back(caption + u": " + text);
}

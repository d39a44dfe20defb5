/*
 * Gives the fake display its blocking waits and window calls on top of a virtual event queue.
 * Rather than sleeping, a wait moves the virtual clock straight to the next timer, so timer-driven
 * code runs with no real delay. It blocks in real time only when nothing is queued and no timer is
 * set. Window requests are kept in public fields for tests to check, and frames are drawn into an
 * in-memory buffer of 16-bit pixels.
 */
#include "support/fake_display.h"

#include <algorithm>

using platform::Event;

FakeDisplay::FakeDisplay() {
  screen = DisplayInfo{480, 800, 0, 0, 480, 800, 0, 96};
}

void FakeDisplay::wait(Event& event) {
  while (!queue_.poll(event)) {
    if (std::optional<uint32_t> next = queue_.next_timer()) {
      queue_.advance(*next);
    } else {
      queue_.wait_until_queued();
    }
  }
}

bool FakeDisplay::wait_up_to(Event& event, uint32_t milliseconds) {
  timed_waits.push_back(milliseconds);
  if (queue_.poll(event)) return true;
  std::optional<uint32_t> next = queue_.next_timer();
  // With no timer set, a wait without limit blocks until another thread posts instead of moving
  // the clock by kWaitForever.
  if (!next && milliseconds == platform::kWaitForever) {
    wait(event);
    return true;
  }
  // Moves the clock at most to the next timer. For a timer 30 ms away and a limit of 100, the
  // clock moves 30 and poll finds the tick; with the limit at 10, it moves 10 and poll may find
  // nothing.
  queue_.advance(next ? std::min(*next, milliseconds) : milliseconds);
  return queue_.poll(event);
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
  // Each frame starts from zeroed pixels. The stride is width * 2 bytes, two bytes for each 16-bit
  // pixel.
  pixels_.assign(size_t(width) * size_t(height), 0);
  last_frame_size = platform::Rect{0, 0, width, height};
  out = platform::FrameBuffer{pixels_.data(), width, height, width * 2};
  return true;
}

std::vector<uint16_t> FakeDisplay::capture_screen(int32_t width, int32_t height) {
  // A uniform picture of capture_value, so a test can recognise captured pixels.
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

// An in-memory Display for tests of the window host and the active-object
// scheduler: a virtual clock, a thread-safe event queue, timers that fire as
// the clock advances, and a record of what was asked of the window.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/virtual_event_queue.h"
#include "platform/display.h"

class FakeDisplay : public platform::Display {
 public:
  FakeDisplay();

  // Test side.
  void push(const platform::Event& event) { queue_.push(event); }
  // Moves the clock and queues a tick of every timer that came due, in due order.
  void advance(uint32_t milliseconds) { queue_.advance(milliseconds); }
  size_t queued() const { return queue_.size(); }
  // None while the timer is killed.
  std::optional<uint32_t> timer_interval(platform::TimerId id) const { return queue_.timer_interval(id); }

  DisplayInfo screen;
  std::u16string type = u"Linux";
  bool direct_fails = false;
  std::optional<platform::InputPanelState> panel;
  std::vector<std::pair<platform::Rect, bool>> placements;
  int direct_opens = 0;
  int direct_closes = 0;
  int frames = 0;                 // end_frame calls
  std::vector<uint32_t> timed_waits;
  platform::Rect last_frame_size;  // width and height of the last frame begun
  bool keyboard_grabbed = false;
  std::vector<bool> keyboard_grab_calls;
  bool pointer_captured = false;
  std::optional<platform::Rect> text_rect;
  std::vector<bool> panel_requests;
  std::vector<std::u16string> messages;
  int front_requests = 0;
  uint16_t capture_value = 0x1234;
  bool seen = false;  // on_screen(): message boxes are drawn in the frames

  // platform::EventQueue
  uint32_t now() override { return queue_.now(); }
  void post(platform::WakeKind kind) override { queue_.post(kind); }
  void post_quit() override { queue_.post_quit(); }
  bool wait_for(platform::WakeKind kind) override { return queue_.wait_for(kind); }
  void set_timer(platform::TimerId id, uint32_t milliseconds) override { queue_.set_timer(id, milliseconds); }
  void kill_timer(platform::TimerId id) override { queue_.kill_timer(id); }
  bool poll(platform::Event& event) override { return queue_.poll(event); }
  // With nothing queued: advances the clock to the next timer; with no timer
  // either, blocks until another thread posts.
  void wait(platform::Event& event) override;
  // The same, moving the clock on by at most `milliseconds`; each call's
  // time limit is kept in `timed_waits`.
  bool wait_up_to(platform::Event& event, uint32_t milliseconds) override;
  void sleep(uint32_t milliseconds) override { advance(milliseconds); }

  // platform::Display
  DisplayInfo read_display_info() override { return screen; }
  std::u16string platform_type() override { return type; }
  void place_window(const platform::Rect& rect, bool full_screen) override;
  void bring_to_front() override { ++front_requests; }
  bool open_direct(int32_t orientation, platform::DirectDisplayInfo& out) override;
  void close_direct() override { ++direct_closes; }
  bool begin_frame(int32_t width, int32_t height, platform::FrameBuffer& out) override;
  void end_frame() override { ++frames; }
  std::vector<uint16_t> capture_screen(int32_t width, int32_t height) override;
  void capture_pointer(bool on) override { pointer_captured = on; }
  void grab_keyboard(bool on) override;
  void set_text_input_rect(const platform::Rect& rect) override { text_rect = rect; }
  std::optional<platform::InputPanelState> input_panel() override { return panel; }
  void show_input_panel(bool up) override;
  bool on_screen() override { return seen; }
  void message_box(const std::u16string& caption, const std::u16string& text) override;

 private:
  VirtualEventQueue queue_{1000};
  std::vector<uint16_t> pixels_;
};

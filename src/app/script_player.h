// Plays an input script (script.h) through the window host: a Display that
// passes frames and window services to the real one but runs its own event
// queue on a virtual clock. Each frame boundary (the direct-mode loop's sleep,
// or a wait with nothing queued) moves the clock by one frame, fires the due
// timers and queues the script's input for that frame; the user's own input
// is ignored, screen changes (rotation, size) pass. At the script's end it writes the final screenshot and quits.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/program_options.h"
#include "app/script.h"
#include "app/virtual_event_queue.h"
#include "gfx/point.h"
#include "platform/display.h"

class ScriptPlayer : public platform::Display {
 public:
  ScriptPlayer(std::unique_ptr<platform::Display> inner, std::vector<ScriptStep> steps, std::string final_screenshot);

  // Finds the centre of an element of the top form by its name, in client
  // pixels; the application sets it (tap_element, hold_element).
  using ElementLocator = std::function<std::optional<Point>(const std::u16string& name)>;
  void set_element_locator(ElementLocator locator) { locate_ = std::move(locator); }

  uint32_t frame() const { return frame_; }
  bool finished() const { return finished_; }

  // platform::EventQueue, on the virtual clock.
  uint32_t now() override { return queue_.now(); }
  void post(platform::WakeKind kind) override { queue_.post(kind); }
  void post_quit() override { queue_.post_quit(); }
  bool wait_for(platform::WakeKind kind) override { return queue_.wait_for(kind); }
  void set_timer(platform::TimerId id, uint32_t milliseconds) override { queue_.set_timer(id, milliseconds); }
  void kill_timer(platform::TimerId id) override { queue_.kill_timer(id); }
  bool poll(platform::Event& event) override;
  void wait(platform::Event& event) override;
  // One frame boundary, whatever the time asked for: the clock counts frames.
  bool wait_up_to(platform::Event& event, uint32_t milliseconds) override;
  void sleep(uint32_t milliseconds) override;

  // platform::Display, passed on (message boxes go to stderr only: nobody
  // clicks them).
  DisplayInfo read_display_info() override { return inner_->read_display_info(); }
  std::u16string platform_type() override { return inner_->platform_type(); }
  void place_window(const platform::Rect& rect, bool full_screen) override { inner_->place_window(rect, full_screen); }
  void bring_to_front() override { inner_->bring_to_front(); }
  bool open_direct(int32_t orientation, platform::DirectDisplayInfo& out) override {
    return inner_->open_direct(orientation, out);
  }
  void close_direct() override { inner_->close_direct(); }
  bool begin_frame(int32_t width, int32_t height, platform::FrameBuffer& out) override;
  void end_frame() override;
  std::vector<uint16_t> capture_screen(int32_t width, int32_t height) override {
    return inner_->capture_screen(width, height);
  }
  void capture_pointer(bool on) override { inner_->capture_pointer(on); }
  void grab_keyboard(bool on) override { inner_->grab_keyboard(on); }
  void set_text_input_rect(const platform::Rect& rect) override { inner_->set_text_input_rect(rect); }
  std::optional<platform::InputPanelState> input_panel() override { return inner_->input_panel(); }
  void show_input_panel(bool up) override { inner_->show_input_panel(up); }
  bool on_screen() override { return false; }
  void message_box(const std::u16string& caption, const std::u16string& text) override;

 private:
  struct Timed {
    uint32_t frame;
    platform::Event event;
  };
  void start_if_needed();
  void next_frame();
  void run_steps();
  void queue_input(platform::EventType type, int32_t x, int32_t y, uint32_t virtual_key = 0);
  void press(int32_t x, int32_t y, uint32_t frames);
  // The centre of the named element; ends the script with a message when the
  // top form has no such element.
  std::optional<Point> element_centre(const ScriptStep& step);
  void later(uint32_t frames, platform::EventType type, int32_t x, int32_t y, uint32_t virtual_key = 0);
  bool picture_changed();
  void write_screenshot(const std::string& path);
  void pump_inner();

  std::unique_ptr<platform::Display> inner_;
  std::vector<ScriptStep> steps_;
  ElementLocator locate_;
  std::string final_screenshot_;

  VirtualEventQueue queue_;
  bool started_ = false;
  bool finished_ = false;
  uint32_t frame_ = 0;
  uint32_t frame_ms_ = 40;
  size_t next_step_ = 0;
  uint32_t resume_frame_ = 0;  // the next line runs in this frame
  std::vector<Timed> pending_;  // input due in later frames
  bool settling_ = false;
  uint32_t settle_end_ = 0;
  int still_frames_ = 0;
  bool end_reached_ = false;
  uint32_t end_frame_ = 0;

  platform::FrameBuffer drawing_;  // the frame being drawn
  bool drawing_active_ = false;
  std::vector<uint16_t> picture_;  // the last frame shown, rows without padding
  int32_t picture_width_ = 0;
  int32_t picture_height_ = 0;
  uint64_t picture_serial_ = 0;   // frames shown
  uint64_t checked_serial_ = 0;   // frames shown at the last settle check
  std::vector<uint16_t> checked_picture_;
};

// The display the program runs on: the SDL display, wrapped by a script
// player for --script (or for --screenshot alone, which waits until the start
// screen has settled). Null, with the reason in `error`, when the script
// cannot be read or no display opens.
std::unique_ptr<platform::Display> open_program_display(const ProgramOptions& options, std::string& error);

// The window and the screen as the window host sees them: one window showing
// 16-bit RGB565 frames, its placement, input routing services, and the event
// queue it feeds.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display_info.h"
#include "platform/event_queue.h"

namespace platform {

// Half-open rectangle in screen (or client) pixels.
struct Rect {
  int32_t x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A frame being drawn: RGB565 pixels, `pitch` bytes per row.
struct FrameBuffer {
  uint16_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;
};

// What the direct (full-screen frame buffer) display reports when it opens.
struct DirectDisplayInfo {
  int32_t width = 0;
  int32_t height = 0;
  int32_t orientation = 0;
};

// The on-screen keyboard.
struct InputPanelState {
  bool up = false;
  int32_t visible_bottom = 0;  // bottom of the screen area it leaves visible
};

class Display : public EventQueue {
 public:
  // The screen as it is now (client area = whole screen).
  virtual DisplayInfo read_display_info() = 0;
  // A text naming the kind of device ("smartphone" for phones without a touch screen).
  virtual std::u16string platform_type() = 0;

  // Covers the screen rectangle with the window; `full_screen` hides the
  // desktop's own bars.
  virtual void place_window(const Rect& rect, bool full_screen) = 0;
  virtual void bring_to_front() = 0;

  // The direct display: frames of the whole screen. False when it cannot be made.
  virtual bool open_direct(int32_t orientation, DirectDisplayInfo& out) = 0;
  virtual void close_direct() = 0;
  // Starts a frame of the given size; the pixels are valid until end_frame,
  // which shows them. False (and no end_frame) when no frame can be drawn.
  virtual bool begin_frame(int32_t width, int32_t height, FrameBuffer& out) = 0;
  virtual void end_frame() = 0;
  // What the screen shows now, `width` x `height` RGB565 pixels from the
  // window's top-left corner; black where nothing can be read.
  virtual std::vector<uint16_t> capture_screen(int32_t width, int32_t height) = 0;

  // Keep pointer events coming while the button is held outside the window.
  virtual void capture_pointer(bool on) = 0;
  // Take every key for this window.
  virtual void grab_keyboard(bool on) = 0;
  // Where typed text is being edited, in client coordinates (for input methods).
  virtual void set_text_input_rect(const Rect& rect) = 0;
  // No value when the panel's state cannot be read.
  virtual std::optional<InputPanelState> input_panel() = 0;
  virtual void show_input_panel(bool up) = 0;

  // True when frames reach a screen that someone sees (false headless).
  virtual bool on_screen() = 0;
  // The message as text outside the window (stderr). The window host draws
  // the box itself in the window when that is on a screen.
  virtual void message_box(const std::u16string& caption, const std::u16string& text) = 0;
};

struct DisplayOptions {
  int32_t width = 480;   // the emulated screen, unless full_screen
  int32_t height = 800;
  int32_t dpi = 96;
  bool dpi_given = false;    // `dpi` also overrides the real screen's density
  bool full_screen = false;  // use the real screen
  std::u16string title;
};

// The SDL display (the program's window). Null, with a log line and a message
// on stderr, when no video driver works.
std::unique_ptr<Display> open_display(const DisplayOptions& options);

}  // namespace platform

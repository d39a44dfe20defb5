// The program's window on SDL2: frames on the window's surface on X11 (only
// kept where no screen shows them), through shared-memory buffers of our own
// on Wayland (so that no GL stack is kept), or through an RGB565 streaming
// texture of SDL's renderer on other drivers; input and window events, and
// cross-thread wake-ups as SDL events. Timers are kept here and come due in poll and the waits (no
// timer thread), so a waiting program sleeps until input, a wake-up or its
// next timer.
// Without --fullscreen the window is an emulated phone screen of the given
// size, and window-mode placement shows the client area inside it; with it,
// direct mode is a full-screen window and window mode a normal window placed
// on the client rectangle.
#pragma once
#include <SDL.h>

#include <array>
#include <memory>

#include "platform/display.h"
#include "platform/linux/wayland/frame_placement.h"
#include "platform/linux/wayland/wayland_output.h"

namespace platform {
class KeyboardGuard;
}

namespace platform::wayland {
class ShmPresenter;
}

namespace platform::sdl {

class WindowSurfacePresenter;

class SdlDisplay : public Display {
 public:
  // Null when SDL has no working video driver, or a display is open already.
  static std::unique_ptr<SdlDisplay> open(const DisplayOptions& options);
  ~SdlDisplay() override;

  uint32_t now() override;
  void post(WakeKind kind) override;
  void post_quit() override;
  bool wait_for(WakeKind kind) override;
  void set_timer(TimerId id, uint32_t milliseconds) override;
  void kill_timer(TimerId id) override;
  bool poll(Event& event) override;
  void wait(Event& event) override;
  bool wait_up_to(Event& event, uint32_t milliseconds) override;
  void sleep(uint32_t milliseconds) override;

  DisplayInfo read_display_info() override;
  std::u16string platform_type() override { return u"Linux"; }
  void place_window(const Rect& rect, bool full_screen) override;
  void bring_to_front() override;
  bool open_direct(int32_t orientation, DirectDisplayInfo& out) override;
  void close_direct() override {}
  bool begin_frame(int32_t width, int32_t height, FrameBuffer& out) override;
  void end_frame() override;
  std::vector<uint16_t> capture_screen(int32_t width, int32_t height) override;
  void capture_pointer(bool on) override;
  void grab_keyboard(bool on) override;
  void set_text_input_rect(const Rect& rect) override;
  std::optional<InputPanelState> input_panel() override;
  void show_input_panel(bool up) override;
  bool on_screen() override { return !headless(); }
  void message_box(const std::u16string& caption, const std::u16string& text) override;

  SDL_Window* window() const { return window_; }

 private:
  // A periodic timer of the user-interface thread.
  struct TimerSlot {
    bool running = false;
    uint32_t interval = 0;  // milliseconds
    uint32_t due = 0;       // on SDL's tick count
  };

  explicit SdlDisplay(const DisplayOptions& options);
  bool create();
  // Frames on the window's surface where the driver has one of its own
  // (window_surface_presenter.h); false on other drivers or when it cannot start.
  bool start_surface_presenter(const char* driver);
  // SDL's renderer and texture path; false when no renderer can be made.
  bool start_renderer();
  // The screen frames are laid out on, scaled to the window.
  void set_canvas(int32_t width, int32_t height);
  // Our own Wayland presenter on SDL's surface (sdl_display_shm.cpp); false
  // when it cannot start.
  bool start_presenter();
  // On Wayland, a window without OpenGL (vulkan_surface_entry.c); null, and
  // logged, when it cannot be made.
  SDL_Window* create_surface_window(const char* title, int width, int height, Uint32 flags);
  bool begin_presented_frame(int32_t width, int32_t height, FrameBuffer& out);
  wayland::FrameGeometry frame_geometry() const;
  // A pointer position in window points as a position on the canvas.
  void to_canvas(int32_t& x, int32_t& y) const;
  bool translate(const SDL_Event& sdl, Event& out);
  // A pointer position of the window as a client position.
  void set_pointer(Event& out, int32_t x, int32_t y) const;
  // Reads the compositor's description of the screen again (Wayland only).
  void read_output();
  void activate_own_window();
  bool headless() const;
  void wake_waiter();
  // The tick of the timer due first, if one is due.
  bool take_due_timer(Event& out);
  // Milliseconds until the next timer is due (0 when one is); kWaitForever without timers.
  uint32_t until_next_timer() const;
  // Sleeps until an event may be there or `milliseconds` have passed; true
  // with the event taken (the native wait takes it).
  bool block(uint32_t milliseconds, Event& event);

  DisplayOptions options_;
  bool wayland_ = false;                        // on SDL's Wayland driver
  std::optional<wayland::OutputFacts> output_;  // the screen as the compositor last described it
  DisplayInfo logged_screen_;                   // the real screen as last logged
  SDL_Window* window_ = nullptr;
  // Frames on Wayland, else on the window's surface; when both are null,
  // SDL's renderer shows them.
  std::unique_ptr<wayland::ShmPresenter> presenter_;
  std::unique_ptr<WindowSurfacePresenter> surface_presenter_;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int32_t texture_width_ = 0;
  int32_t texture_height_ = 0;
  bool locked_ = false;
  bool shown_ = false;
  Uint32 first_event_ = 0;  // wake (actives), wake (command line), timer
  Rect target_;              // where frames go, in logical (screen) pixels
  int32_t canvas_width_ = 0;  // the logical screen, scaled to fit the window
  int32_t canvas_height_ = 0;
  int32_t origin_x_ = 0;     // subtracted from pointer positions
  int32_t origin_y_ = 0;
  std::array<TimerSlot, 3> timers_;
  // Drivers that cannot block until an event arrives (offscreen, KMS/DRM) wait
  // on an event counter instead, written by our own events from any thread,
  // and look for input every few milliseconds where input can come. A
  // request to end (SIGTERM and the like) posts a quit, which also ends that
  // wait.
  bool native_wait_ = false;
  bool looks_for_input_ = false;
  int wake_fd_ = -1;
  // While the keyboard is taken on X11: a grab that outlives focus changes.
  std::unique_ptr<KeyboardGuard> keyboard_guard_;
};

}  // namespace platform::sdl

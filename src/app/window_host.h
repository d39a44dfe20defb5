// The window host: the one window, its event loop and frame pacing, and the
// two ways frames reach the screen. Direct mode draws full-screen frames
// whenever the queue is empty (then sleeps 10 ms); window mode, also used
// while a text field is edited, draws on a 40 ms timer into the client area
// between the task bar and the menu bar or input panel. When nothing moves,
// is held or waits to be drawn, frames rest: the loop sleeps until an event
// (input, a timer, completed work) or until the screen may change by itself
// (the client's quiet time). Events become calls on the HostClient (the
// application). Everything runs on the user-interface thread except
// post_command_line and ActiveScheduler::notify.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/active.h"
#include "app/host_client.h"
#include "app/singleton.h"
#include "input/text_input_element.h"
#include "app/text_overlay.h"
#include "app/timer.h"
#include "platform/display.h"

class MessageBox;

class WindowHost {
 public:
  // Takes the display (window already made) and starts the 40 ms frame
  // timer. A second window host throws "Singleton is already instantiated".
  WindowHost(std::u16string name, HostClient& client, std::unique_ptr<platform::Display> display);
  // Throws when active objects are still active.
  ~WindowHost() noexcept(false);
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // The one window host; throws when there is none.
  static WindowHost& instance();

  const std::u16string& name() const { return name_; }
  // "SkinnerClass_" + name: also names the single-instance lock.
  const std::u16string& window_class_name() const { return class_name_; }
  ActiveScheduler& scheduler() { return scheduler_; }
  platform::Display& display() { return *display_; }

  DisplayInfo client_info();
  void use_direct_mode(int32_t orientation);
  void use_window_mode(bool show_taskbar);
  void grab_hardware_keys(bool on);
  // Raises the window; it is to be seen, so frames are drawn again.
  void bring_to_front();
  // Frames stop until the next input (the launcher started a program),
  // after one more frame that shows the screen as it is now (a released
  // button drawn released). Timers and active objects keep running. When no
  // other window has taken the focus within idle_grace_seconds, the started
  // program showed nothing over the launcher: frames start again.
  void idle_until_input();
  static constexpr double idle_grace_seconds = 1.5;
  // The display went dark (the device is unattended) or lit again: no frame
  // is drawn while it is dark, and input lights it. The client hears of each
  // change; the first frame afterwards is drawn whole.
  void set_display_dark(bool dark);
  // Focus arrives at `element` (or leaves with null): window-mode pacing while
  // a field is edited, the input panel, and with `create` an edit overlay.
  void set_text_input(TextInputElement* element, bool create);
  void move_text_input(TextInputElement* element);
  TextInputElement* text_input() const { return text_input_; }
  // Re-reads the screen; tells the client when size, orientation or density changed.
  void resolution_changed();
  // Any thread: a later launch's command line ("%CommandLineEmpty%" for an
  // empty one). One wake-up per arrival; the newest waiting line is handled first.
  void post_command_line(const std::u16string& text);
  void quit() { display_->post_quit(); }
  // A modal message captioned with the name: logged and written outside the
  // window, and drawn in the window until answered when that is on a screen.
  // Wake-ups and scheduler ticks wait until then; a quit ends it and the loop.
  void message_box(const std::u16string& text);

  // The loop: returns once the quit event is read.
  void run();
  // One event as the window procedure handles it.
  void dispatch(const platform::Event& event);

  bool has_direct_display() const { return direct_; }
  bool window_mode() const { return window_mode_; }
  bool idle() const { return idle_; }
  bool display_dark() const { return dark_; }
  bool inactive() const { return inactive_; }
  uint32_t input_panel_preference() const { return sip_preference_; }
  const TextOverlay* overlay() const { return overlay_ ? &*overlay_ : nullptr; }

 private:
  bool is_smartphone();
  void place_window();
  void open_direct();
  void close_direct();
  void capture_screen();
  double take_frame_time();
  void frame_step();
  // Milliseconds the frames may rest now: 0 while anything moves or is held,
  // kWaitForever when nothing is due.
  uint32_t quiet_ms();
  // After a direct-mode frame: the usual short sleep while anything moves,
  // else a wait for the next event or the quiet time. True with an event taken.
  bool rest(platform::Event& event);
  // The loop's wait outside direct-mode frames; a window whose frames rest
  // starts them again at the end of its quiet time. True with an event taken.
  bool wait_for_event(platform::Event& event);
  // Window mode: the frame timer stops until the next event or the end of
  // `milliseconds`, and starts again then.
  void pause_frames(uint32_t milliseconds);
  void resume_frames();
  void on_frame_timer();
  void paint();
  void on_pointer_down(const platform::Event& event);
  void on_pointer_up(const platform::Event& event);
  void release_capture(uint32_t time);
  void on_key(const platform::Event& event);
  void on_hot_key(const platform::Event& event);
  void on_overlay_key(const platform::Event& event);
  void on_text(const platform::Event& event);
  void on_command_line();
  void on_activate(bool active, uint32_t time);
  // The idle grace ran out.
  void end_idle_grace();
  void draw_message_box(MessageBox& box);

  Singleton<WindowHost> registration_;
  static inline WindowHost* instance_ = nullptr;
  std::u16string name_;
  std::u16string class_name_;
  HostClient& client_;
  std::unique_ptr<platform::Display> display_;
  ActiveScheduler scheduler_;  // destroyed before the display it posts to
  struct IdleGrace : TimerListener {
    explicit IdleGrace(WindowHost& host) : host(host) {}
    void on_timer(Timer*, int32_t) override { host.end_idle_grace(); }
    WindowHost& host;
  } idle_grace_{*this};
  Timer idle_timer_{&idle_grace_, scheduler_};

  bool inactive_ = false;
  bool idle_ = false;
  bool idle_frame_ = false;  // the frame that shows the screen as it went idle is still to come
  bool dark_ = false;  // the display is off
  bool captured_ = false;
  int32_t last_up_x_ = kNoReleasePoint;  // the last stylus-up point
  int32_t last_up_y_ = kNoReleasePoint;
  TextInputElement* text_input_ = nullptr;
  std::optional<TextOverlay> overlay_;
  uint32_t sip_preference_ = 0;
  std::optional<bool> smartphone_;
  uint32_t last_frame_tick_ = 0;
  uint32_t last_frame_ms_ = 0;  // the length of the last frame, unclamped
  bool paint_pending_ = false;
  bool frames_paused_ = false;  // window mode: the frame timer rests
  uint32_t pause_end_ = 0;      // when it starts again; kWaitForever: at the next event

  bool direct_ = false;  // the direct display exists
  bool window_mode_ = true;
  bool show_taskbar_ = true;
  bool grab_keys_ = true;
  int32_t direct_width_ = 0;
  int32_t direct_height_ = 0;
  int32_t direct_orientation_ = 0;

  std::mutex command_mutex_;
  std::vector<std::u16string> command_lines_;
  DisplayInfo stored_;
};

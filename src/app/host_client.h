// What the window host needs from the application above it: frames, input
// for the top form, and the listener's notifications. The application object
// implements it; tests use a recording fake.
#pragma once
#include <string>

#include "input/key_event.h"
#include "input/pointer_event.h"
#include "platform/display.h"

class HostClient {
 public:
  virtual ~HostClient() = default;

  // Frames.
  virtual void life_cycle(double dt) = 0;
  virtual bool needs_redraw(bool include_previous) = 0;
  virtual void render(const platform::FrameBuffer& target) = 0;
  virtual void set_dirty() = 0;
  // Seconds the frames can rest after the one just drawn before the screen
  // may change by itself (input, timers and completed work aside): 0 while
  // anything animates or waits to be drawn; infinity when nothing is due.
  virtual double quiet_time() = 0;
  // Runs during the loop's fixed rest between two frames (work that would
  // otherwise wait until the frames stop); the rest is shortened by the
  // time it takes, so frames keep their pace while it fits.
  virtual void work_while_resting() = 0;
  // Direct mode starting with no form on screen takes a picture of the screen
  // to draw the first (overlay) form over.
  virtual bool has_forms() = 0;
  virtual void set_background_picture(const platform::FrameBuffer& picture) = 0;

  // Input for the top form; the results say whether it was taken.
  virtual void on_pointer_move(const PointerEvent& event) = 0;
  virtual bool on_pointer_button(const PointerEvent& event) = 0;
  virtual bool on_key(const KeyEvent& event) = 0;
  virtual bool on_char(const std::u16string& text) = 0;

  // The application listener's part; without a listener: false, true, and nothing.
  virtual bool listener_on_key(const KeyEvent& event) = 0;
  virtual bool can_close() = 0;
  virtual void on_command_line(const std::u16string& text) = 0;
  virtual void on_resolution_changed() = 0;
  virtual void on_suspend() = 0;
  virtual void on_resume() = 0;
  virtual void on_display_dark(bool dark) = 0;
  // The screen's orientation changed: objects holding orientation-bound
  // resources (font width caches, text elements) reset them. Runs before
  // on_resolution_changed.
  virtual void on_orientation_changed() = 0;
};

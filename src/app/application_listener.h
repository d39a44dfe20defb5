// What the application object reports to the program's controller (the main
// screen): hand-overs, closing, form changes, display changes, help, focus,
// the display going dark, and keys before the forms see them. Each does
// nothing (can_close: true, on_key: false) unless overridden.
#pragma once
#include <cstdint>
#include <string>

#include "input/key_event.h"

class Node;

class ApplicationListener {
 public:
  virtual ~ApplicationListener() = default;

  // A later launch handed over its command line (empty for none).
  virtual void on_command_line(const std::u16string& text);
  // The user asked to close the window; false keeps it.
  virtual bool can_close();
  // After push_form.
  virtual void form_pushed(Node& form);
  // At the start of a successful remove_form; `reason` is always 1.
  virtual void form_removed(Node& form, int32_t reason);
  // The display's size, orientation or density changed.
  virtual void on_resolution_changed();
  virtual void on_help();
  // The window lost or regained the focus.
  virtual void on_suspend();
  virtual void on_resume();
  // The display went dark (the device is unattended) or lit again; no frame
  // is drawn while it is dark.
  virtual void on_display_dark(bool dark);
  // A key went down or up, before the top form sees it; true = consumed.
  virtual bool on_key(const KeyEvent& event);
};

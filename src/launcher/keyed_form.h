// A form with keys of its own for a screen that is also the application's
// listener: both bases declare on_key, so the form's part is handed to
// screen_key, leaving the listener's on_key (asked before any form) alone.
#pragma once
#include "skin/form.h"

class KeyedForm : public Form {
 public:
  // The form's elements first (keys bound to buttons), then the screen.
  bool on_key(const KeyEvent& event) final { return Form::on_key(event) || screen_key(event); }

 protected:
  virtual bool screen_key(const KeyEvent& event) = 0;
};

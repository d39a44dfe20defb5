// What the elements of a form may ask of the program that shows it: the text
// input focus, putting forms on screen and taking them off, and the size of
// the client area. The application implements it and gives it to each form
// it shows; elements never reach the application any other way.
#pragma once
#include "input/text_input_element.h"
#include "platform/display_info.h"

class Node;

class FormHost {
 public:
  virtual ~FormHost() = default;
  // The field that receives typed text, or none; `create` asks for an edit
  // overlay of the window host.
  virtual void set_text_input(TextInputElement* element, bool create) = 0;
  virtual void move_text_input(TextInputElement* element) = 0;
  virtual TextInputElement* text_input() const = 0;
  virtual void push_form(Node& form, bool overlay) = 0;
  // False, and nothing changed, when the form is not on screen.
  virtual bool remove_form(Node& form) = 0;
  virtual DisplayInfo client_info() = 0;
};

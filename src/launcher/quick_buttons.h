// The four quick buttons with their counters (messages, tasks, e-mail,
// missed calls), shown on the lock screen and in the first row of the
// application list: buttons "button0" to "button3", each with an
// "indicator" holding a "text" that shows the count when it is not 0.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "widgets/button/button.h"

// The program a quick button starts: file and parameters for execute_file.
struct QuickProgram {
  std::u16string file;
  std::u16string parameters;
};
// Button 0 to 3; the messenger and the contacts program replace the phone's
// own programs when they are installed.
QuickProgram quick_program(int32_t button);
// The count shown by button 0 to 3, read now.
int32_t quick_count(int32_t button);

class QuickButtons {
 public:
  // Finds the buttons below root (throws skin::NodeNotFound for a missing
  // one) and makes listener their listener (null: display only); a tap on
  // button i calls on_tap(i) when given.
  void bind(const Node& root, ButtonListener* listener, std::function<void(int32_t)> on_tap = nullptr);
  void unbind() { buttons_ = {}; }
  // Reads the counts and shows them.
  void update();

 private:
  std::array<ElementRef<Button>, 4> buttons_;
};

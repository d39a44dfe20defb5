// Raising this process's message box for a later launch. The box is modal
// and the user-interface thread waits inside it, so the channel's thread
// asks the window manager itself, over a connection of its own.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/single_instance.h"
#include "base/utf.h"
#include "platform/window_list.h"

namespace platform {

namespace {

std::u16string own_program() {
  std::string path(4096, '\0');
  ssize_t size = readlink("/proc/self/exe", path.data(), path.size());
  if (size <= 0 || size_t(size) >= path.size()) return {};
  path.resize(size_t(size));
  return from_utf8(path);
}

}  // namespace

bool raise_own_windows(const std::u16string& title) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return false;
  std::shared_ptr<WindowList> list = make_x11_window_list(display);
  if (!list) return false;
  const std::u16string program = own_program();
  bool raised = false;
  // Listed oldest first: the box, newer than the main window, ends on top.
  for (const RunningWindow& window : list->windows()) {
    if (window.title != title) continue;
    // A window whose process is unknown may be the box: its toolkit does not always name the process.
    if (!window.program.empty() && window.program != program) continue;
    raised = list->activate(window.window) || raised;
  }
  return raised;
}

}  // namespace platform

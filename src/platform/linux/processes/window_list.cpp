/*
 * Picks one WindowList on first use: Wayland, else X11 when DISPLAY is set and non-empty, else the
 * process list; set_window_list replaces it.
 */
#include "platform/window_list.h"

#include <cstdlib>
#include <mutex>

namespace platform {
namespace {

std::mutex list_mutex;
std::shared_ptr<WindowList> current_list;

}  // namespace

WindowList& window_list() {
  std::lock_guard lock(list_mutex);
  if (!current_list) {
    current_list = make_wayland_window_list();
    const char* display = getenv("DISPLAY");
    if (!current_list && display && *display) current_list = make_x11_window_list(display);
    if (!current_list) current_list = make_process_window_list();
  }
  // The reference points at the object held by current_list, which set_window_list can replace.
  return *current_list;
}

void set_window_list(std::shared_ptr<WindowList> list) {
  std::lock_guard lock(list_mutex);
  current_list = std::move(list);
}

}  // namespace platform

// The Today screen of this platform: one window showing the enabled Today
// items stacked from the top over a background. It asks every item on a
// timer (and at once after a tap) whether it changed, sizes each to the
// height it asks for, paints them over the background, routes the pointer
// to the item under it (or to the item holding the capture) and the
// selection keys to the items, and serves what the items ask of their
// parent window.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/pixel_buffer.h"
#include "host_item.h"
#include "platform/display.h"
#include "today/today_item.h"

class TodayHost {
 public:
  static constexpr uint32_t refresh_period_ms = 2000;

  TodayHost(platform::Display& display, int32_t dpi);
  // Tells every item that its window is gone and unloads the libraries.
  ~TodayHost();
  TodayHost(const TodayHost&) = delete;
  TodayHost& operator=(const TodayHost&) = delete;

  // The window the items are children of.
  TodayWindow* parent() { return &parent_; }

  // Loads the enabled items of the registry; the number loaded.
  size_t load_items();
  // Shows an item whose window exists already (its record's hwndCustom).
  HostItem& add(std::unique_ptr<HostItem> item);
  const std::vector<std::unique_ptr<HostItem>>& items() const { return items_; }

  // Asks every item whether it changed; re-places the items and marks the
  // window for painting when one did. True when one did.
  bool refresh();
  // Draws the background and every item, and shows the frame.
  void paint();
  // One event of the display; false once the host should end.
  bool handle(const platform::Event& event);
  // The loop: the first refresh and paint, then events until the window
  // closes. With `screenshot`, writes the first frame there as a PNG and
  // returns at once; the exit status.
  int run(const std::optional<std::string>& screenshot);

  // The last frame painted (the window's size).
  const PixelBuffer* frame() const { return frame_.get(); }
  bool needs_paint() const { return dirty_; }
  HostItem* captured() const { return captured_; }
  HostItem* selected() const { return selected_ < items_.size() ? items_[selected_].get() : nullptr; }

 private:
  static intptr_t parent_proc(TodayWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam);
  intptr_t on_parent_message(uint32_t message, uintptr_t wparam, intptr_t lparam);
  HostItem* find(uintptr_t window) const;
  HostItem* item_at(int32_t y) const;
  void place_items();
  static intptr_t send(HostItem& item, uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0);
  void send_pointer(HostItem* item, uint32_t message, int32_t x, int32_t y);
  void set_capture(HostItem* item);
  void release_capture();
  void select(int step, uint32_t key);
  bool draw_watermark_for(const TodayDrawWatermarkInfo* info);
  void deliver_wakes();
  bool wait_wake(HostItem& item);
  void set_item_timer(HostItem& item, uint32_t period);
  void run_item_timers();
  void program_timer();

  platform::Display& display_;
  int32_t dpi_;
  TodayWindow parent_;
  std::vector<std::unique_ptr<HostItem>> items_;
  std::unique_ptr<PixelBuffer> frame_;
  HostItem* captured_ = nullptr;
  size_t selected_ = SIZE_MAX;
  bool dirty_ = true;
  bool refresh_due_ = false;
  bool quitting_ = false;
};

// One item that the Today host shows: its record (which the item reads and
// writes), the library it came from, its place and what it asked of the host.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "today/today_item.h"

struct HostItem {
  TodayListItem record{};
  void* library = nullptr;  // dlopen handle; null for an item made in the host's process
  int32_t top = 0;          // in the host's window; the item is as wide as the window
  std::atomic<bool> wake_pending{false};
  uint32_t timer_period = 0;  // milliseconds; 0 while no timer runs
  uint32_t timer_due = 0;     // host clock

  TodayWindow* window() const { return record.hwndCustom; }
  int32_t height() const { return record.cyp; }
  bool contains_y(int32_t y) const { return y >= top && y - top < record.cyp; }
};

// The record a host hands to InitializeCustomItem for the item `name` (cut
// to the record's room).
TodayListItem make_item_record(const std::u16string& name, uint32_t order);

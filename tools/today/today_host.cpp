/*
 * Runs the Today screen. Items enter items_ in registry order and place_items stacks them from the
 * top. run turns display events into item messages through send and sets refresh_due_ and dirty_,
 * then after each batch of events calls refresh and paint at most once. Items call back through
 * parent_, whose proc recovers the host from owner and lets on_parent_message serve capture, wake,
 * timer and watermark requests. The frame timer drives the periodic refresh, and the scheduler
 * timer carries every item timer.
 */
#include "today_host.h"

#include <algorithm>
#include <cstring>

#include "item_library.h"
#include "item_registry.h"
#include "base/log.h"
#include "platform/png_writer.h"
#include "platform/virtual_keys.h"
#include "watermark.h"

TodayHost::TodayHost(platform::Display& display, int32_t dpi)
    : display_(display), dpi_(dpi), parent_{sizeof(TodayWindow), TODAY_ITEM_VERSION, parent_proc, this} {}

TodayHost::~TodayHost() {
  // quitting_ ends any wait_wake loop, and clearing captured_ makes release_capture do nothing
  // while items are destroyed.
  quitting_ = true;
  captured_ = nullptr;
  // Items are unloaded in reverse of load order.
  for (auto item = items_.rbegin(); item != items_.rend(); ++item) unload_item(**item);
  display_.kill_timer(platform::TimerId::scheduler);
}

size_t TodayHost::load_items() {
  size_t loaded = 0;
  for (const ItemEntry& entry : enabled_items()) {
    if (std::unique_ptr<HostItem> item = load_item(entry, &parent_)) {
      add(std::move(item));
      ++loaded;
    }
  }
  return loaded;
}

HostItem& TodayHost::add(std::unique_ptr<HostItem> item) {
  items_.push_back(std::move(item));
  // A new item's top starts at 0, so it gets TODAY_MOVE unless it is first in the stack.
  place_items();
  dirty_ = true;
  return *items_.back();
}

intptr_t TodayHost::send(HostItem& item, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  TodayWindow* window = item.window();
  // A missing window answers 0, which callers read as no change or a declined selection.
  return window ? window->proc(window, message, wparam, lparam) : 0;
}

bool TodayHost::refresh() {
  refresh_due_ = false;
  bool changed = false;
  for (const auto& item : items_) {
    // The record's address goes in wparam, so an item can change its cyp there before place_items
    // reads it; every item is asked, even after one says yes.
    if (send(*item, TODAY_QUERYREFRESHCACHE, reinterpret_cast<uintptr_t>(&item->record))) changed = true;
  }
  if (changed) {
    place_items();
    dirty_ = true;
  }
  return changed;
}

void TodayHost::place_items() {
  int32_t top = 0;
  for (const auto& item : items_) {
    if (item->top != top) {
      item->top = top;
      send(*item, TODAY_MOVE, 0, TODAY_POINT_LPARAM(0, top));
    }
    // Negative heights count as 0: heights 100, -5 and 60 give tops 0, 100 and 100.
    top += std::max(item->height(), 0);
  }
}

void TodayHost::paint() {
  const DisplayInfo screen = display_.read_display_info();
  const Point size(screen.client_width, screen.client_height);
  // For an empty window nothing is drawn and dirty_ stays set.
  if (size.x <= 0 || size.y <= 0) return;
  if (!frame_ || !(frame_->size() == size)) frame_ = PixelBuffer::create(size);
  if (!frame_) return;
  const TodaySurface whole{frame_->pixels(), size.x, size.y, frame_->pitch()};
  // The background covers the whole frame first, and the items paint over it.
  draw_watermark(whole, TodayRect{0, 0, size.x, size.y}, 0, 0, size.x, size.y);
  for (const auto& item : items_) {
    if (item->height() <= 0 || item->top >= size.y) continue;
    // The surface starts at the item's row and is clipped to the rows left, while the rect keeps
    // the full height: in an 800-row window, an item at 700 with height 150 gets 100 rows and a
    // 150-row rect.
    TodayPaint paint{sizeof(TodayPaint),
                     TodaySurface{frame_->row(item->top), size.x, std::min(item->height(), size.y - item->top),
                                  frame_->pitch()},
                     TodayRect{0, 0, size.x, item->height()}};
    send(*item, TODAY_PAINT, 0, reinterpret_cast<intptr_t>(&paint));
  }
  // If begin_frame then fails, nothing is shown until something sets dirty_ again.
  dirty_ = false;
  platform::FrameBuffer target;
  if (!display_.begin_frame(size.x, size.y, target)) return;
  for (int32_t y = 0; y < size.y; ++y) {
    // Copies two bytes per pixel, row by row, because the two pitches may differ.
    std::memcpy(reinterpret_cast<uint8_t*>(target.pixels) + static_cast<ptrdiff_t>(y) * target.pitch, frame_->row(y),
                static_cast<size_t>(size.x) * 2);
  }
  display_.end_frame();
}

HostItem* TodayHost::find(uintptr_t window) const {
  for (const auto& item : items_) {
    if (reinterpret_cast<uintptr_t>(item->window()) == window) return item.get();
  }
  return nullptr;
}

HostItem* TodayHost::item_at(int32_t y) const {
  for (const auto& item : items_) {
    if (item->contains_y(y)) return item.get();
  }
  return nullptr;
}

void TodayHost::send_pointer(HostItem* item, uint32_t message, int32_t x, int32_t y) {
  // Only y is made relative to the item, since items are as wide as the window.
  if (item) send(*item, message, 0, TODAY_POINT_LPARAM(x, y - item->top));
}

bool TodayHost::handle(const platform::Event& event) {
  using platform::EventType;
  switch (event.type) {
    case EventType::quit:
    case EventType::close_requested:
      return false;
    case EventType::exposed:
    case EventType::display_changed:
    case EventType::activated:
      dirty_ = true;
      break;
    case EventType::deactivated:
      release_capture();
      break;
    case EventType::pointer_down:
      // A press goes to the item under it, even while another holds the capture.
      send_pointer(item_at(event.y), TODAY_LBUTTONDOWN, event.x, event.y);
      break;
    case EventType::pointer_move:
      // Under capture, moves and releases reach the captured item even outside its band.
      send_pointer(captured_ ? captured_ : item_at(event.y), TODAY_MOUSEMOVE, event.x, event.y);
      break;
    case EventType::pointer_up:
      send_pointer(captured_ ? captured_ : item_at(event.y), TODAY_LBUTTONUP, event.x, event.y);
      // A tap may have changed what the items show.
      refresh_due_ = true;
      break;
    case EventType::key_down:
      if (event.virtual_key == vk::escape) return false;
      if (event.virtual_key == vk::down) select(1, event.virtual_key);
      if (event.virtual_key == vk::up) select(-1, event.virtual_key);
      break;
    case EventType::timer:
      if (event.timer == platform::TimerId::frame) refresh_due_ = true;
      if (event.timer == platform::TimerId::scheduler) run_item_timers();
      break;
    case EventType::wake:
      // Wake events come from posts by TODAYM_POSTWAKE and wait_wake.
      if (event.wake == platform::WakeKind::actives) deliver_wakes();
      break;
    default:
      break;
  }
  return true;
}

int TodayHost::run(const std::optional<std::string>& screenshot) {
  // Refreshing first gives the items their heights before the first paint.
  refresh();
  paint();
  if (screenshot) {
    // frame_ is null when the window is empty or the buffer could not be made.
    if (!frame_) return 1;
    return platform::write_png(*screenshot, frame_->width(), frame_->height(), frame_->pixels(),
                               static_cast<size_t>(frame_->pitch()))
               ? 0
               : 1;
  }
  display_.set_timer(platform::TimerId::frame, refresh_period_ms);
  for (bool going = true; going;) {
    platform::Event event;
    display_.wait(event);
    going = handle(event);
    while (going && display_.poll(event)) going = handle(event);
    if (going && refresh_due_) refresh();
    if (going && dirty_) paint();
  }
  display_.kill_timer(platform::TimerId::frame);
  return 0;
}

void TodayHost::set_capture(HostItem* item) {
  // The previous holder is told only after captured_ points at the new item.
  if (!item || item == captured_) return;
  HostItem* previous = captured_;
  captured_ = item;
  display_.capture_pointer(true);
  if (previous) send(*previous, TODAY_CAPTURECHANGED);
}

void TodayHost::release_capture() {
  if (!captured_) return;
  HostItem* previous = captured_;
  captured_ = nullptr;
  display_.capture_pointer(false);
  send(*previous, TODAY_CAPTURECHANGED);
}

void TodayHost::select(int step, uint32_t key) {
  const auto count = static_cast<int64_t>(items_.size());
  // With no valid selection, the search starts just outside the list: step 1 begins at -1 and so
  // tries 0, and step -1 begins at count and tries count-1.
  const int64_t old = selected_ < items_.size() ? static_cast<int64_t>(selected_) : (step > 0 ? -1 : count);
  for (int64_t i = old + step; i >= 0 && i < count; i += step) {
    // Items answering 0 are skipped, and the old item loses the selection only once another
    // accepts; when none accepts, nothing changes.
    if (!send(*items_[static_cast<size_t>(i)], TODAY_RECEIVEDSELECTION, key)) continue;
    if (old >= 0 && old < count) send(*items_[static_cast<size_t>(old)], TODAY_LOSTSELECTION);
    selected_ = static_cast<size_t>(i);
    dirty_ = true;
    return;
  }
}

bool TodayHost::draw_watermark_for(const TodayDrawWatermarkInfo* info) {
  if (!info || info->cbSize < sizeof(TodayDrawWatermarkInfo)) return false;
  const HostItem* item = find(reinterpret_cast<uintptr_t>(info->window));
  const DisplayInfo screen = display_.read_display_info();
  // An unknown window counts as sitting at top 0.
  const int32_t top = item ? item->top : 0;
  draw_watermark(info->surface, info->rc, info->rc.left, top + info->rc.top, screen.client_width,
                 screen.client_height);
  return true;
}

void TodayHost::deliver_wakes() {
  for (const auto& item : items_) {
    // exchange reads and clears the flag in one step, so a wake set in between is not lost.
    if (item->wake_pending.exchange(false)) send(*item, TODAY_WAKE);
  }
}

bool TodayHost::wait_wake(HostItem& item) {
  bool took_wake = false;
  bool woken = false;
  // Blocks the asking item until its own flag is set, the host quits, or wait_for fails.
  while (!quitting_) {
    if (item.wake_pending.exchange(false)) {
      woken = true;
      break;
    }
    if (!display_.wait_for(platform::WakeKind::actives)) break;
    took_wake = true;
  }
  // The wake-ups taken while waiting may belong to other items.
  if (took_wake) display_.post(platform::WakeKind::actives);
  return woken;
}

void TodayHost::set_item_timer(HostItem& item, uint32_t period) {
  item.timer_period = period;
  item.timer_due = display_.now() + period;
  program_timer();
}

void TodayHost::run_item_timers() {
  const uint32_t now = display_.now();
  for (const auto& item : items_) {
    // The signed difference survives a clock wrap: due 5 at now 0xFFFFFFF0 gives +21, so the timer
    // is not yet due.
    if (item->timer_period == 0 || static_cast<int32_t>(item->timer_due - now) > 0) continue;
    // The next due time counts from now, so a late timer fires once, not in a burst.
    item->timer_due = now + item->timer_period;
    send(*item, TODAY_TIMER);
  }
  program_timer();
}

// One display timer serves every item's timer: it is set to the nearest due time.
void TodayHost::program_timer() {
  const uint32_t now = display_.now();
  std::optional<int32_t> nearest;
  for (const auto& item : items_) {
    if (item->timer_period == 0) continue;
    // Overdue timers count as 1 ms so that the display timer still fires.
    const int32_t remaining = std::max(static_cast<int32_t>(item->timer_due - now), 1);
    nearest = nearest ? std::min(*nearest, remaining) : remaining;
  }
  if (nearest) {
    display_.set_timer(platform::TimerId::scheduler, static_cast<uint32_t>(*nearest));
  } else {
    display_.kill_timer(platform::TimerId::scheduler);
  }
}

intptr_t TodayHost::parent_proc(TodayWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  return static_cast<TodayHost*>(window->owner)->on_parent_message(message, wparam, lparam);
}

intptr_t TodayHost::on_parent_message(uint32_t message, uintptr_t wparam, intptr_t lparam) {
  switch (message) {
    case TODAYM_DRAWWATERMARK:
      return draw_watermark_for(reinterpret_cast<const TodayDrawWatermarkInfo*>(lparam));
    case TODAYM_GETSCREEN: {
      auto* info = reinterpret_cast<TodayScreenInfo*>(lparam);
      if (!info || info->cbSize < sizeof(TodayScreenInfo)) return 0;
      const DisplayInfo screen = display_.read_display_info();
      *info = TodayScreenInfo{sizeof(TodayScreenInfo), screen.screen_width, screen.screen_height, dpi_,
                              screen.orientation};
      return 1;
    }
    case TODAYM_SHELLREADY:
      return 1;
    case TODAYM_SETCAPTURE:
      set_capture(find(wparam));
      return 0;
    case TODAYM_RELEASECAPTURE:
      release_capture();
      return 1;
    case TODAYM_INVALIDATE:
      dirty_ = true;
      return 0;
    case TODAYM_POSTWAKE:
      if (HostItem* item = find(wparam)) {
        item->wake_pending = true;
        display_.post(platform::WakeKind::actives);
      }
      return 0;
    case TODAYM_WAITWAKE: {
      HostItem* item = find(wparam);
      // 1 only when the item's own wake arrived.
      return item && wait_wake(*item);
    }
    case TODAYM_SETTIMER:
      // A period of 0 becomes 1, since 0 means no timer.
      if (HostItem* item = find(wparam)) set_item_timer(*item, std::max<uint32_t>(static_cast<uint32_t>(lparam), 1));
      return 0;
    case TODAYM_KILLTIMER:
      if (HostItem* item = find(wparam)) {
        item->timer_period = 0;
        program_timer();
      }
      return 0;
    default:
      return 0;
  }
}

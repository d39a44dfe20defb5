// The item window's message table.
#include <algorithm>
#include <cstring>

#include "gfx/pixel_buffer.h"
#include "base/log.h"
#include "base/stopwatch.h"
#include "skin/layout.h"
#include "today/today_plugin.h"

namespace {

// The press the host makes at (1, 1) when it selects an item is not a tap.
bool is_selection_press(int32_t x, int32_t y) { return x == 1 && y == 1; }

const char* flag(bool on) { return on ? "true" : "false"; }

// Gives the text written into the log for a dirty flag.
bool valid_surface(const TodaySurface& surface) {
  return surface.pixels && surface.width > 0 && surface.height > 0 && surface.pitch >= 2 * surface.width;
}

// Describes the surface's pixel buffer to the host; with no buffer it gives a null record, and
// paint then skips the watermark request.
TodaySurface surface_record(RenderSurface& surface) {
  PixelBuffer* buffer = surface.buffer();
  if (!buffer) return TodaySurface{nullptr, 0, 0, 0};
  return TodaySurface{buffer->pixels(), buffer->width(), buffer->height(), buffer->pitch()};
}

// Copies the top-left part that both share.
void copy_pixels(const PixelBuffer& from, const TodaySurface& to) {
  // Example: a 240x80 buffer into a 200x100 target copies 80 rows of 200 pixels, 400 bytes each,
  // each row starting at its own pitch in the target.
  const int32_t width = std::min(from.width(), to.width);
  const int32_t height = std::min(from.height(), to.height);
  for (int32_t y = 0; y < height; ++y) {
    std::memcpy(reinterpret_cast<uint8_t*>(to.pixels) + static_cast<ptrdiff_t>(y) * to.pitch, from.row(y),
                static_cast<size_t>(width) * 2);
  }
}

}  // namespace

intptr_t TodayPlugin::window_proc(TodayWindow*, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  // The coordinates are read from lparam for every message, but only the pointer cases use them.
  const auto x = static_cast<int32_t>(TODAY_POINT_X(lparam));
  const auto y = static_cast<int32_t>(TODAY_POINT_Y(lparam));
  switch (message) {
    case TODAY_QUERYREFRESHCACHE:
      return query_refresh_cache(reinterpret_cast<TodayListItem*>(wparam));
    case TODAY_RECEIVEDSELECTION:
      log() << "WM_TODAYCUSTOM_RECEIVEDSELECTION\n";
      log() << "WM_TODAYCUSTOM_RECEIVEDSELECTION 1\n";
      // Selection messages are acknowledged with 1 and otherwise only logged.
      return 1;
    case TODAY_LOSTSELECTION:
      log() << "WM_TODAYCUSTOM_LOSTSELECTION\n";
      return 1;
    case TODAY_PAINT:
      paint(reinterpret_cast<const TodayPaint*>(lparam));
      return 0;
    case TODAY_MOUSEMOVE:
      on_mouse_move(x, y);
      return 0;
    case TODAY_LBUTTONDOWN:
      on_button_down(x, y);
      return 0;
    case TODAY_LBUTTONUP:
      on_button_up(x, y);
      return 0;
    case TODAY_CAPTURECHANGED:
      on_capture_changed();
      return 0;
    case TODAY_MOVE:
      log() << "WM_MOVE\n";
      return 0;
    case TODAY_DESTROY:
      log() << "WM_DESTROY\n";
      return 0;
    case TODAY_WAKE:
      host_.scheduler().process_actives();
      return 0;
    case TODAY_TIMER:
      host_.scheduler().reschedule();
      return 0;
    default:
      return 0;
  }
}

// Answers the host's refresh query: 1, with item->cyp set to the form's desired height, when the
// item must be redrawn or resized; 0 when nothing changed or when the form, the item record or the
// shell is not ready.
intptr_t TodayPlugin::query_refresh_cache(TodayListItem* item) {
  log() << tick_count() << " WM_TODAYCUSTOM_QUERYREFRESHCACHE 0\n";
  if (!form_) {
    log() << "WM_TODAYCUSTOM_QUERYREFRESHCACHE false 1\n";
    return 0;
  }
  if (!item || item->cbSize < sizeof(TodayListItem) || !send_parent(TODAYM_SHELLREADY, 0, 0)) {
    log() << "WM_TODAYCUSTOM_QUERYREFRESHCACHE false 2\n";
    return 0;
  }
  log() << "form->is_dirty()=" << flag(form_->dirty()) << "\n";
  // Advances the form's life cycle by 1.0 before measuring, so the dirty and layout checks below
  // see the changes it makes.
  form_->life_cycle(1.0);
  log() << "form->is_dirty()=" << flag(form_->dirty()) << "\n";
  int32_t desired = 0;
  int32_t minimum = 0;
  form_->cached_measure(Axis::y, desired, minimum);
  log() << "form->is_dirty()=" << flag(form_->dirty()) << "\n";
  log() << "WM_TODAYCUSTOM_QUERYREFRESHCACHE ptliItem->cyp=" << item->cyp << " dy.desired_size=" << desired << "\n";
  // Example: a cyp of 80, a desired height of 80 and a clean form answer 0; a cyp of 0 always asks
  // for a refresh, even when the desired height is 0 too.
  if (item->cyp != 0 && item->cyp == desired && !form_->dirty() && !form_->layout_pending()) return 0;
  log() << "WM_TODAYCUSTOM_QUERYREFRESHCACHE 2\n";
  item->cyp = desired;
  return 1;
}

// Renders into the off-screen surface and copies the result to the host's target: the surface is
// rebuilt whenever the client size changes, the host first draws its watermark into it, then the
// form is laid out at the full client size and painted over it.
void TodayPlugin::paint(const TodayPaint* paint) {
  log() << tick_count() << " WM_PAINT 0\n";
  Stopwatch watch;
  if (!paint || paint->cbSize < sizeof(TodayPaint)) return;
  // Negative client extents become 0, so the surface size is never negative.
  const int32_t width = std::max(paint->client.right - paint->client.left, 0);
  const int32_t height = std::max(paint->client.bottom - paint->client.top, 0);
  if (!surface_ || !(surface_->size() == Point(width, height))) surface_ = std::make_unique<RenderSurface>(Point(width, height));
  log() << "WM_PAINT 1 " << watch.lap() << "\n";
  TodayDrawWatermarkInfo watermark{sizeof(TodayDrawWatermarkInfo), surface_record(*surface_),
                                   TodayRect{0, 0, width, height}, window_.get()};
  if (watermark.surface.pixels) send_parent(TODAYM_DRAWWATERMARK, 0, reinterpret_cast<intptr_t>(&watermark));
  log() << "WM_PAINT 2 " << watch.lap() << "\n";
  if (form_) {
    log() << "form->is_dirty()=" << flag(form_->dirty()) << "\n";
    form_->set_x(0, width);
    form_->set_y(0, height);
    log() << "form->is_dirty()=" << flag(form_->dirty()) << "\n";
    form_->paint(*surface_, Point(0, 0));
    log() << "form->is_dirty()=" << flag(form_->dirty()) << "\n";
  }
  log() << "WM_PAINT 3 " << watch.lap() << "\n";
  if (surface_->buffer() && valid_surface(paint->target)) copy_pixels(*surface_->buffer(), paint->target);
  log() << "WM_PAINT 4 " << watch.lap() << "\n";
}

// Each move goes to the form with no button pressed, and the window is redrawn after each one.
void TodayPlugin::on_mouse_move(int32_t x, int32_t y) {
  if (form_) form_->on_pointer_move(PointerEvent{x, y, 0, 0, 0});
  invalidate();
}

// A real press clears the last release point, so a capture change before the next release reads as
// a cancelled press; it also takes pointer capture through the parent before the form sees the
// press.
void TodayPlugin::on_button_down(int32_t x, int32_t y) {
  if (!is_selection_press(x, y)) {
    mouse_up_x_ = kNoReleasePoint;
    mouse_up_y_ = kNoReleasePoint;
    send_parent(TODAYM_SETCAPTURE, reinterpret_cast<uintptr_t>(window_.get()), 0);
    log() << "WM_LBUTTONDOWN point=" << x << " " << y << "\n";
    log().flush();
    if (form_) form_->on_pointer_button(PointerEvent{x, y, 0, 1, 0});
  }
  // The window is invalidated even for the host's selection press, though the form never sees that
  // press.
  invalidate();
}

// Only records where the pointer was released and gives capture back; the form is told of the
// release only in on_capture_changed.
void TodayPlugin::on_button_up(int32_t x, int32_t y) {
  if (is_selection_press(x, y)) return;
  mouse_up_x_ = x;
  mouse_up_y_ = y;
  log() << "WM_LBUTTONUP mouse_up_point=" << x << " " << y << "\n";
  send_parent(TODAYM_RELEASECAPTURE, 0, 0);
}

// Turns the loss of capture into the form's button release: at the recorded release point, or
// marked cancelled when no release was recorded since the last press (both coordinates still
// kNoReleasePoint).
void TodayPlugin::on_capture_changed() {
  const bool cancelled = mouse_up_x_ == kNoReleasePoint && mouse_up_y_ == kNoReleasePoint;
  const PointerEvent event{mouse_up_x_, mouse_up_y_, 0, 0, static_cast<uint8_t>(cancelled ? 1 : 0)};
  log() << "WM_CAPTURECHANGED point=" << event.x << " " << event.y << "\n";
  log().flush();
  if (form_) form_->on_pointer_button(event);
  invalidate();
}

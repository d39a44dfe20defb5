// The object behind a Today item's window: the loaded skin, the Today form
// drawn with it into an off-screen surface, the scheduler's host part, and
// the item window's message table (refresh query, selection, paint, pointer
// with capture). One per process; installing a new one destroys the old.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "input/pointer_event.h"
#include "gfx/render_surface.h"
#include "skin/properties.h"
#include "today/today_item.h"
#include "today/today_main_form.h"
#include "today/window_host_base.h"

class TodayPlugin {
 public:
  // The start-up behind InitializeCustomItem: "Enabled" under the items key
  // + key_word is 0 while it runs and 1 once the skin was tried; the item's
  // window, or null for a disabled item, a bad language or skin, or a form
  // the skin cannot build (which leaves "Enabled" at 0).
  static TodayWindow* initialize(TodayListItem& item, TodayWindow* parent, const std::u16string& name,
                                 const std::u16string& skin_file, const std::u16string& language,
                                 const std::u16string& key_word);
  // Destroys the installed plug-in (its thread or the process ends).
  static void destroy_current();

  TodayPlugin(void* module, TodayWindow* parent, std::u16string name, std::unique_ptr<Properties> properties);
  ~TodayPlugin();
  TodayPlugin(const TodayPlugin&) = delete;
  TodayPlugin& operator=(const TodayPlugin&) = delete;

  intptr_t window_proc(TodayWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam);

  TodayWindow* window() const { return window_.get(); }
  TodayMainForm* form() const { return form_.get(); }
  const std::u16string& name() const { return name_; }
  // "ORBATodayClass" + name.
  const std::u16string& class_name() const { return class_name_; }

 private:
  static intptr_t static_window_proc(TodayWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam);
  // Replaces the form (step 4 of the start-up); false when the skin lacks
  // an element the form needs.
  bool create_form();

  intptr_t query_refresh_cache(TodayListItem* item);
  void paint(const TodayPaint* paint);
  void on_button_down(int32_t x, int32_t y);
  void on_button_up(int32_t x, int32_t y);
  void on_capture_changed();
  void on_mouse_move(int32_t x, int32_t y);
  intptr_t send_parent(uint32_t message, uintptr_t wparam, intptr_t lparam);
  void invalidate();

  std::unique_ptr<RenderSurface> surface_;  // none until the first paint
  std::unique_ptr<TodayWindow> window_;
  int32_t mouse_up_x_ = kNoReleasePoint;  // the last release since the last press
  int32_t mouse_up_y_ = kNoReleasePoint;
  TodayWindow* parent_;
  WindowHostBase host_;
  std::unique_ptr<Properties> properties_;
  std::unique_ptr<TodayMainForm> form_;
  std::u16string name_;
  std::u16string class_name_;
};

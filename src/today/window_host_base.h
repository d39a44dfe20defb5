// The part of the window host that an item library needs: the registration
// as the process's one window host, the module and its names, and the
// active-object scheduler, whose events travel through the host's parent
// window (ItemEventQueue). No window or display of its own.
#pragma once
#include <string>

#include "app/active.h"
#include "app/singleton.h"
#include "today/item_event_queue.h"

class WindowHostBase {
 public:
  // A second one in the process throws "Singleton is already instantiated".
  WindowHostBase(void* module, std::u16string name, TodayWindow* parent);
  // Throws when active objects are still active.
  ~WindowHostBase() noexcept(false) = default;
  WindowHostBase(const WindowHostBase&) = delete;
  WindowHostBase& operator=(const WindowHostBase&) = delete;

  void* module() const { return module_; }
  const std::u16string& name() const { return name_; }
  // "SkinnerClass_" + name.
  const std::u16string& window_class_name() const { return class_name_; }
  ActiveScheduler& scheduler() { return scheduler_; }
  ItemEventQueue& queue() { return queue_; }

 private:
  Singleton<WindowHostBase> registration_;
  void* module_;
  std::u16string class_name_;
  std::u16string name_;
  ItemEventQueue queue_;
  ActiveScheduler scheduler_;  // destroyed before the queue it posts to
};

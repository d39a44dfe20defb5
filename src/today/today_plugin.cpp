#include "today/today_plugin.h"

#include <vector>

#include "base/log.h"
#include "platform/registry.h"
#include "skin/skin_errors.h"

namespace {

TodayPlugin* installed = nullptr;

// Windows of plug-ins already destroyed. The host may still hold them, so
// they stay valid (answering nothing) for the life of the process.
std::vector<std::unique_ptr<TodayWindow>>& retired_windows() {
  static auto* windows = new std::vector<std::unique_ptr<TodayWindow>>;
  return *windows;
}

// The installed plug-in goes when the thread that made it ends: for the
// host's user-interface thread, at the end of the process. A thread-local
// object goes before the library's static objects and before the
// thread-local objects made before it (this thread's registry connection),
// all of which the plug-in still uses as it goes; and a library with
// thread-local objects to destroy is not unloaded before that.
struct PluginReaper {
  ~PluginReaper() { TodayPlugin::destroy_current(); }
};

void destroy_at_thread_end() {
  thread_local PluginReaper reaper;
  (void)reaper;
}

void log_flushed(const char* text) {
  log() << text;
  log().flush();
}

DisplayInfo screen_info(TodayWindow* parent) {
  DisplayInfo display;
  TodayScreenInfo screen{sizeof(TodayScreenInfo), 0, 0, 96, 0};
  if (parent->proc(parent, TODAYM_GETSCREEN, 0, reinterpret_cast<intptr_t>(&screen))) {
    display = DisplayInfo{screen.width, screen.height, 0, 0, screen.width, screen.height, screen.orientation,
                          screen.dpi};
  }
  return display;
}

}  // namespace

void TodayPlugin::destroy_current() {
  TodayPlugin* plugin = installed;
  installed = nullptr;
  delete plugin;
}

TodayWindow* TodayPlugin::initialize(TodayListItem& item, TodayWindow* parent, const std::u16string& name,
                                     const std::u16string& skin_file, const std::u16string& language,
                                     const std::u16string& key_word) {
  if (!item.fEnabled) return nullptr;
  const std::u16string key = TODAY_ITEMS_KEY + key_word;
  write_dword(key, u"Enabled", 0);
  destroy_current();

  auto properties = std::make_unique<Properties>();
  bool loaded = false;
  if (!language.empty() && !properties->reload_language(language)) {
    log() << "TodayPlugin::initialize bad language\n";
  } else if (!properties->load_skin(skin_file, screen_info(parent))) {
    log() << "TodayPlugin::initialize bad skin\n";
  } else {
    loaded = true;
    log_flushed("TodayPlugin::initialize 1\n");
    installed = new TodayPlugin(item.hinstDLL, parent, name, std::move(properties));
    destroy_at_thread_end();
    log_flushed("TodayPlugin::initialize 2\n");
    if (!installed->create_form()) return nullptr;
    log_flushed("TodayPlugin::initialize 3\n");
  }
  write_dword(key, u"Enabled", 1);
  return loaded ? installed->window() : nullptr;
}

TodayPlugin::TodayPlugin(void* module, TodayWindow* parent, std::u16string name,
                         std::unique_ptr<Properties> properties)
    : parent_(parent),
      host_(module, name, parent),
      properties_(std::move(properties)),
      name_(std::move(name)),
      class_name_(u"ORBATodayClass" + name_) {
  // There is no window class to register here: the item's window is the
  // record that the host calls, made now, as wide as the screen and 0 high
  // until the host sizes it.
  log_flushed("TodayPlugin 1\n");
  log_flushed("TodayPlugin 2\n");
  window_ = std::make_unique<TodayWindow>(TodayWindow{sizeof(TodayWindow), TODAY_ITEM_VERSION, static_window_proc, this});
  host_.queue().set_window(window_.get());
}

TodayPlugin::~TodayPlugin() {
  log_flushed("~TodayPlugin 2\n");
  form_.reset();
  host_.queue().set_window(nullptr);
  window_->owner = nullptr;
  retired_windows().push_back(std::move(window_));
}

bool TodayPlugin::create_form() {
  form_.reset();
  try {
    form_ = std::make_unique<TodayMainForm>(*properties_);
  } catch (const skin::Error& error) {
    log() << "TodayPlugin::initialize no form: " << error.what() << "\n";
    return false;
  }
  form_->set_visible(true);
  return true;
}

intptr_t TodayPlugin::static_window_proc(TodayWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  auto* plugin = static_cast<TodayPlugin*>(window->owner);
  if (!plugin) return 0;
  // Nothing may unwind into the host, which is not C++.
  try {
    return plugin->window_proc(window, message, wparam, lparam);
  } catch (const std::exception& error) {
    log() << "TodayPlugin::window_proc " << message << ": " << error.what() << "\n";
    log().flush();
    return 0;
  }
}

intptr_t TodayPlugin::send_parent(uint32_t message, uintptr_t wparam, intptr_t lparam) {
  return parent_->proc(parent_, message, wparam, lparam);
}

void TodayPlugin::invalidate() { send_parent(TODAYM_INVALIDATE, reinterpret_cast<uintptr_t>(window_.get()), 0); }

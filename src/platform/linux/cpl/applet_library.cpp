/*
 * Loads a control-panel plug-in with dlopen and puts its CPlApplet entry point behind
 * AppletLibrary. open looks up both exported symbols and refuses a library whose ABI record is
 * missing or differs in version or record sizes, closing the handle on every refusal. Otherwise
 * DlAppletLibrary owns the handle and closes it when destroyed. Each method sends one message with
 * a null window.
 */
#include "platform/applet_library.h"

#include <dlfcn.h>

#include <algorithm>

#include "platform/cpl_applet.h"

namespace platform {
namespace {

// An icon wider or taller than this is dropped, which bounds the pixel copy to 1024 * 1024 * 4
// bytes.
constexpr uint32_t kMaxIconSide = 1024;

// Stops at the first NUL or at `capacity`, so a text that fills its array with no terminator is
// cut at the array's end.
std::u16string text_of(const uint16_t* units, size_t capacity) {
  std::u16string text;
  for (size_t i = 0; i < capacity && units[i] != 0; ++i) text += static_cast<char16_t>(units[i]);
  return text;
}

class DlAppletLibrary final : public AppletLibrary {
 public:
  DlAppletLibrary(void* handle, CplAppletProc entry) : handle_(handle), entry_(entry) {}
  ~DlAppletLibrary() override { dlclose(handle_); }

  bool init() override { return entry_(nullptr, CPL_INIT, 0, 0) != 0; }
  // A negative count from the plug-in is taken as no applets.
  int32_t count() override { return std::max<int32_t>(0, entry_(nullptr, CPL_GETCOUNT, 0, 0)); }

  AppletInquiry inquire(int32_t number, int32_t icon_size) override {
    // The record is zeroed and its size and icon side set before the message, as the interface
    // asks; the message's return value is not checked.
    NewCplInfo info{};
    info.size = sizeof info;
    info.icon_size = static_cast<uint32_t>(icon_size);
    entry_(nullptr, CPL_NEWINQUIRE, number, reinterpret_cast<intptr_t>(&info));
    AppletInquiry answer;
    answer.name = text_of(info.name, std::size(info.name));
    answer.info = text_of(info.info, std::size(info.info));
    answer.data = info.data;
    const CplIcon* icon = info.icon;
    if (icon && icon->rgba && icon->width > 0 && icon->height > 0 && icon->width <= kMaxIconSide &&
        icon->height <= kMaxIconSide) {
      RgbaImage image;
      image.width = static_cast<int32_t>(icon->width);
      image.height = static_cast<int32_t>(icon->height);
      // Copied at once because the plug-in's icon memory is valid only until its next message; a
      // 32 x 32 icon copies 4096 bytes.
      image.pixels.assign(icon->rgba, icon->rgba + size_t{icon->width} * icon->height * 4);
      answer.icon = std::move(image);
    }
    return answer;
  }

  // Unlike CPL_INIT, CPL_DBLCLK reports success with 0.
  bool double_click(int32_t number, intptr_t data) override { return entry_(nullptr, CPL_DBLCLK, number, data) == 0; }
  void stop(int32_t number, intptr_t data) override { entry_(nullptr, CPL_STOP, number, data); }
  void exit() override { entry_(nullptr, CPL_EXIT, 0, 0); }

 private:
  void* handle_;
  CplAppletProc entry_;
};

}  // namespace

std::unique_ptr<AppletLibrary> AppletLibrary::open(const std::string& path, OpenError& error, std::string& detail) {
  error = OpenError::none;
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    error = OpenError::cannot_load;
    if (const char* message = dlerror()) detail = message;
    return nullptr;
  }
  auto entry = reinterpret_cast<CplAppletProc>(dlsym(handle, "CPlApplet"));
  const auto* abi = static_cast<const CplAppletAbi*>(dlsym(handle, "CPlAppletAbi"));
  // The error stays none only when the entry point exists and the ABI record matches.
  if (!entry) error = OpenError::no_entry;
  else if (!abi || abi->version != CPL_APPLET_VERSION || abi->info_size != sizeof(NewCplInfo) ||
           abi->icon_size != sizeof(CplIcon))
    error = OpenError::wrong_version;
  if (error != OpenError::none) {
    dlclose(handle);
    return nullptr;
  }
  return std::make_unique<DlAppletLibrary>(handle, entry);
}

}  // namespace platform

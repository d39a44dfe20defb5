// One loaded control-panel plug-in (platform/cpl_applet.h): its messages as
// calls. The library stays loaded while the object lives.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/icon_theme.h"

namespace platform {

struct AppletInquiry {
  std::u16string name;
  std::u16string info;
  std::optional<RgbaImage> icon;  // none: the applet has no icon
  intptr_t data = 0;
};

class AppletLibrary {
 public:
  enum class OpenError { none, cannot_load, no_entry, wrong_version };

  // Loads the library and checks its interface record. Null, with the reason
  // in `error` (and `detail` from the loader), when that fails.
  static std::unique_ptr<AppletLibrary> open(const std::string& path, OpenError& error, std::string& detail);
  virtual ~AppletLibrary() = default;

  virtual bool init() = 0;
  virtual int32_t count() = 0;
  // Answers CPL_NEWINQUIRE; icons larger than 1024 pixels a side are dropped.
  virtual AppletInquiry inquire(int32_t number, int32_t icon_size) = 0;
  // CPL_DBLCLK; true when the plug-in reports success (0).
  virtual bool double_click(int32_t number, intptr_t data) = 0;
  virtual void stop(int32_t number, intptr_t data) = 0;
  virtual void exit() = 0;
};

}  // namespace platform

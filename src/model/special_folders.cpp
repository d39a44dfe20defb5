#include "model/special_folders.h"

#include "platform/user_folders.h"
#include "platform/utf.h"

namespace {

// Portable layout: the system programs live in the application folder's
// "system" folder, and the folder that holds the application folder plays
// the program-files folder.
std::u16string portable_folder(int folder_id, const std::u16string& app_path) {
  using platform::from_utf8;
  switch (folder_id) {
    case folder_windows:
      return app_path + u"/system";
    case folder_program_files: {
      const size_t slash = app_path.rfind(u'/');
      return slash == std::u16string::npos ? std::u16string() : app_path.substr(0, slash);
    }
    case folder_startup:
      return from_utf8(platform::config_home() + "/autostart");
    case folder_programs:
    case folder_start_menu:
      return from_utf8(platform::data_home() + "/applications");
    case folder_personal:
      return from_utf8(platform::documents_folder());
    default:
      return {};
  }
}

}  // namespace

std::u16string special_folder(int folder_id, const std::u16string& app_path) {
  return portable_folder(folder_id, app_path);
}

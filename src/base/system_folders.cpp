/*
 * Maps the special-folder numbers to folders in one of two layouts, chosen by whether an
 * installation prefix is given. Portable folders come from the application folder, installed ones
 * from the prefix, and both fall back to the user's XDG folders for start-up, menus and documents.
 * installation_prefix tries the known module-folder tails in order and keeps the first whose
 * share/vantoro folder exists, so the layout follows the disk on each call.
 */
#include "base/system_folders.h"

#include <sys/stat.h>

#include <array>
#include <string_view>

#include "base/user_folders.h"
#include "base/utf.h"

namespace {


// Numbers other than these four give the empty string, which special_folder passes on for an
// unknown number.
std::u16string user_folder(int folder_id) {
  switch (folder_id) {
    case folder_startup:
      return from_utf8(config_home() + "/autostart");
    case folder_programs:
    case folder_start_menu:
      return from_utf8(data_home() + "/applications");
    case folder_personal:
      return from_utf8(documents_folder());
    default:
      return {};
  }
}

// Portable layout: the system programs live in the application folder's
// "system" folder, and the folder that holds the application folder plays
// the program-files folder.
std::u16string portable_folder(int folder_id, const std::u16string& app_path) {
  switch (folder_id) {
    case folder_windows:
      return app_path + u"/system";
    case folder_program_files: {
      // Drops the last component, so "/opt/app" gives "/opt"; a path with no slash gives the empty
      // string.
      const size_t slash = app_path.rfind(u'/');
      return slash == std::u16string::npos ? std::u16string() : app_path.substr(0, slash);
    }
    default:
      return user_folder(folder_id);
  }
}

std::u16string installed_folder(int folder_id, const std::u16string& prefix) {
  switch (folder_id) {
    case folder_windows:
      return prefix + u"/lib/vantoro/system";
    case folder_program_files:
      return prefix + u"/lib";
    default:
      return user_folder(folder_id);
  }
}

bool is_folder(const std::u16string& path) {
  struct stat facts{};
  return stat(to_utf8(path).c_str(), &facts) == 0 && S_ISDIR(facts.st_mode);
}

}  // namespace

std::u16string special_folder(int folder_id, const std::u16string& app_path, const std::u16string& installed_prefix) {
  return installed_prefix.empty() ? portable_folder(folder_id, app_path) : installed_folder(folder_id, installed_prefix);
}

std::u16string installation_prefix(const std::u16string& module_folder) {
  constexpr std::array<std::u16string_view, 3> kModuleFolders = {u"/bin", u"/lib/vantoro", u"/lib/vantoro/system"};
  for (std::u16string_view tail : kModuleFolders) {
    // The tail must be shorter than the folder, so the prefix is never empty and a folder that is
    // just "/bin" is skipped.
    if (module_folder.size() <= tail.size() || !module_folder.ends_with(tail)) continue;
    const std::u16string prefix = module_folder.substr(0, module_folder.size() - tail.size());
    if (is_folder(installed_resources(prefix))) return prefix;
  }
  return {};
}

std::u16string installed_resources(const std::u16string& prefix) { return prefix + u"/share/vantoro"; }

std::u16string user_app_folder() { return from_utf8(data_home() + "/vantoro"); }

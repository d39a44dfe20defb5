/*
 * Finds the user's base folders from the environment, the password database and user-dirs.dirs,
 * and makes private folders. Each call reads the environment and files afresh, with no caching.
 * The XDG homes rest on absolute_env, so an unset or relative value falls back to a folder below
 * home_folder, and the folder lists put the user's own folder ahead of the system ones.
 */
#include "base/user_folders.h"

#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <utility>
#include <string_view>

namespace {

std::string absolute_env(const char* name) {
  const char* value = getenv(name);
  // An unset, empty or relative value counts as unset.
  if (value && value[0] == '/') return value;
  return {};
}

std::string env_or_home(const char* name, const char* below_home) {
  std::string value = absolute_env(name);
  return value.empty() ? home_folder() + below_home : value;
}

// One line of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Documents". The value
// is either "$HOME/..." or an absolute path; anything else is ignored.
std::string documents_from_line(std::string_view line) {
  constexpr std::string_view key = "XDG_DOCUMENTS_DIR=\"";
  if (line.substr(0, key.size()) != key) return {};
  line.remove_prefix(key.size());
  std::string value;
  size_t i = 0;
  for (; i < line.size() && line[i] != '"'; ++i) {  // \" and \\ are the escapes the format uses
    // A backslash keeps the character after it as it stands, so an escaped quote does not end the
    // value.
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    value += line[i];
  }
  if (i == line.size()) return {};  // no closing quote
  // For "$HOME/Docs" the five characters of "$HOME" are replaced by the home folder, giving
  // "/home/u/Docs" when the home folder is "/home/u".
  if (value.rfind("$HOME", 0) == 0) return home_folder() + value.substr(5);
  if (!value.empty() && value[0] == '/') return value;
  return {};
}

bool is_folder(const std::string& path) {
  struct stat info{};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string home_folder() {
  std::string home = absolute_env("HOME");
  if (!home.empty()) return home;
  // 16384 bytes hold the entry's strings; when the lookup fails or the entry has no home folder,
  // the root folder is returned.
  std::string buffer(16384, '\0');
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return "/";
}

std::string config_home() { return env_or_home("XDG_CONFIG_HOME", "/.config"); }
std::string data_home() { return env_or_home("XDG_DATA_HOME", "/.local/share"); }
std::string state_home() { return env_or_home("XDG_STATE_HOME", "/.local/state"); }

namespace {

// `home`, then the absolute folders of the colon-separated list in `variable`.
std::vector<std::string> folders_with(std::string home, const char* variable, std::string_view fallback) {
  std::vector<std::string> folders{std::move(home)};
  const char* value = std::getenv(variable);
  // An unset or empty variable uses the fallback list; empty or relative entries are skipped, so
  // "a::/b" adds only "/b".
  std::string_view list = value && *value ? std::string_view(value) : fallback;
  while (!list.empty()) {
    const size_t colon = list.find(':');
    const std::string_view folder = list.substr(0, colon);
    if (!folder.empty() && folder.front() == '/') folders.emplace_back(folder);
    if (colon == std::string_view::npos) break;
    list.remove_prefix(colon + 1);
  }
  return folders;
}

}  // namespace

std::vector<std::string> data_folders() {
  return folders_with(data_home(), "XDG_DATA_DIRS", "/usr/local/share:/usr/share");
}

std::vector<std::string> config_folders() { return folders_with(config_home(), "XDG_CONFIG_DIRS", "/etc/xdg"); }

std::string documents_folder() {
  std::ifstream dirs(config_home() + "/user-dirs.dirs");
  std::string line;
  std::string found;
  while (std::getline(dirs, line)) {
    std::string value = documents_from_line(line);
    if (!value.empty()) found = value;  // the last assignment wins, as when the file is sourced
  }
  return found.empty() ? home_folder() + "/Documents" : found;
}

bool make_private_folder(const std::string& path) {
  if (path.empty()) return false;
  // Creates each prefix that ends before a slash, starting after the leading one: "/a/b" tries
  // "/a" and then "/a/b".
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    // An existing folder may answer EACCES or EROFS instead of EEXIST.
    if (mkdir(part.c_str(), 0700) != 0 && !is_folder(part)) return false;
    if (slash == std::string::npos) break;
  }
  // Success rests on this final check, so a path that names an existing file gives false.
  return is_folder(path);
}

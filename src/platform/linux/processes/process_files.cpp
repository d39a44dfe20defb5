#include "platform/linux/processes/process_files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace platform {

std::string process_program(pid_t pid) {
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  std::string target(4096, '\0');
  const ssize_t size = readlink(link.c_str(), target.data(), target.size());
  if (size <= 0 || static_cast<size_t>(size) >= target.size()) return {};
  target.resize(static_cast<size_t>(size));
  return target;
}

bool process_alive(pid_t pid) {
  // The state is the first field after the name in parentheses, which may itself hold ") ".
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return false;
  const size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z' && text[close + 2] != 'X';
}

std::string process_command_name(pid_t pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

bool process_is_ours(pid_t pid) {
  struct stat info{};
  return pid > 0 && stat(("/proc/" + std::to_string(pid)).c_str(), &info) == 0 && info.st_uid == getuid();
}

std::optional<pid_t> process_for_app_id(const std::string& app_id) {
  if (app_id.empty()) return std::nullopt;
  const std::string last = app_id.substr(app_id.rfind('.') + 1);
  auto named = [&](const std::string& name) {
    return !name.empty() &&
           (strcasecmp(name.c_str(), app_id.c_str()) == 0 || strcasecmp(name.c_str(), last.c_str()) == 0);
  };
  std::optional<pid_t> found;
  DIR* proc = opendir("/proc");
  if (!proc) return std::nullopt;
  while (const dirent* item = readdir(proc)) {
    char* end = nullptr;
    const long number = strtol(item->d_name, &end, 10);
    const auto pid = static_cast<pid_t>(number);
    if (*end != '\0' || number <= 0 || pid == getpid() || !process_is_ours(pid) || !process_alive(pid)) continue;
    if (!named(std::filesystem::path(process_program(pid)).filename().string()) && !named(process_command_name(pid)))
      continue;
    if (found) {
      found.reset();
      break;
    }
    found = pid;
  }
  closedir(proc);
  return found;
}

}  // namespace platform

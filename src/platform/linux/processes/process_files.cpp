#include "platform/linux/processes/process_files.h"

#include <unistd.h>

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

}  // namespace platform

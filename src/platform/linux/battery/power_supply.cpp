// Battery level from sysfs: the devices of /sys/class/power_supply in name
// order; the first of type "Battery" that powers the system (not a mouse or a
// headset, whose scope is "Device") and reports its capacity.
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/battery.h"

namespace platform {
namespace {

const char* const default_folder = "/sys/class/power_supply";
std::string power_supply_folder = default_folder;

// The first line of a small attribute file, without surrounding blanks.
std::string attribute(const std::filesystem::path& device, const char* name) {
  std::ifstream in(device / name);
  char buffer[64] = {};
  in.read(buffer, sizeof buffer - 1);
  std::string text(buffer, static_cast<size_t>(in.gcount()));
  text = text.substr(0, text.find('\n'));
  size_t first = text.find_first_not_of(" \t\r");
  size_t last = text.find_last_not_of(" \t\r");
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

int capacity(const std::filesystem::path& device) {
  std::string text = attribute(device, "capacity");
  int percent = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), percent);
  if (error != std::errc() || end != text.data() + text.size() || percent < 0) return -1;
  return std::min(percent, 100);
}

bool is_system_battery(const std::filesystem::path& device) {
  return attribute(device, "type") == "Battery" && attribute(device, "scope") != "Device" &&
         attribute(device, "present") != "0";
}

}  // namespace

uint8_t battery_percent() {
  std::error_code error;
  std::vector<std::filesystem::path> devices;
  std::filesystem::directory_iterator it(power_supply_folder, error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    devices.push_back(it->path());
  }
  std::sort(devices.begin(), devices.end());
  for (const auto& device : devices) {
    if (!is_system_battery(device)) continue;
    int percent = capacity(device);
    if (percent >= 0) return static_cast<uint8_t>(percent);
  }
  return battery_unknown;
}

void set_power_supply_folder(const std::string& folder) {
  power_supply_folder = folder.empty() ? default_folder : folder;
}

}  // namespace platform

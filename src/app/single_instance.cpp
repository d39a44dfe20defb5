#include "app/single_instance.h"

#include "app/window_host.h"
#include "base/log.h"

namespace {

constexpr char16_t kEmptyCommandLine[] = u"%CommandLineEmpty%";

// Process-wide: written by show_running_instance, read when the window host
// is ready to receive.
struct InstanceState {
  std::u16string name;
  std::u16string class_name;
  std::u16string command_line;
  bool checked = false;  // show_running_instance ran and found no other instance
  bool found = false;
  std::unique_ptr<platform::InstanceLock> lock;
};

InstanceState& state() {
  static InstanceState instance;
  return instance;
}

}  // namespace

bool show_running_instance(const std::u16string& command_line, const std::u16string& name) {
  log() << "Application::show_running_instance_open_bracket cmd_line=" << command_line << "\n";
  InstanceState& s = state();
  s.name = name;
  s.class_name = u"SkinnerClass_" + name;
  s.command_line = command_line;
  s.found = false;
  s.checked = false;
  s.lock = platform::lock_instance(s.class_name);
  // Without the lock, launches are not kept apart, but a running instance is
  // still found, and this one still listens for later launches.
  if (!s.lock) log() << "Application::show_running_instance_open_bracket mutex==0\n";
  platform::HandOverRecord record{0, command_line.empty() ? std::u16string(kEmptyCommandLine) : command_line};
  platform::HandOverResult result = platform::hand_over(s.class_name, record);
  if (result == platform::HandOverResult::no_instance) {
    s.checked = true;
    return false;
  }
  s.found = true;
  if (result == platform::HandOverResult::delivered) {
    log() << "Application::EnumProc window found hwnd=" << s.class_name << " 1\n";
  }
  log() << "Application::EnumProc window found 2\n";
  s.lock.reset();
  return true;
}

std::unique_ptr<platform::InstanceChannel> receive_command_lines(WindowHost& host) {
  InstanceState& s = state();
  if (!s.checked) return nullptr;
  s.checked = false;
  std::unique_ptr<platform::InstanceChannel> channel = platform::open_instance_channel(
      s.class_name, [&host](const platform::HandOverRecord& record) { return accept_hand_over(record, host); });
  // The next launch may look now: it finds the channel, or runs alone.
  s.lock.reset();
  return channel;
}

platform::HandOverReply accept_hand_over(const platform::HandOverRecord& record, WindowHost& host) {
  if (record.data != 0) return platform::HandOverReply::refused;
  if (MessageBoxScope::any()) {
    platform::raise_own_windows(host.name());
    return platform::HandOverReply::dialog;
  }
  host.post_command_line(record.text);
  return platform::HandOverReply::queued;
}

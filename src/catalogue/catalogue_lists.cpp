// Catalogue::fill_favorites_and_applications: the three display lists.
#include "base/log.h"
#include "base/stopwatch.h"
#include "catalogue/catalogue.h"
#include "platform/text_case.h"
#include "platform/window_list.h"

namespace {

const std::u16string kControlPanel = u"%windows%/ctlpnl.exe";
const std::u16string kLauncherName = u"Vantoro";

// A later window of the same program or app id wins.
struct RunningPrograms {
  std::map<std::u16string, platform::WindowId> programs;  // lower-case program file -> window
  std::map<std::u16string, platform::WindowId> app_ids;   // lower-case app id -> window
};

RunningPrograms running_programs() {
  RunningPrograms running;
  for (const platform::RunningWindow& window : platform::window_list().windows()) {
    const std::u16string program = platform::lower_case(window.program);
    if (!program.empty()) running.programs[program] = window.window;
    if (!window.app_id.empty()) running.app_ids[platform::lower_case(window.app_id)] = window.window;
  }
  return running;
}

std::u16string without_commands(std::u16string text) {
  for (size_t at; (at = text.find(u"commands")) != std::u16string::npos;) text.erase(at, 8);
  return text;
}

// By the program file; on Wayland, where windows name no process, by the
// app ids of the desktop entry.
platform::WindowId window_of(const RunningPrograms& running, const ShortcutInfo& info) {
  auto it = running.programs.find(info.exe_path);
  if (it == running.programs.end()) it = running.programs.find(without_commands(info.exe_path));
  if (it != running.programs.end()) return it->second;
  for (const std::u16string& app_id : info.app_ids)
    if (const auto found = running.app_ids.find(app_id); found != running.app_ids.end()) return found->second;
  return 0;
}

}  // namespace

void Catalogue::fill_favorites_and_applications() {
  Stopwatch watch;
  LogStream& out = log();  // one look at the log switch for the whole refill
  favorites_list_.clear();
  applications_list_.clear();
  settings_list_.clear();
  out << "fill_favorites_and_applications() 0 ts=" << watch.lap() << "\n";
  const RunningPrograms running = running_programs();
  out << "fill_favorites_and_applications() 1 ts=" << watch.lap() << "\n";
  for (const auto& [program, window] : running.programs) out << program << "\n";
  for (const auto& [app_id, window] : running.app_ids) out << app_id << "\n";
  out << "fill_favorites_and_applications() 2 ts=" << watch.lap() << "\n";

  std::vector<CatalogueItem> running_items;
  running_items.reserve(20);
  for (const auto& [name, info] : shortcuts_) {
    CatalogueItem item;
    item.path = info.lnk_path;
    item.name = name;
    item.exe_path = info.exe_path;
    item.uninstall_name = info.uninstall_name;
    item.icon = info.icon;
    item.window = window_of(running, info);
    item.favorite = is_favorite(info.lnk_path);
    if (item.favorite) favorites_list_.push_back(std::move(item));
    else if (item.window && name != kLauncherName) running_items.push_back(std::move(item));
    else applications_list_.push_back(std::move(item));
  }
  out << "fill_favorites_and_applications() 3 ts=" << watch.lap() << "\n";
  for (const auto& [name, applet] : applets_) {
    CatalogueItem item;
    item.path = kControlPanel;
    item.name = name;
    item.arguments = applet.id;
    item.icon = applet.icon;
    item.favorite = is_favorite(applet.id);
    (item.favorite ? favorites_list_ : settings_list_).push_back(std::move(item));
  }
  out << "fill_favorites_and_applications() 4 ts=" << watch.lap() << "\n";
  for (CatalogueItem& item : running_items) favorites_list_.push_back(std::move(item));
  out << "fill_favorites_and_applications() 5 ts=" << watch.lap() << "\n";
}

// Catalogue::scan_programs: the programs of the start menu (the desktop
// entries that are not settings panels, and ".lnk" shortcut files), their
// targets, install names and icons.
#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "catalogue/installed_programs.h"
#include "catalogue/uninstallers.h"
#include "base/user_folders.h"
#include "base/log.h"
#include "base/paths.h"
#include "catalogue/program_icons.h"
#include "catalogue/shortcut_target.h"
#include "base/stopwatch.h"
#include "catalogue/catalogue.h"
#include "platform/desktop_entries.h"
#include "platform/process_launcher.h"
#include "platform/text_case.h"
#include "base/utf.h"

namespace {

namespace fs = std::filesystem;

struct ProgramSource {
  std::u16string path;  // the shortcut: desktop entry or ".lnk" file
  std::u16string name;  // display name
  std::optional<platform::DesktopEntry> entry;
};

std::u16string file_stem(const fs::path& file) { return from_utf8(file.stem().string()); }

// The program an Exec line starts: its first word, or for "env" the first
// word after the variable settings and options.
std::u16string entry_program(const platform::DesktopEntry& entry) {
  const std::optional<std::vector<std::string>> words = platform::split_exec(entry.exec);
  if (!words || words->empty()) return {};
  size_t first = 0;
  if (fs::path((*words)[0]).filename() == "env") {
    first = 1;
    while (first < words->size() && ((*words)[first].find('=') != std::string::npos || (*words)[first][0] == '-'))
      ++first;
  }
  if (first >= words->size() || (*words)[first].find('%') != std::string::npos) return {};
  const std::string program = platform::find_program((*words)[first]);
  if (program.empty()) return {};
  std::error_code error;
  const fs::path real = fs::canonical(program, error);
  return platform::lower_case(from_utf8(error ? program : real.string()));
}

// Desktop entries in rising precedence, so that where two share a display
// name the one of the more important folder, coming later, wins.
void add_desktop_entries(std::vector<ProgramSource>& sources) {
  std::vector<platform::DesktopEntry> entries = platform::read_desktop_entries();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (it->has_category("Settings")) continue;  // these are the applets of desktop.cpl
    std::u16string name = it->name.empty() ? file_stem(it->file) : it->name;
    sources.push_back({from_utf8(it->file), std::move(name), std::move(*it)});
  }
}

void add_shortcut_files(const std::u16string& start_menu, std::vector<ProgramSource>& sources) {
  std::vector<fs::path> files;
  std::error_code error;
  fs::recursive_directory_iterator it(to_utf8(expand_path(start_menu)), fs::directory_options::skip_permission_denied,
                                      error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error))
    if (strcasecmp(it->path().extension().c_str(), ".lnk") == 0 && it->is_regular_file(error)) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) sources.push_back({from_utf8(file.string()), file_stem(file), std::nullopt});
}

std::u16string program_of(const ProgramSource& source) {
  return source.entry ? entry_program(*source.entry) : shortcut_exe_path(source.path);
}

// A desktop entry names its icon; a shortcut file gets the one named after its program.
std::string icon_name_of(const ProgramSource& source, const std::u16string& exe_path) {
  return source.entry ? source.entry->icon : fs::path(to_utf8(exe_path)).stem().string();
}

// The installer's record first, then the sandboxed application's id.
std::u16string install_name_of(const ProgramSource& source, const std::u16string& exe_path,
                               const InstalledPrograms& installed) {
  if (const auto it = installed.find(exe_path); it != installed.end()) return it->second;
  if (source.entry && !source.entry->flatpak_id.empty())
    return flatpak_uninstall_name(source.entry->flatpak_id, source.entry->file);
  return {};
}

// Programs nothing else names get the package that installed their desktop
// entry (not their program, which may belong to a package that many others
// need); the user's own entries belong to no package.
void add_package_owners(std::map<std::u16string, ShortcutInfo>& shortcuts) {
  const std::u16string user_folder = from_utf8(data_home() + "/");
  std::vector<std::u16string> unowned;
  for (const auto& [name, info] : shortcuts)
    if (info.uninstall_name.empty() && !info.lnk_path.starts_with(user_folder)) unowned.push_back(info.lnk_path);
  const InstalledPrograms packaged = packaged_programs(unowned);
  for (auto& [name, info] : shortcuts)
    if (const auto it = packaged.find(platform::lower_case(info.lnk_path)); info.uninstall_name.empty() && it != packaged.end())
      info.uninstall_name = it->second;
}

// Uninstall is offered only where something can carry it out.
void keep_actionable_names(std::map<std::u16string, ShortcutInfo>& shortcuts, LogStream& out) {
  const Uninstallers uninstallers = Uninstallers::present();
  for (auto& [name, info] : shortcuts)
    if (!info.uninstall_name.empty() && !uninstallers.can_act(info.uninstall_name)) {
      out << "no uninstaller for {" << info.uninstall_name << "}\n";
      info.uninstall_name.clear();
    }
}

}  // namespace

void Catalogue::scan_programs() {
  Stopwatch watch;
  // One look at the log switch for the whole scan: it writes a line per program.
  LogStream& out = log();
  out << "read_lnk_paths 0\n";
  const InstalledPrograms installed = registered_programs();
  out << "read_lnk_paths 1 ts=" << watch.lap() << "\n";
  for (const auto& [exe, name] : installed) out << exe << " : " << name << "\n";
  out << "read_lnk_paths 2 ts=" << watch.lap() << "\n";

  std::vector<ProgramSource> sources;
  add_desktop_entries(sources);
  add_shortcut_files(files_.start_menu, sources);
  out << "read_lnk_paths 3 ts=" << watch.lap() << "\n";

  shortcuts_.clear();
  for (const ProgramSource& source : sources) {
    if (source.name == u"icon") continue;
    ShortcutInfo info;
    info.lnk_path = source.path;
    // A desktop entry is resolved on every scan: a package upgrade may have
    // changed its Exec or TryExec, or its program appeared since. Shortcut
    // files keep the target found first.
    const auto cached = exe_map_.find(source.path);
    info.exe_path = cached != exe_map_.end() && !source.entry ? cached->second : (exe_map_[source.path] = program_of(source));
    info.uninstall_name = install_name_of(source, info.exe_path, installed);
    if (source.entry) {
      for (const std::string& id : platform::app_ids_of(*source.entry))
        info.app_ids.push_back(platform::lower_case(from_utf8(id)));
      const std::string& id = source.entry->id;
      info.desktop_id = id.ends_with(".desktop") ? id.substr(0, id.size() - 8) : id;
      info.wm_class = source.entry->startup_wm_class;
      info.terminal = source.entry->terminal;
      info.generic_name = source.entry->generic_name;
      info.keywords = source.entry->keywords;
      info.actions = source.entry->actions;
    }
    info.icon = icons_cache_.find(source.path);
    if (info.icon.empty())
      info.icon = icons_cache_.add(program_icons().extract(icon_name_of(source, info.exe_path)), source.path);
    out << source.path << " friendly_name=" << source.name << "\n";
    shortcuts_[source.name] = std::move(info);
  }

  if (program_icons_) program_icons_->forget_decoded();
  add_package_owners(shortcuts_);
  keep_actionable_names(shortcuts_, out);
  out << "read_lnk_paths 4 ts=" << watch.lap() << "\n";
  save();
  out << "read_lnk_paths 5 ts=" << watch.lap() << "\n";
}

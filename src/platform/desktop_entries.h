// Desktop Entry files: the programs and settings panels the desktop offers.
// Parsing, the search over the XDG data folders, and the rules that decide
// whether an entry is shown to the user.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One of an entry's own actions ("Actions=", each in a "[Desktop Action id]"
// group): another way to start the program, such as a new private window.
struct DesktopAction {
  std::string id;
  std::u16string name;  // Name in the user's language
  std::string exec;     // Exec with its string escapes undone; field codes kept
  std::string icon;
};

struct DesktopEntry {
  std::string id;    // desktop-file id: path below "applications" with "/" as "-"
  std::string file;  // full path of the file
  std::string type;  // "Application", "Link", "Directory" ...
  std::u16string name;     // Name in the user's language
  std::u16string generic_name;  // GenericName in the user's language ("Web Browser")
  std::u16string comment;  // Comment in the user's language
  std::vector<std::u16string> keywords;  // Keywords in the user's language
  std::string exec;         // Exec with its string escapes undone; field codes kept
  std::string try_exec;
  std::string icon;         // theme icon name or absolute file
  std::string working_dir;  // Path
  std::string url;          // URL of a Link entry
  std::string flatpak_id;   // X-Flatpak: the sandboxed application's id
  std::string startup_wm_class;  // StartupWMClass: the WM_CLASS (or app id) of its windows
  std::vector<std::string> categories;
  std::vector<std::string> mime_types;
  std::vector<std::string> only_show_in;
  std::vector<std::string> not_show_in;
  // The actions named by "Actions=" that have a group with a Name and an
  // Exec, in the order "Actions=" names them.
  std::vector<DesktopAction> actions;
  bool no_display = false;
  bool hidden = false;
  bool terminal = false;

  bool has_category(std::string_view category) const;
};

// The app ids (Wayland) or window classes the entry's windows may carry: the
// desktop id without ".desktop", and StartupWMClass when given. Compare them
// without regard to case.
std::vector<std::string> app_ids_of(const DesktopEntry& entry);

// The user's language as the keys of Name[...] are matched, most specific
// first: "de_AT@euro", "de_AT", "de@euro", "de" (from LC_ALL, LC_MESSAGES, LANG).
std::vector<std::string> user_locale_keys();

// Parses the "Desktop Entry" group of a file's text. No value when the text
// has no such group, when it is not the first group, or when it is too large
// (an entry of more than 1 MiB is refused).
std::optional<DesktopEntry> parse_desktop_entry(std::string_view text, const std::vector<std::string>& locale_keys);
// Reads and parses one file; `id` is stored in the entry as given.
std::optional<DesktopEntry> read_desktop_entry_file(const std::string& file, const std::string& id,
                                                    const std::vector<std::string>& locale_keys);

// The applications folders in search order: $XDG_DATA_HOME/applications,
// then "applications" in each folder of $XDG_DATA_DIRS (default
// /usr/local/share:/usr/share).
std::vector<std::string> application_folders();

// The desktops named by $XDG_CURRENT_DESKTOP (colon-separated).
std::vector<std::string> current_desktops();

// Whether the user should see the entry: an application, neither Hidden nor
// NoDisplay, allowed on the current desktop by OnlyShowIn/NotShowIn, and its
// TryExec (when given) an executable program.
bool entry_is_shown(const DesktopEntry& entry, const std::vector<std::string>& desktops);

// Every desktop entry of the applications folders, each id once: the first
// file of an id in search order wins, also when it is hidden (a hidden entry
// in the user's folder masks the system's). Entries that are not shown are
// dropped. Order: by folder in search order, by id within a folder.
std::vector<DesktopEntry> read_desktop_entries();

}  // namespace platform

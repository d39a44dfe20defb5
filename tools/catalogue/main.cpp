// vantoro-catalogue: builds the launcher's catalogue as the launcher does
// and prints its three display lists.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "base/utf.h"
#include "base/log.h"
#include "platform/registry.h"

namespace {

constexpr const char* kHelp = R"(vantoro-catalogue: the launcher's favourites, applications and settings

usage: vantoro-catalogue [--app-folder DIR] [--icon-size N] [--rebuild]
                         [--add-favorite KEY] [--remove-favorite KEY]

  --app-folder DIR  the launcher's application folder, which holds tasks.ini,
                    the caches and system/ with the control-panel plug-ins
                    (default: ../vantoro beside this program's folder)
  --icon-size N     icon side in pixels (default 48)
  --rebuild         empty the icon cache and search everything again
  --add-favorite KEY, --remove-favorite KEY
                    change the favourites (tasks.ini) first: KEY is a
                    program's shortcut path or an applet id (cplmain.cpl,16)

Each item shows its flags: F favourite, R running (with its window), U can
be uninstalled (with its registered name), S settings applet (with its id).

Exit status: 0 done, 1 a favourite change could not be saved (the lists show
the favourites as they are on disk), 2 wrong usage.
)";

void print_list(const char* title, const std::vector<CatalogueItem>& items) {
  // Prints the title with a count, then one line per item: four flag columns in F, R, U, S order,
  // with '-' for a flag that is not set, then the name.
  printf("%s (%zu)\n", title, items.size());
  for (const CatalogueItem& item : items) {
    printf("  %c%c%c%c %s", item.favorite ? 'F' : '-', item.running() ? 'R' : '-', item.uninstallable() ? 'U' : '-',
           item.is_applet() ? 'S' : '-', to_utf8(item.name).c_str());
    // Applets show their arguments in brackets; other items show path -> exe_path.
    if (item.is_applet()) printf("  [%s]", to_utf8(item.arguments).c_str());
    else printf("  %s -> %s", to_utf8(item.path).c_str(), to_utf8(item.exe_path).c_str());
    // The window value is widened to unsigned long long so that %llu prints it whatever its own
    // width.
    if (item.running()) printf("  window %llu", static_cast<unsigned long long>(item.window));
    if (item.uninstallable()) printf("  {%s}", to_utf8(item.uninstall_name).c_str());
    if (item.icon.empty()) printf("  (no icon)");
    printf("\n");
  }
}

int usage(const char* message) {
  fprintf(stderr, "vantoro-catalogue: %s\n\n%s", message, kHelp);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Set before any catalogue work, so logging from that work goes through this switch.
  set_log_switch(&log_switch_in_registry);
  // The default comes from the running program's own path via /proc/self/exe, taking its
  // grandparent folder plus "vantoro": /opt/x/bin/vantoro-catalogue gives /opt/x/vantoro.
  // read_symlink throws if the link can't be read.
  std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "vantoro";
  int icon_size = kDefaultIconSize;
  bool rebuild = false;
  std::vector<std::pair<bool, std::u16string>> favorite_changes;  // add?, key
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "--help")) {
      fputs(kHelp, stdout);
      return 0;
    } else if (!strcmp(argv[i], "--app-folder") && i + 1 < argc) {
      folder = argv[++i];
    } else if (!strcmp(argv[i], "--icon-size") && i + 1 < argc) {
      // atoi gives 0 for non-numbers, so "abc" is refused by the range check that follows.
      icon_size = atoi(argv[++i]);
      if (icon_size < 1 || icon_size > 1024) return usage("the icon size must lie in 1..1024");
    } else if (!strcmp(argv[i], "--rebuild")) {
      rebuild = true;
    } else if ((!strcmp(argv[i], "--add-favorite") || !strcmp(argv[i], "--remove-favorite")) && i + 1 < argc) {
      const bool add = !strcmp(argv[i], "--add-favorite");
      // Changes are only collected here; they are applied after the catalogue is built, in
      // command-line order.
      favorite_changes.emplace_back(add, from_utf8(argv[++i]));
    } else {
      return usage("unknown argument");
    }
  }
  // A missing folder is a usage error (status 2), reported before any building.
  if (!std::filesystem::is_directory(folder)) return usage(("no folder " + folder.string()).c_str());
  // The folder is passed as an absolute path converted to UTF-16.
  Catalogue tasks(CatalogueFiles::in_app_folder(from_utf8(std::filesystem::absolute(folder).string()), icon_size));
  // The rebuild runs before the favourite changes, so they apply to the freshly searched
  // catalogue.
  if (rebuild) tasks.rebuild();
  int status = 0;
  for (const auto& [add, key] : favorite_changes) {
    const std::string text = to_utf8(key);
    const FavoriteChange change = add ? tasks.add_favorite(key) : tasks.remove_favorite(key);
    // An unchanged result is only a notice and keeps status 0. Only not_saved sets status 1, and
    // later changes are still tried.
    if (change == FavoriteChange::unchanged)
      fprintf(stderr, "vantoro-catalogue: %s is %s a favourite\n", text.c_str(), add ? "already" : "not");
    if (change == FavoriteChange::not_saved) {
      fprintf(stderr, "vantoro-catalogue: %s: the favourites file could not be written, nothing changed\n", text.c_str());
      status = 1;
    }
  }
  // The lists print whatever happened to the changes and show the favourites the catalogue now
  // holds.
  print_list("favourites", tasks.favorites_list());
  print_list("applications", tasks.applications_list());
  print_list("settings", tasks.settings_list());
  return status;
}

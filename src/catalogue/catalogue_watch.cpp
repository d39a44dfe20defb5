/*
 * Collects the folders to watch when it is built and sets one folder watch on them. due() turns
 * the watch's raw change signals into a single request to rescan, once changes have stopped for
 * kQuiet. It sets the watch again just before saying so, which picks up folders made since the
 * last time. Roots that do not exist yet are watched through the nearest folder above them that
 * does exist.
 */
#include "catalogue/catalogue_watch.h"

#include <filesystem>
#include <system_error>

#include "base/paths.h"
#include "base/utf.h"
#include "catalogue/program_icons.h"
#include "platform/desktop_entries.h"
#include "platform/icon_theme.h"

namespace {

// Desktop-file ids of entries in sub-folders ("kde4/app.desktop") are found
// this deep; icon themes keep their pictures two levels down ("48x48/apps").
constexpr int kAppDepth = 2;
// One level deeper than needed would add a watch on every picture folder's sub-folders; these two
// levels reach "48x48/apps" and stop.
constexpr int kIconDepth = 2;

bool is_folder(const std::filesystem::path& path) {
  std::error_code error;
  // The error_code overload answers false for a missing or unreadable path instead of throwing.
  return std::filesystem::is_directory(path, error);
}

}  // namespace

CatalogueWatch::CatalogueWatch(const std::u16string& start_menu) : watch_(platform::make_folder_watch()) {
  // Without a platform folder watch no roots are kept, so due() always answers false and notify()
  // does nothing.
  if (!watch_) return;
  for (const std::string& folder : platform::application_folders()) roots_.push_back({folder, kAppDepth});
  roots_.push_back({to_utf8(expand_path(start_menu)), kAppDepth});
  for (const std::string& folder : platform::IconTheme(configured_icon_theme()).folders())
    roots_.push_back({folder, kIconDepth});
  arm();
}

void CatalogueWatch::arm() {
  for (const Root& root : roots_) {
    if (is_folder(root.folder)) watch_tree(root.folder, root.depth);
    else watch_way_to(root.folder);
  }
}

void CatalogueWatch::watch_tree(const std::string& folder, int depth) {
  // Stops descending when a folder cannot be watched or the depth is used up; depth 2 watches the
  // root plus two levels below it.
  if (!watch_->add(folder) || depth <= 0) return;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->is_directory(error) && !it->is_symlink(error)) watch_tree(it->path().string(), depth - 1);
}

void CatalogueWatch::watch_way_to(const std::string& missing) {
  std::filesystem::path path = std::filesystem::path(missing).lexically_normal();
  // A relative path has no fixed ancestor to watch, so it is ignored.
  if (!path.is_absolute()) return;
  if (!path.has_filename()) path = path.parent_path();  // a trailing "/"
  // Climbs one parent at a time and watches the first existing parent for the child on the way
  // down; when nothing below the root exists, nothing is watched.
  for (; path != path.root_path(); path = path.parent_path()) {
    const std::filesystem::path parent = path.parent_path();
    if (is_folder(parent)) {
      watch_->add_for_entry(parent.string(), path.filename().string());
      return;
    }
  }
}

void CatalogueWatch::notify(std::function<void()> told) {
  if (watch_) watch_->notify(std::move(told));
}

bool CatalogueWatch::due(Clock::time_point now) {
  if (!watch_) return false;
  if (watch_->changed()) {
    pending_ = true;
    last_change_ = now;
  }
  // last_change_ moves on every change seen, so each new change in a burst restarts the kQuiet
  // wait.
  if (!pending_ || now - last_change_ < kQuiet) return false;
  pending_ = false;
  // Before the rescan reads them: what appears afterwards is seen.
  arm();
  return true;
}

// Noticing that files were added, removed or replaced in a set of folders
// (not below them), or that a folder appeared, without waiting: the
// launcher asks when it is told that something may have changed.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class FolderWatch {
 public:
  virtual ~FolderWatch() = default;
  // Starts watching the folder; false when it does not exist or cannot be
  // watched (it is then simply not watched).
  virtual bool add(const std::string& folder) = 0;
  // Watches `folder` only for an entry named `name` appearing in it (made or
  // moved in), for a folder that does not exist yet; other changes there do
  // not count. False when the folder cannot be watched.
  virtual bool add_for_entry(const std::string& folder, const std::string& name) = 0;
  // Something changed in a watched folder since the last call; never waits.
  virtual bool changed() = 0;
  // From now on `told` is called, on a thread of the watch's own, when news
  // for changed() arrives; once, until changed() has been asked. Nothing
  // runs while no news comes. Set at most once.
  virtual void notify(std::function<void()> told) = 0;
};

// The inotify watch; null when the system has none to give.
std::unique_ptr<FolderWatch> make_folder_watch();

}  // namespace platform

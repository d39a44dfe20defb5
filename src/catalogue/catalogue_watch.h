// Keeps the program list fresh while the launcher runs: watches the
// applications folders (and their sub-folders), the shortcut folder and the
// folders of the user's icon theme, and says when a rescan is due, once a
// burst of changes (a package being unpacked) has been quiet for a moment.
// A folder that does not exist yet is watched for through the nearest
// folder above it, and itself from when it appears.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/folder_watch.h"

class CatalogueWatch {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kQuiet{400};

  // Watches the folders of the user's desktop, its icon theme and
  // `start_menu` (path macros allowed).
  explicit CatalogueWatch(const std::u16string& start_menu);

  // A change was seen and nothing changed for kQuiet since: rescan now.
  // Asking does not wait.
  bool due(Clock::time_point now = Clock::now());
  // A change was seen and the rescan is not due yet.
  bool pending() const { return pending_; }
  // `told` is called on another thread when a change may have come: ask
  // due() then (and again once kQuiet has passed). Without it, nothing
  // tells; due() has to be asked now and then.
  void notify(std::function<void()> told);

 private:
  struct Root {
    std::string folder;
    int depth;  // levels of sub-folders watched below it
  };

  // Watches every root that exists with its sub-folders (those made since
  // the last time too), and for each one that does not, the way to it.
  void arm();
  void watch_tree(const std::string& folder, int depth);
  // Watches the nearest folder above `missing` that exists, for the next
  // folder on the way down to it.
  void watch_way_to(const std::string& missing);

  std::unique_ptr<platform::FolderWatch> watch_;
  std::vector<Root> roots_;
  bool pending_ = false;
  Clock::time_point last_change_;
};

// Keeps the program list fresh while the launcher runs: watches the
// applications folders (and their sub-folders), the shortcut folder and the
// icon folders, and says when a rescan is due, once a burst of changes (a
// package being unpacked) has been quiet for a moment.
#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "platform/folder_watch.h"

class CatalogueWatch {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kQuiet{400};

  // Watches the folders of the user's desktop and `start_menu` (path macros
  // allowed).
  explicit CatalogueWatch(const std::u16string& start_menu);

  // A change was seen and nothing changed for kQuiet since: rescan now.
  // Asking does not wait.
  bool due(Clock::time_point now = Clock::now());

 private:
  void watch_tree(const std::string& folder, int depth);

  std::unique_ptr<platform::FolderWatch> watch_;
  bool pending_ = false;
  Clock::time_point last_change_;
};

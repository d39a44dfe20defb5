// What the item menu does to a catalogue item: switch to it, close it, end
// it, uninstall it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/thread.h"
#include "catalogue/catalogue_item.h"
#include "platform/package_kit.h"

// Brings the item's window to the front; when that is not possible (or it
// does not run) starts it as a tap does: execute_file(path, arguments).
bool switch_to_task(const CatalogueItem& item);

enum class CloseAction {
  quit_launcher,   // the item is the launcher itself: the caller ends its loop
  wait_for_close,  // the program was asked to close: the caller shows the close waiter
};
CloseAction close_task(const CatalogueItem& item);

// The windows of the item's program when it was asked to close, so that a
// window it opens afterwards (its question "Save changes?") can be told
// apart and shown instead of being left hidden behind the launcher.
class CloseWatch {
 public:
  CloseWatch() = default;
  explicit CloseWatch(const CatalogueItem& item);
  // Brings a window that the program opened since to the front; false when
  // there is none.
  bool bring_answer_to_front() const;

 private:
  std::u16string program_;  // the executable of the item's window; empty when unknown
  std::vector<uint64_t> before_;
};

// The item's window still exists.
bool task_alive(const CatalogueItem& item);
// Ends the item's process at once; false when its window is gone.
bool terminate_task(const CatalogueItem& item);

// Logs the request. With the configuration service, or (when no uninstaller
// role is configured) with flatpak or PackageKit able to act on the name,
// returns true: the caller starts the uninstall waiter. Otherwise starts the
// uninstaller program with the name as its one argument and returns false.
bool uninstall_task(const CatalogueItem& item);

// The one-line provisioning document that asks to uninstall `name`; the name
// is escaped for XML, so quotes and ampersands cannot break the document.
std::u16string provisioning_document(const std::u16string& name);

// Hands the document to the configuration service (or, without one, waits
// five seconds) and logs the answer; returns the service's result.
int32_t uninstall_by_xml(const std::u16string& name);

// The uninstall waiter's worker thread.
class UninstallWorker final : public Thread {
 public:
  ~UninstallWorker() override { join(); }
  // Waits for a previous uninstall to end, then runs uninstall_by_xml(name)
  // with the configuration service, else the flatpak or PackageKit removal.
  bool start_uninstall(const std::u16string& name);
  // How the last uninstall ended; the configuration service's result counts
  // as removed when it is kResultOk.
  platform::RemovalEnd end() const { return end_; }

 protected:
  void run() override;

 private:
  std::u16string name_;
  platform::RemovalEnd end_ = platform::RemovalEnd::removed;
};

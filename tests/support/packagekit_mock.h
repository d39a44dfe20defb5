// A private system bus (dbus-daemon) with the tests' own PackageKit
// (python3-dbusmock and packagekit_template.py) on it; the code under test
// finds it through $DBUS_SYSTEM_BUS_ADDRESS, set while the object lives.
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/scoped_env.h"
#include "support/test_paths.h"

class PackageKitMock {
 public:
  // Starts the bus, and PackageKit on it unless `with_packagekit` is false.
  explicit PackageKitMock(bool with_packagekit = true);
  ~PackageKitMock();
  PackageKitMock(const PackageKitMock&) = delete;
  PackageKitMock& operator=(const PackageKitMock&) = delete;

  bool ready() const { return ready_; }
  // The RemovePackages calls so far, one line each.
  std::vector<std::string> removals() const;

 private:
  TempDir dir_;
  pid_t bus_ = 0;
  pid_t mock_ = 0;
  bool ready_ = false;
  std::unique_ptr<ScopedEnv> env_;
};

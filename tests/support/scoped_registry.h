// Points the process-wide registry at a fresh temporary SQLite database for
// the life of the object, then puts the previous store back:
//   TEST(X, y) { ScopedRegistry reg; write_dword(...); ... }
#pragma once
#include <filesystem>
#include <memory>

#include "platform/linux/registry/sqlite_registry_store.h"
#include "support/test_paths.h"

class ScopedRegistry {
 public:
  ScopedRegistry();
  ~ScopedRegistry();
  ScopedRegistry(const ScopedRegistry&) = delete;
  ScopedRegistry& operator=(const ScopedRegistry&) = delete;

  platform::SqliteRegistryStore& store() { return *store_; }
  std::filesystem::path path() const { return folder_ / "registry.db"; }

 private:
  TempDir folder_;
  std::shared_ptr<platform::SqliteRegistryStore> store_;
  std::shared_ptr<platform::RegistryStore> previous_;
};
